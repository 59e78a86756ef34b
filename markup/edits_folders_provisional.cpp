// PROVISIONAL: markup/ stand-in: the mark-up edits folders of the mark-up
// subsystem replace it.
// Until then the folder list is read as configured in section
// "SaveEditsFolders" of the user ini ("SaveLocation", "num", "Folder1".. and
// "Name1"..), without the user folder or the default folder, and nothing is
// created.
#include <algorithm>
#include <string>

#include "database/upcalls.h"
#include "documents/session_list.h"
#include "dwgread/item_stream.h"
#include "documents/upcalls.h"
#include "import/upcalls.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

namespace {

constexpr const char* kSection = "SaveEditsFolders";

std::string configured(const char* key, int32_t n) {
  return profile_read(user_ini_path(), kSection, key + std::to_string(n)).value_or("");
}

}  // namespace

int32_t edits_folder_count() { return std::max(0, profile_read_int(user_ini_path(), kSection, "num", 0)); }
int32_t edits_saved_beside_drawing() { return profile_read_int(user_ini_path(), kSection, "SaveLocation", 0) == 1; }

void get_edits_file_path(int32_t index, const std::string& drawing, std::string& folder) {
  folder = index < 0 ? get_drive_dir(drawing) : configured("Folder", index + 1);
  add_backslash(folder);
}

void get_edits_folder_path(int32_t index, std::string& name) {
  name = index < 0 ? res_text(1248) : configured("Name", index + 1);
}

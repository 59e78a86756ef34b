// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
// The frame's folder services that the folder set-up needs;
// replaced when the frame is built.
#include <filesystem>

#include "platform/message_box.h"
#include "platform/user_folders.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/replace_file.h"
#include "runtime/text_format.h"
#include "runtime/upcalls.h"

int get_appdata_folder(std::string& folder) {
  folder = xdg_data_home();
  if (folder.empty()) return -1;
  if (is_dir(folder)) return 0;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && is_dir(folder)) return 0;
  show_message_box(nullptr, str_printf("No write permissions for user folder:\n\n%s", folder.c_str()),
                   "Fatal error: No write access.", kMbOk);
  return -1;
}

int test_folder_writable() {
  int force = profile_read_int(main_ini_path(), "miscellaneous", "ForceError2", 0);
  return probe_folder_writable(get_workfile_dir()) && force == 0 ? 1 : 0;
}

// A default file is copied only where the user has none yet, so a repeated
// set-up never replaces the user's own settings.
void copy_default_ini_files(const std::string& target, const std::string& source) {
  for (const char* name : {"vtuser.ini", "dxfxref.ini"}) {
    std::string from = source + (source.empty() || source.back() == '/' ? "" : "/") + name;
    std::string to = target + (target.empty() || target.back() == '/' ? "" : "/") + name;
    if (file_exists(from) && !file_exists(to)) copy_file_over(from, to);
  }
}

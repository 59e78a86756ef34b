// The mark-up edits folder list and what the documents layer asks of it.
#include "markup/edits_folders.h"

#include <algorithm>

#include "documents/markup_edit_files.h"
#include "documents/upcalls.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

EditsFolderList edits_folders;

namespace {

constexpr const char* kFoldersSection = "SaveEditsFolders";
constexpr size_t kFolderPathWidth = 259, kFolderNameWidth = 63;
constexpr int32_t kMarkupsFolderName = 1372, kSameFolderAsDrawing = 1248;

// A folder path wider than its entry is left out rather than cut: a cut path
// names another folder.
bool fits_folder_entry(std::string path) {
  add_backslash(path);
  if (path.size() <= kFolderPathWidth) return true;
  ctrace_printf("load_edits_folders: %s is too long for an edits folder, left out\n", path.c_str());
  return false;
}

// Adds a folder that exists (or was made) under its display name.
void add_edits_folder(std::string path, const std::string& name) {
  add_backslash(path);
  edits_folders.paths.push_back(path);
  edits_folders.names.push_back(name.substr(0, kFolderNameWidth));
}

// The default edits folder: "SaveEditsFolder" of section "markup" of the
// program ini, else "t/Edits" of the work folder (the user's folder: the
// program folder is read-only), whose "t" is made here.
std::string default_edits_folder() {
  std::string folder = profile_read(main_ini_path(), "markup", "SaveEditsFolder").value_or("");
  if (folder.empty() && *user_work_dir() != '\0') {
    const std::string t = std::string(user_work_dir()) + "t";
    if (ensure_folder(t) == 0) folder = t + "/Edits";
  }
  return folder;
}

}  // namespace

void load_edits_folders() {
  edits_folders = EditsFolderList{};
  const bool user_list = profile_read_int(user_ini_path(), kFoldersSection, "Active", 0) != 0;
  const std::string ini = user_list ? user_ini_path() : main_ini_path();
  auto read_text = [&ini](const std::string& key) { return profile_read(ini, kFoldersSection, key).value_or(""); };
  int32_t user_folder = profile_read_int(ini, kFoldersSection, "UserFolderEnabled", 0);
  edits_folders.save_location = profile_read_int(ini, kFoldersSection, "SaveLocation", 0);
  const int32_t count = profile_read_int(ini, kFoldersSection, "num", 0);
  if (count < 1 && user_folder == 0) {
    user_folder = 1;
    if (!ini.empty()) profile_write(ini, kFoldersSection, "UserFolderEnabled", "1");
  }
  // Without a work folder (not set up yet) there is no user folder.
  if (user_folder != 0 && *user_work_dir() != '\0') {
    const std::string path = std::string(user_work_dir()) + "edits";
    if (fits_folder_entry(path) && ensure_folder(path) == 0) add_edits_folder(path, read_text("UserFolderName"));
  }
  for (int32_t n = 1; n <= count; ++n) {
    const std::string folder_key = "Folder" + std::to_string(n), name_key = "Name" + std::to_string(n);
    std::string path = read_text(folder_key);
    if (path.empty() && edits_folders.paths.empty()) {
      path = default_edits_folder();
      if (path.empty() || !fits_folder_entry(path) || make_folder_msg(path) != 0) continue;
      if (read_text(name_key).empty()) profile_write(ini, kFoldersSection, name_key.c_str(), res_text(kMarkupsFolderName));
      profile_write(ini, kFoldersSection, folder_key.c_str(), path.c_str());
    } else if (path.empty() || !fits_folder_entry(path) || ensure_folder(path) != 0) {
      continue;
    }
    add_edits_folder(path, read_text(name_key));
  }
}

int32_t edits_folder_count() { return int32_t(edits_folders.paths.size()); }

int32_t edits_saved_beside_drawing() { return edits_folders.save_location == 1 ? 1 : 0; }

// An index without a folder (the list changed, or none is configured) names
// the drawing's own folder: an empty folder would put the file wherever the
// program happens to run.
void get_edits_file_path(int32_t index, const std::string& drawing, std::string& folder) {
  folder = index >= 0 && index < edits_folder_count() ? edits_folders.paths[size_t(index)] : get_drive_dir(drawing);
  add_backslash(folder);
}

void get_edits_folder_path(int32_t index, std::string& name) {
  if (index < 0) {
    name = res_text(kSameFolderAsDrawing);
  } else {
    name = index < edits_folder_count() ? edits_folders.names[size_t(index)] : std::string();
  }
}

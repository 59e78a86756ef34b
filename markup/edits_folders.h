#pragma once
// The mark-up edits folders: the folders in which a drawing's mark-up edits
// are saved and searched besides the drawing's own folder, as configured in
// section "SaveEditsFolders" of the user or the program ini.
#include <cstdint>
#include <string>
#include <vector>

struct EditsFolderList {
  std::vector<std::string> paths;  // each ending in "/", at most 259 characters
  std::vector<std::string> names;  // display names, at most 63 characters
  int32_t save_location = 0;       // "SaveLocation": 1 saves beside the drawing
};
extern EditsFolderList edits_folders;

// Builds the list: the user edits folder (the work folder's "edits") first
// when it is enabled, then "Folder1".. of the ini that "Active" of the user
// ini names. Folders are made when missing; one that cannot be made is left
// out (the default folder that takes an empty first entry says so in box
// 1132). With no folder configured and the user folder off, the user folder
// is switched on and "UserFolderEnabled" 1 is written back.
void load_edits_folders();

// The frame's folder services used by the user-folder set-up and Save a Copy:
// the user's application-data and documents folders, the work folder's
// writable test, and the first copies of the default user files.
#include <QStandardPaths>
#include <filesystem>

#include "platform/message_box.h"
#include "platform/user_folders.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/message_box.h"
#include "runtime/replace_file.h"
#include "runtime/text_format.h"
#include "runtime/upcalls.h"

int get_appdata_folder(std::string& folder) {
  folder = xdg_data_home();
  if (folder.empty()) return -1;
  if (is_dir(folder)) return 0;
  // The desktop's data folder may itself be missing on a fresh account.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
  int result = make_dir(folder);
  if (result != 0) {
    show_message_box(nullptr, str_printf("No write permissions for user folder:\n\n%s", folder.c_str()),
                     "Fatal error: No write access.", kMbOk);
  }
  return result;
}

int get_documents_folder(std::string& folder) {
  folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  return folder.empty() ? -1 : 0;
}

int test_folder_writable() {
  int force = profile_read_int(main_ini_path(), "miscellaneous", "ForceError2", 0);
  return probe_folder_writable(get_workfile_dir()) && force == 0 ? 1 : 0;
}

// A default file is copied only where the user has none yet, so a repeated
// set-up never replaces the user's own settings. 1 when every copy made
// succeeded.
int copy_default_ini_files(const std::string& target, const std::string& source) {
  int ok = 1;
  for (const char* name : {"vtuser.ini", "dxfxref.ini"}) {
    std::string from = source + (source.empty() || source.back() == '/' ? "" : "/") + name;
    std::string to = target + (target.empty() || target.back() == '/' ? "" : "/") + name;
    if (file_exists(from) && !file_exists(to) && !copy_file_over(from, to)) ok = 0;
  }
  return ok;
}

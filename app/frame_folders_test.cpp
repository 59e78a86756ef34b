/*
 * Checks the frame's folder services against temporary folders: the copying of default files, the
 * work-folder probe and the creation of the data folder. The second test changes the process-wide
 * work folder, main ini path and XDG_DATA_HOME, and resets them at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/upcalls.h"

namespace {
TEST(FrameFolders, DefaultFilesNeverReplaceTheUsersOwn) {
  TempDir tmp;
  tmp.write("src/vtuser.ini", "defaults");
  tmp.write("src/dxfxref.ini", "xref defaults");
  tmp.write("user/vtuser.ini", "mine");
  copy_default_ini_files(tmp.file("user"), tmp.file("src") + "/");
  EXPECT_EQ(tmp.read("user/vtuser.ini"), "mine");
  EXPECT_EQ(tmp.read("user/dxfxref.ini"), "xref defaults");
}

TEST(FrameFolders, WorkFolderProbeAndDataFolder) {
  TempDir tmp;
  tmp.write("work/vttest", "keep");
  set_work_dir(tmp.file("work"));
  set_main_ini_path(tmp.file("vistrane.ini"));
  EXPECT_EQ(test_folder_writable(), 1);
  EXPECT_EQ(tmp.read("work/vttest"), "keep");
  // The folder is still writable here; the ini switch alone turns the answer to 0.
  profile_write(tmp.file("vistrane.ini"), "miscellaneous", "ForceError2", "1");
  EXPECT_EQ(test_folder_writable(), 0);
  set_work_dir(tmp.file("missing"));
  profile_write(tmp.file("vistrane.ini"), "miscellaneous", "ForceError2", "0");
  EXPECT_EQ(test_folder_writable(), 0);

  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", tmp.file("deep/data").c_str(), 1);
  std::string folder;
  // Neither deep nor deep/data exists yet, so the parent must be created before the folder itself.
  EXPECT_EQ(get_appdata_folder(folder), 0);
  EXPECT_EQ(folder, tmp.file("deep/data"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  set_work_dir("");
  set_main_ini_path("");
}
}  // namespace

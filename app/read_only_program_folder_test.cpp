// The program folder read-only, as an installed program's is: the settings
// that the commands change (the edits folders of the main settings, the
// export settings of a mark-up save, the print settings of command-line
// prints) go to the files of the same names in the user's folder, the layer
// states to the drawing's block-file folder in the user's folder, and a new
// process reads them back from there, with the program folder's files still
// giving what the user has not changed. The program folder is a read-only
// bind mount, so a write into it fails as it would under /usr (the tests run
// as root, where file modes stop nothing); where mounting is not allowed the
// test says so and is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "documents/layer_state_files.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "dxfwrite/export_settings.h"
#include "markup/edits_folders.h"
#include "platform/user_folders.h"
#include "print/print_settings.h"
#include "print/printcmd_ini.h"
#include "resources/string_table.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kReadOnlyProgramEnv = "VT_READ_ONLY_PROGRAM_FOLDER";
constexpr const char* kReadOnlyUserEnv = "VT_READ_ONLY_USER_FOLDER";

// The administrator's settings shipped in the program folder.
constexpr const char* kShippedMainSettings =
    "[SaveEditsFolders]\nnum=1\nFolder1=\nSaveLocation=1\n";
constexpr const char* kShippedPrintSettings = "[PrintTags]\nPrintTagsThisFile=1\n[Print]\nPrnMapPens=1\n";

std::map<std::string, std::string> read_only_folder_contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    files[e.path().string()] = e.is_regular_file() ? s.str() : "(folder)";
  }
  return files;
}

// Points the program's folders and settings files at these folders, as the
// start does for a program installed in program (user: the user's folder).
void use_installed_folders(const std::string& program, const std::string& user) {
  reset_folder_state();
  set_app_dir(program);
  set_work_dir(user);
  set_main_ini_path(program + "/vistrane.ini");
  set_user_ini_path(user + "/vtuser.ini");
  set_printcmd_ini_path(program + "/printcmd.ini");
  // The engine's work folder, which a drawing's block-file folder lies in,
  // and that folder of the current drawing as its read names it.
  const std::string work = user + "/";
  XJPAWD.work_dir.ref().assign(work);
  XJPAWD.work_dir_len = int32_t(work.size());
  profile_write(user_ini_path(), "SubHist", std::to_string(IDX_CUR_HIST()).c_str(), "blocks1");
}

class ReadOnlyProgramFolder : public testing::Test {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(program().c_str(), MNT_DETACH);
    XJPAWD.work_dir_len = 0;
    set_printcmd_ini_path("");
    reset_export_settings();
    reset_folder_state();
  }
  std::string program() const { return tmp_.file("program"); }
  std::string user() const { return tmp_.file("user"); }

  TempDir tmp_;
  bool mounted_ = false;
};

TEST_F(ReadOnlyProgramFolder, ChangedSettingsGoToTheUserFolderAndComeBackInANewProcess) {
  tmp_.write("program/vistrane.ini", kShippedMainSettings);
  tmp_.write("program/printcmd.ini", kShippedPrintSettings);
  fs::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", program() + "/dxf6.ini");
  fs::create_directories(user());
  if (::mount(program().c_str(), program().c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "a bind mount is not allowed here: " << std::strerror(errno);
  mounted_ = true;
  ASSERT_EQ(::mount(nullptr, program().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  ASSERT_NE(std::ofstream(program() + "/probe").good(), true) << "the program folder is read-only";
  const auto shipped = read_only_folder_contents(program());
  use_installed_folders(program(), user());

  // The edits folders: the empty first folder becomes t/Edits of the user's
  // folder, and its entry is written to the main settings.
  load_edits_folders();
  ASSERT_EQ(edits_folder_count(), 1);
  EXPECT_EQ(edits_folders.paths[0], user() + "/t/Edits/");
  EXPECT_TRUE(fs::is_directory(user() + "/t/Edits"));
  EXPECT_EQ(edits_saved_beside_drawing(), 1) << "the administrator's setting applies";
  // A mark-up save's export settings, written back at its end.
  wdxf_read_settings();
  EXPECT_EQ(export_ini_path(), program() + "/dxf6.ini");
  export_settings.decimal_places = 3;
  export_settings.acadver = 7;
  wdxf_settings_taken();
  wdxf_write_settings();
  // The print settings of command-line prints.
  print_settings().map_pens = 0;
  print_settings().scale_index = 5;
  save_print_settings(1);
  // The layer states: the Layers Manager's OK records the layout's first
  // state in the drawing's block-file folder.
  fs::create_directories(user() + "/blocks1");
  std::string layout_file;
  layout_vtd_path(layout_file);
  EXPECT_EQ(fs::path(layout_file).parent_path(), fs::path(user() + "/blocks1"));
  EXPECT_EQ(fs::path(layout_file).extension(), ".vtd");

  EXPECT_EQ(read_only_folder_contents(program()), shipped) << "nothing written into the program folder";
  EXPECT_TRUE(fs::is_regular_file(layout_file));
  EXPECT_EQ(profile_read(user() + "/vistrane.ini", "SaveEditsFolders", "Folder1"), user() + "/t/Edits");
  EXPECT_EQ(profile_read(user() + "/dxf6.ini", "MarkupEdits", "DecimalPlaces"), "3");
  EXPECT_EQ(profile_read(user() + "/printcmd.ini", "Print", "PrnMapPens"), "0");

  // A new process finds them.
  ensure_qt_app();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kReadOnlyProgramEnv, QString::fromStdString(program()));
  env.insert(kReadOnlyUserEnv, QString::fromStdString(user()));
  env.remove("GTEST_TOTAL_SHARDS");  // the one case runs whatever share this process runs
  env.remove("GTEST_SHARD_INDEX");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QString::fromStdString(executable_path()),
              {"--gtest_also_run_disabled_tests",
               "--gtest_filter=ReadOnlyProgramFolderRestart.DISABLED_TheSettingsReadAfterARestart"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const std::string report = child.readAll().toStdString();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << "the new process read other settings:\n" << report;
  EXPECT_NE(report.find("[  PASSED  ] 1 test."), std::string::npos) << report;
  EXPECT_EQ(read_only_folder_contents(program()), shipped);
}

// The second half of the test above, run by it in a process of its own.
TEST(ReadOnlyProgramFolderRestart, DISABLED_TheSettingsReadAfterARestart) {
  const char* program = std::getenv(kReadOnlyProgramEnv);
  const char* user = std::getenv(kReadOnlyUserEnv);
  if (program == nullptr || user == nullptr) GTEST_SKIP() << "run by the test above";
  use_installed_folders(program, user);
  load_edits_folders();
  ASSERT_EQ(edits_folder_count(), 1);
  EXPECT_EQ(edits_folders.paths[0], std::string(user) + "/t/Edits/");
  EXPECT_EQ(edits_folders.names[0], res_text(1372));
  EXPECT_EQ(edits_saved_beside_drawing(), 1);

  reset_export_settings();
  wdxf_read_settings();
  EXPECT_EQ(export_settings.decimal_places, 3);
  EXPECT_EQ(export_settings.acadver, 7);
  // The reader's own settings still come from the shipped file.
  EXPECT_EQ(profile_read(std::string(user) + "/dxf6.ini", "DefaultsIn", "DeletePoints"), "1");

  select_print_ini(1);
  EXPECT_EQ(ini_get_int("PrnMapPens", -1), 0);
  EXPECT_EQ(ini_get_int("idxScale", -1), 5);
  EXPECT_EQ(profile_read(printcmd_ini_path(), "PrintTags", "PrintTagsThisFile"), "1");
  // The layout's layer state is found where it was recorded.
  std::string layout_file;
  layout_vtd_path(layout_file);
  EXPECT_EQ(fs::path(layout_file).parent_path(), fs::path(std::string(user) + "/blocks1"));
  ASSERT_TRUE(fs::is_regular_file(layout_file));
  std::ifstream layout(layout_file, std::ios::binary);
  std::stringstream bytes;
  bytes << layout.rdbuf();
  std::vector<std::string> off;
  std::string error;
  EXPECT_TRUE(parse_layout_file(bytes.str(), off, error)) << error;
  XJPAWD.work_dir_len = 0;
  set_printcmd_ini_path("");
  reset_folder_state();
}

}  // namespace

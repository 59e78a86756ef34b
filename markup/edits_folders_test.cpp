// The mark-up edits folder list: which ini holds it, the user folder, the
// default folder that takes an empty first entry, folders that cannot be
// made, and what the documents layer reads of it.
#include "markup/edits_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "documents/upcalls.h"
#include "markup/markup_settings.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

class EditsFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"work", "program"}) std::filesystem::create_directories(tmp_.file(d));
    old_work_ = get_workfile_dir();
    old_program_ = get_program_dir();
    set_work_dir(tmp_.file("work"));
    set_app_dir(tmp_.file("program"));
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("program/vistrane.ini"));
  }
  void TearDown() override {
    edits_folders = EditsFolderList{};
    set_user_ini_path("");
    set_main_ini_path("");
    set_work_dir(old_work_);
    set_app_dir(old_program_);
  }
  static std::vector<std::string> names() {
    std::vector<std::string> shown;
    for (int32_t i = 0; i < edits_folder_count(); ++i) {
      std::string name;
      get_edits_folder_path(i, name);
      shown.push_back(name);
    }
    return shown;
  }
  // What the list wrote: the program folder's settings are defaults, so
  // changes go to the user's copy in the work folder.
  std::string written_ini(const char* key) const {
    return profile_read(tmp_.file("work/vistrane.ini"), "SaveEditsFolders", key).value_or("<none>");
  }

  TempDir tmp_;
  ScopedBoxRecorder boxes_;
  std::string old_work_, old_program_;
};

// With no folder configured and the user folder off, the user folder is
// switched on in the ini that "Active" names and is the only entry; the
// mark-up settings load the list.
TEST_F(EditsFoldersTest, WithoutFoldersTheUserFolderIsSwitchedOnInTheActiveIni) {
  for (const int active : {0, 1}) {
    std::filesystem::remove(tmp_.file("program/vistrane.ini"));
    std::filesystem::remove(tmp_.file("work/vistrane.ini"));
    std::filesystem::remove_all(tmp_.file("work/edits"));
    tmp_.write("vtuser.ini", "[SaveEditsFolders]\nActive=" + std::to_string(active) +
                                 "\nUserFolderName=Mine\nSaveLocation=1\n");
    tmp_.write("program/vistrane.ini", "[SaveEditsFolders]\nnum=0\nUserFolderName=Shared\nSaveLocation=0\n");
    load_markup_settings();
    ASSERT_EQ(edits_folder_count(), 1) << active;
    std::string folder;
    get_edits_file_path(0, "/elsewhere/plan.dxf", folder);
    EXPECT_EQ(folder, tmp_.file("work/edits/")) << active;
    EXPECT_TRUE(std::filesystem::is_directory(tmp_.file("work/edits"))) << active;
    EXPECT_EQ(names(), std::vector<std::string>{active ? "Mine" : "Shared"});
    EXPECT_EQ(edits_saved_beside_drawing(), active);
    const std::string written = active ? tmp_.file("vtuser.ini") : tmp_.file("work/vistrane.ini");
    EXPECT_EQ(profile_read(written, "SaveEditsFolders", "UserFolderEnabled").value_or(""), "1") << active;
  }
  EXPECT_TRUE(boxes_.requests().empty());
}

// An empty first folder becomes the default edits folder ("t/Edits" of the
// work folder, the user's: the program folder is read-only; or
// "SaveEditsFolder" of section "markup"), made and written back with its name
// into the user's copy of the settings; further folders are made when
// missing.
TEST_F(EditsFoldersTest, AnEmptyFirstFolderBecomesTheDefaultEditsFolder) {
  struct Case {
    const char* markup_section;
    const char* name1;
    std::string expected_folder;
    const char* expected_name;
  };
  const Case cases[] = {
      {"", "", tmp_.file("work/t/Edits"), "Markups Folder"},
      {"[markup]\nSaveEditsFolder=<tmp>/custom\n", "Kept", tmp_.file("custom"), "Kept"},
  };
  for (const Case& c : cases) {
    std::string section = c.markup_section;
    if (const size_t at = section.find("<tmp>"); at != std::string::npos) section.replace(at, 5, tmp_.path());
    const std::string shipped = section + "[SaveEditsFolders]\nnum=2\nFolder1=\nName1=" + c.name1 +
                                "\nFolder2=" + tmp_.file("second") + "\nName2=Second\n";
    tmp_.write("program/vistrane.ini", shipped);
    std::filesystem::remove(tmp_.file("work/vistrane.ini"));
    load_edits_folders();
    EXPECT_EQ(tmp_.read("program/vistrane.ini"), shipped);
    ASSERT_EQ(edits_folder_count(), 2) << c.expected_folder;
    std::string folder;
    get_edits_file_path(0, "/x/plan.dxf", folder);
    EXPECT_EQ(folder, c.expected_folder + "/");
    EXPECT_TRUE(std::filesystem::is_directory(c.expected_folder));
    EXPECT_TRUE(std::filesystem::is_directory(tmp_.file("second")));
    EXPECT_EQ(names(), (std::vector<std::string>{c.expected_name, "Second"}));
    EXPECT_EQ(written_ini("Folder1"), c.expected_folder);
    EXPECT_EQ(written_ini("Name1"), c.expected_name);
    EXPECT_EQ(written_ini("UserFolderEnabled"), "<none>") << "folders are configured";
  }
  EXPECT_TRUE(boxes_.requests().empty());
}

// A default folder that cannot be made is told (box 1132 captioned "Error")
// and skipped; any other folder that cannot be made is skipped silently. A
// folder path wider than its entry is skipped, not cut; a display name is
// cut to 63 characters.
TEST_F(EditsFoldersTest, FoldersThatCannotBeMadeOrDoNotFitAreLeftOut) {
  tmp_.write("blocker", "a file where a folder should be");
  const std::string long_folder = tmp_.file(std::string(260, 'f'));
  const std::string long_name(80, 'n');
  tmp_.write("program/vistrane.ini", "[markup]\nSaveEditsFolder=" + tmp_.file("blocker/Edits") +
                                         "\n[SaveEditsFolders]\nUserFolderEnabled=0\nnum=4\nFolder1=\nFolder2=" +
                                         tmp_.file("blocker/two") + "\nFolder3=" + long_folder + "\nFolder4=" +
                                         tmp_.file("four") + "\nName4=" + long_name + "\n");
  ScopedTraceCapture trace;
  load_edits_folders();
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].caption, "Error");
  EXPECT_EQ(boxes_.requests()[0].text,
            "Unable to create Edits folder:\n\n" + tmp_.file("blocker/Edits") + "\n\nMarkup Edits not saved.");
  boxes_.requests().clear();
  ASSERT_EQ(edits_folder_count(), 1);
  std::string folder;
  get_edits_file_path(0, "/x/plan.dxf", folder);
  EXPECT_EQ(folder, tmp_.file("four/"));
  EXPECT_EQ(names(), std::vector<std::string>{long_name.substr(0, 63)});
  EXPECT_NE(trace.take().find("too long for an edits folder"), std::string::npos);
  EXPECT_EQ(written_ini("Folder1"), "") << "nothing written for a folder not made";
}

TEST_F(EditsFoldersTest, TheDrawingsOwnFolderIsIndexMinusOne) {
  std::string folder, name;
  get_edits_file_path(-1, "/data/site/plan.dxf", folder);
  get_edits_folder_path(-1, name);
  EXPECT_EQ(folder, "/data/site/");
  EXPECT_EQ(name, "Same Folder as Drawing");
  get_edits_file_path(3, "/data/site/plan.dxf", folder);
  get_edits_folder_path(3, name);
  EXPECT_EQ(folder, "/data/site/") << "no such folder: the drawing's own";
  EXPECT_EQ(name, "");
}

}  // namespace

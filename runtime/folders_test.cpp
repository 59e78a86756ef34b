/*
 * Runs the rules for the program, work and user folders against a temporary directory tree, with
 * ini files and the registry written as real files and with message boxes, exits and traces
 * captured. The fixture points the home and XDG variables into that tree and clears the folder
 * state, which is shared by the whole process. A test then writes settings, calls the functions in
 * start-up order and checks the stored paths, the boxes and the calls the fakes recorded. Tests
 * that play a second start reset the state again and, where they need them, store the program
 * folder and main ini path anew.
 */
#include "runtime/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/message_box.h"
#include "platform/user_folders.h"
#include "runtime/fakes/app_fakes_frame.h"
#include "runtime/fakes/database_fakes_folders.h"
#include "runtime/file_tests.h"
#include "runtime/ini_file.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/testing/upper_case.h"

namespace fs = std::filesystem;

namespace {

// A temporary home with its own config and data folders, a program folder
// holding the main ini, and the folder state of a fresh run.
class FolderSetup : public testing::Test {
 protected:
  // The environment is saved before it is overwritten, and the folder state is reset before the
  // two setters at the end, because the reset also forgets stored paths. Only the path of the main
  // ini is stored here; a test puts keys into the file with main_ini.
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* v = std::getenv(name);
      // A variable that was not set is kept as nullopt, so that TearDown can remove it again
      // instead of leaving it set to an empty text.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::setenv("HOME", tmp_.file("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", tmp_.file("home/cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", tmp_.file("home/data").c_str(), 1);
    fs::create_directories(tmp_.file("home"));
    prog_ = tmp_.file("prog") + "/";
    fs::create_directories(prog_);
    // Decisions cached by an earlier test in the same process would otherwise answer for this one.
    reset_folder_state();
    reset_frame_fakes();
    g_fake_lock_check_paths.clear();
    set_app_dir(prog_);
    set_main_ini_path(prog_ + "vistrane.ini");
  }
  void TearDown() override {
    reset_folder_state();
    for (auto& [name, v] : saved_) {
      if (v) ::setenv(name.c_str(), v->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  // Writes to the ini in the program folder whatever path is stored as the main ini at the moment,
  // so it still reaches the same file after a network set-up has moved main_ini_path.
  void main_ini(const char* section, const char* key, const std::string& value) {
    profile_write(prog_ + "vistrane.ini", section, key, value.c_str());
  }
  // Creates the parent folder first, as the new home starts empty. Until a test calls this there
  // is no key file, a state that RegistryReadsAreRetriedUntilTheKeyExists depends on.
  void registry(const char* name, const std::string& value) {
    fs::create_directories(fs::path(registry_key_file()).parent_path());
    profile_write(registry_key_file(), kRegistrySection, name, value.c_str());
  }
  // Creates the folder and returns it with the trailing "/" that stored folders have, so results
  // can be compared directly. Tests use tmp_.file(name) when they want a setting without the
  // slash.
  std::string folder(const std::string& name) {
    fs::create_directories(tmp_.file(name));
    return tmp_.file(name) + "/";
  }
  // The frame's start-up order.
  void start_up() {
    // With report 0 a missing work folder is tolerated, which leaves init_user_dirs the chance to
    // set things up; the second check reports it and ends the program. A failing ASSERT in between
    // leaves only this helper, and the calling test goes on.
    check_user_path(0);
    ASSERT_EQ(init_user_dirs(), 0);
    check_user_path(1);
  }

  TempDir tmp_;
  // Ends in "/", so file names are appended to it directly.
  std::string prog_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  ScopedBoxRecorder boxes_;
};

// The registry value is written without a trailing "/", while the stored work folder is expected
// with one.
TEST_F(FolderSetup, RegistryLocalWorkFolderHoldingTheMainIni) {
  std::string local = folder("local");
  registry("Local", "1");
  registry("WorkFileDir", tmp_.file("local"));
  // Without vistrane.ini in that folder the local setting is ignored (and kept
  // ignored for the run).
  EXPECT_EQ(read_reg_work_dir(), 0);
  tmp_.write("local/vistrane.ini", "[Vistrane 9.0]\n");
  // The file exists now, yet the answer stays 0: the first call could read the registry, so its
  // decision is kept until the reset below.
  EXPECT_EQ(read_reg_work_dir(), 0);

  reset_folder_state();
  EXPECT_EQ(read_reg_work_dir(), 1);
  EXPECT_EQ(get_workfile_dir(), local);
  // The reset has forgotten the stored program folder, so it is passed in here. The work folder
  // starts empty and has to be filled from what read_reg_work_dir stored.
  std::string prog = prog_, work;
  EXPECT_EQ(setup_user_path(prog, work, 1), 1);
  EXPECT_EQ(work, local);
  EXPECT_TRUE(boxes_.requests().empty());
}

// The counterpart of the cached 0 in the test above: a call that finds no key file decides
// nothing, so the second call gives 1 without a reset in between.
TEST_F(FolderSetup, RegistryReadsAreRetriedUntilTheKeyExists) {
  EXPECT_EQ(read_reg_work_dir(), 0);  // no key file yet
  std::string local = folder("local");
  tmp_.write("local/vistrane.ini", "");
  registry("Local", "1");
  registry("WorkFileDir", local);
  EXPECT_EQ(read_reg_work_dir(), 1);
}

// Both sources name an existing folder, so the result shows which one wins: the registry first,
// and the main ini once the registry is disallowed.
TEST_F(FolderSetup, RegistryUserPathOrTheMainIni) {
  std::string from_reg = folder("fromreg");
  std::string from_ini = folder("fromini");
  registry("WorkFileDir", tmp_.file("fromreg"));
  main_ini("Vistrane 9.0", "WorkFileDir", from_ini);

  std::string prog = prog_, work;
  ASSERT_EQ(setup_user_path(prog, work, 1), 1);
  EXPECT_EQ(work, from_reg);
  ASSERT_EQ(g_fake_lock_check_paths.size(), 1u);  // handed to the engine
  EXPECT_EQ(g_fake_lock_check_paths[0], from_reg);
  // The registry value is kept as it was read, without the "/" that the work folder gets.
  EXPECT_EQ(reg_user_path(), tmp_.file("fromreg"));

  // DisallowUserPathInReg: the registry is not read; the main ini decides.
  reset_folder_state();
  set_app_dir(prog_);
  set_main_ini_path(prog_ + "vistrane.ini");
  main_ini("Vistrane 9.0", "DisallowUserPathInReg", "1");
  // Cleared so that the check for an empty list below speaks of the second run only.
  g_fake_lock_check_paths.clear();
  prog = prog_;
  work.clear();
  ASSERT_EQ(setup_user_path(prog, work, 1), 1);
  EXPECT_EQ(work, from_ini);
  EXPECT_TRUE(g_fake_lock_check_paths.empty());
  // Empty because the reset dropped the value of the first run and the second run did not read the
  // registry.
  EXPECT_EQ(reg_user_path(), "");
  EXPECT_EQ(user_path_in_reg_allowed(), 0);
}

TEST_F(FolderSetup, MissingWorkFolderIsReportedAndEndsTheProgram) {
  std::string prog = prog_, work;
  // Nothing names a work folder: without report just 0.
  EXPECT_EQ(setup_user_path(prog, work, 0), 0);
  EXPECT_TRUE(boxes_.requests().empty());

  // exit_code_of catches the exit, so the test goes on and can look at the boxes: first a dump of
  // the values behind the decision, then the message about the missing folder.
  EXPECT_EQ(exit_code_of([&] { setup_user_path(prog, work, 1); }), 1);
  ASSERT_EQ(boxes_.requests().size(), 2u);
  EXPECT_EQ(boxes_.requests()[0].caption, "Error: No user path");
  // rfind with position 0 giving 0 means "starts with"; whatever follows "ini=" is left unchecked.
  EXPECT_EQ(boxes_.requests()[0].text.rfind("Error Dump:\n\nlocal=0\nserver=0\nreg=1\niret=0\nvt2=0\nini=", 0), 0u);
  EXPECT_EQ(boxes_.requests()[0].style, kMbIconStop);
  EXPECT_EQ(boxes_.requests()[1].caption, "ERROR: Missing Work File Directory");

  boxes_.requests().clear();
  // The last name alone has 300 characters, more than kMaxPath allows, so a box text built in a
  // path-sized buffer would lose its end. The checks below want the whole path with its added "/"
  // in both boxes.
  std::string gone = tmp_.file("gone") + "/" + std::string(300, 'g');  // long paths fit too
  // Takes the registry out of the decision, so the folder reported is the one from the main ini.
  main_ini("Vistrane 9.0", "DisallowUserPathInReg", "1");
  main_ini("Vistrane 9.0", "WorkFileDir", gone);
  // The string is filled by the function and was shared with the calls above; emptied, it can only
  // get its folder from the settings.
  work.clear();
  EXPECT_EQ(exit_code_of([&] { setup_user_path(prog, work, 1); }), 1);
  ASSERT_EQ(boxes_.requests().size(), 2u);
  EXPECT_EQ(boxes_.requests()[0].caption, "Error: User path does not exist");
  EXPECT_NE(boxes_.requests()[0].text.find("User Path=" + gone + "/\n"), std::string::npos);
  EXPECT_NE(boxes_.requests()[1].text.find("( = " + gone + "/ )"), std::string::npos);
}

// Adds a nonzero "Server" to the base set-up, which makes the run a network installation. The base
// SetUp has to come first, because main_ini needs prog_.
class NetworkSetup : public FolderSetup {
 protected:
  void SetUp() override {
    FolderSetup::SetUp();
    main_ini("Vistrane 9.0", "Server", "1");
  }
  // Read when the fixture is constructed, before SetUp changes the environment.
  std::string user_ = current_user_name();
};

// The user stands second in the list and in capitals, so the search has to pass the first entry
// and ignore letter case. The folder entry is keyed by the login name as the system gives it.
TEST_F(NetworkSetup, FindsTheListedUserWhateverTheCase) {
  ASSERT_FALSE(user_.empty());
  std::string mine = folder("users/me");
  main_ini("Users", "NumUsers", "2");
  main_ini("Users", "1", "someone");
  main_ini("Users", "2", upper(user_));
  main_ini("UserDirectories", user_.c_str(), mine);
  std::string dir;
  EXPECT_EQ(network_user_setup(prog_, dir), 1);
  EXPECT_EQ(dir, mine);
  // Finding the user also moves the main ini path into his folder, while shared_ini_path stays
  // with the program folder.
  EXPECT_EQ(main_ini_path(), mine + "vistrane.ini");
  EXPECT_EQ(shared_ini_path(), prog_ + "vistrane.ini");

  // In the start-up the user's folder becomes the work folder.
  set_main_ini_path(prog_ + "vistrane.ini");
  // The call above left the main ini path in the user's folder, where no ini has been written;
  // without setting it back first, "Server" and the user list would not be found.
  check_user_path(1);
  EXPECT_EQ(get_workfile_dir(), mine);
  EXPECT_EQ(network_server(), 1);
  EXPECT_TRUE(boxes_.requests().empty());
}

// Each step adds one setting, so the next check in the chain is the one that fails: no users, user
// not listed, listed without a folder, folder missing. The boxes are cleared in between so that
// each count covers one step.
TEST_F(NetworkSetup, UnlistedUsersAndMissingFoldersEndTheProgram) {
  std::string dir;
  // No users at all.
  EXPECT_EQ(exit_code_of([&] { network_user_setup(prog_, dir); }), 1);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].caption, "Error - No Users");
  EXPECT_EQ(boxes_.requests()[0].text.rfind("\nNo users have been setup.", 0), 0u);
  EXPECT_EQ(boxes_.requests()[0].style, kMbIconExclamation);

  // Not in the list.
  main_ini("Users", "NumUsers", "1");
  main_ini("Users", "1", "someone-else");
  boxes_.requests().clear();
  EXPECT_EQ(exit_code_of([&] { network_user_setup(prog_, dir); }), 1);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].caption, "Error - No User Entry");
  EXPECT_EQ(boxes_.requests()[0].text, "\nThe user '" + user_ +
                                 "' has not been setup as a Vistrane client.\nRefer to instructions "
                                 "for addng users to Vistrane network installation.\nOr contact "
                                 "your Network Administrator.");

  // Listed without a folder, then with one that does not exist.
  main_ini("Users", "1", user_);
  boxes_.requests().clear();
  EXPECT_EQ(exit_code_of([&] { network_user_setup(prog_, dir); }), 1);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].caption, "Error - No User Working Directory");
  main_ini("UserDirectories", user_.c_str(), tmp_.file("nowhere"));
  boxes_.requests().clear();
  EXPECT_EQ(exit_code_of([&] { network_user_setup(prog_, dir); }), 1);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].caption, "Error - User Working Directory Does not Exist");
  EXPECT_EQ(boxes_.requests()[0].text.rfind("\nThe working directory '" + tmp_.file("nowhere") +
                                      "' for user '" + user_ + "' does not exist.",
                                  0),
            0u);
  // Without report the same entry just gives 0.
  EXPECT_EQ(get_user_work_dir(user_, dir, 0), 0);
}

// The work folder comes from the main ini at first. The set-up then creates the user folder below
// the data folder and records it in the registry and the user ini, and by the end of the start-up
// it has become the work folder, although the main ini still names the old one.
TEST_F(FolderSetup, FirstStartCreatesTheUserFolder) {
  std::string work = folder("work");
  main_ini("Vistrane 9.0", "WorkFileDir", work);
  start_up();
  std::string user = tmp_.file("home/data/Orbelco/VT9.0");
  // The empty entry checks the user folder itself.
  for (const char* sub : {"", "/xref", "/~t", "/edits", "/editw", "/editz", "/editb"})
    EXPECT_TRUE(is_dir(user + sub)) << sub;
  EXPECT_EQ(user_ini_path(), user + "/vtuser.ini");
  EXPECT_EQ(get_workfile_dir(), user + "/");
  ASSERT_EQ(g_fake_default_copies.size(), 1u);
  // The recorded pair holds the new user folder first and the old work folder second.
  EXPECT_EQ(g_fake_default_copies[0].first, user);
  EXPECT_EQ(g_fake_default_copies[0].second, work);
  // Both stored values lack the "/" that get_workfile_dir shows.
  EXPECT_EQ(profile_read(registry_key_file(), kRegistrySection, "WorkFileDir").value_or(""), user);
  EXPECT_EQ(profile_read(user_ini_path(), "Vistrane 9.0", "WorkfileDir").value_or(""), user);
  EXPECT_TRUE(boxes_.requests().empty());

  // The next start finds everything in place: no new set-up.
  reset_folder_state();
  // The files on disk stay and only what is held in memory goes, as between two real starts. The
  // recorded copy has to go too, or the check for an empty list below would see the first start's
  // set-up.
  reset_frame_fakes();
  set_app_dir(prog_);
  set_main_ini_path(prog_ + "vistrane.ini");
  start_up();
  EXPECT_TRUE(g_fake_default_copies.empty());
  EXPECT_EQ(get_workfile_dir(), user + "/");
}

// With "UserAppDataPath" 0 and a user ini already in the work folder, that folder serves as the
// user folder and nothing is created below the data folder.
TEST_F(FolderSetup, WorkFolderAsUserFolderWhenAsked) {
  std::string work = folder("work");
  main_ini("Vistrane 9.0", "WorkFileDir", work);
  main_ini("Vistrane 9.0", "UserAppDataPath", "0");
  tmp_.write("work/vtuser.ini", "[Vistrane 9.0]\n");
  start_up();
  EXPECT_EQ(user_ini_path(), work + "vtuser.ini");
  EXPECT_FALSE(fs::exists(tmp_.file("home/data/Orbelco")));

  // An unwritable work folder sends the user folder to the data folder.
  reset_folder_state();
  set_app_dir(prog_);
  set_main_ini_path(prog_ + "vistrane.ini");
  // The settings are those of the first half; only this answer changes, so the move of the user
  // ini to the data folder is due to it alone.
  g_fake_work_writable = 0;
  check_user_path(0);
  EXPECT_EQ(init_user_dirs(), 0);
  EXPECT_EQ(user_ini_path(), tmp_.file("home/data/Orbelco/VT9.0/vtuser.ini"));
}

// The registry names the data folder itself instead of the program's own folder below it. As the
// main ini disallows the registry path, check_user_path(0) takes the ini's folder and passes; the
// wrong value is met in init_user_dirs, which shows one box and exits with 1.
TEST_F(FolderSetup, UserFolderEqualToTheDataFolderIsAnError) {
  std::string work = folder("work");
  main_ini("Vistrane 9.0", "WorkFileDir", work);
  main_ini("Vistrane 9.0", "DisallowUserPathInReg", "1");
  tmp_.write("home/data/Orbelco/VT9.0/vtuser.ini", "");
  registry("WorkFileDir", tmp_.file("home/data"));
  check_user_path(0);
  EXPECT_EQ(exit_code_of([] { init_user_dirs(); }), 1);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].text, "User folder is configured incorrectly\nPlease re-install the software.");
  EXPECT_EQ(boxes_.requests()[0].caption, "Error:");
}

// Installed as PREFIX/bin/vistrane, the program's read-only data lie in
// PREFIX/share/vistrane; run where it was built, beside it.
TEST_F(FolderSetup, TheProgramFolderOfAnInstalledProgramIsItsShareFolder) {
  // The build tree has a share folder as well, but without the program's own folder in it: a share
  // folder beside the program's folder is not enough to change the answer.
  tmp_.write("usr/bin/vistrane");
  tmp_.write("usr/share/vistrane/TTF.INI");
  tmp_.write("build/app/vistrane");
  tmp_.write("build/share/other/x");
  // Each row gives a folder and the program folder expected for it. The first two differ only in
  // the trailing "/", which must not matter, and an empty folder stays empty.
  const struct {
    std::string folder, program_folder;
  } cases[] = {
      {tmp_.file("usr/bin/"), tmp_.file("usr/share/vistrane/")},
      {tmp_.file("usr/bin"), tmp_.file("usr/share/vistrane/")},
      {tmp_.file("build/app/"), tmp_.file("build/app/")},
      {tmp_.file("build/share/"), tmp_.file("build/share/")},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(program_data_folder(c.folder), c.program_folder) << c.folder;
}

TEST_F(FolderSetup, DataFilesNamesAndProbes) {
  std::string work = folder("work");
  set_work_dir(work);
  tmp_.write("prog/pens.dat");
  // pens.dat lies in both the work and the program folder, only.dat in the program folder alone,
  // and shipped.dat just in the share folder, so each name tests one step of the search order.
  tmp_.write("work/pens.dat");
  tmp_.write("prog/only.dat");
  tmp_.write("share/vistrane/shipped.dat");
  // The share folder is looked for beside the program folder, so "bin" is made its neighbour;
  // shipped.dat is in neither the work folder nor "bin".
  set_app_dir(tmp_.file("bin"));
  fs::create_directories(tmp_.file("bin"));
  std::string name = "shipped.dat";
  EXPECT_EQ(locate_data_file(name), 1);
  EXPECT_EQ(name, tmp_.file("share/vistrane/shipped.dat"));
  set_app_dir(prog_);
  name = "pens.dat";
  EXPECT_EQ(locate_data_file(name), 1);
  EXPECT_EQ(name, work + "pens.dat");
  name = "only.dat";
  EXPECT_EQ(locate_data_file(name), 1);
  EXPECT_EQ(name, prog_ + "only.dat");
  name = "none.dat";
  EXPECT_EQ(locate_data_file(name), 0);
  // A failed search leaves the name unchanged.
  EXPECT_EQ(name, "none.dat");
  name = "/no/such/file";
  EXPECT_EQ(locate_data_file(name), 1);  // rooted names are taken as they stand

  std::string base = work + "plot";
  tmp_.write("work/plot001.pdf");
  // Number 1 is taken by plot001.pdf, so n = 2 is used and "%03d" turns it into plot002.pdf. The
  // base passed in is replaced by the full name; no file is created.
  EXPECT_EQ(unique_numbered_name(base, "pdf"), 1);
  EXPECT_EQ(base, work + "plot002.pdf");

  // Probing never touches an existing file of the probe's old names.
  std::string save = tmp_.write("work/SAVE.CAD", "keep me");
  EXPECT_EQ(check_dir_writable(work + "drawing.dwg"), 1);
  EXPECT_EQ(tmp_.read("work/SAVE.CAD"), "keep me");
  // The three entries are pens.dat, plot001.pdf and SAVE.CAD; a fourth would be a probe file left
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 3);
  ScopedTraceCapture trace;
  // The folder does not exist, so the probe cannot create its file. The trace names the whole path
  // passed in, not just its folder part.
  EXPECT_EQ(check_dir_writable(tmp_.file("missing/x.dwg")), 0);
  EXPECT_EQ(trace.take(), "Error: Unable to write to directory " + tmp_.file("missing/x.dwg"));
  EXPECT_EQ(is_cdrom_drive("/media/cdrom/x"), 0);
  EXPECT_EQ(is_remote_drive("/mnt/net/x"), 0);
}

// Needs no fixture: mode 0 gives the folder of the running test program, which differs between
// machines, so only its form and existence are checked.
TEST(FolderPaths, ApplicationDirectory) {
  std::string dir;
  ScopedTraceCapture trace;
  get_application_directory(dir, 0);
  EXPECT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(is_dir(dir));
  // The traced folder has to be the one returned, and the spaced-out heading is compared letter
  // for letter.
  EXPECT_EQ(trace.take(), "g e t _ a p p l i c a t i o n _ d i r e c t o r y  :\nszhomepath==" + dir + "\n");
  // In mode 2 the buffer is input and output: cutting after the last "/" leaves "/a/b/". The path
  // need not exist.
  dir = "/a/b/c.ini";
  get_application_directory(dir, 2);
  EXPECT_EQ(dir, "/a/b/");
}
}  // namespace

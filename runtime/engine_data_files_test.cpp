/*
 * Tests how engine file names are completed and split, how a name is searched for along the data,
 * work and program folders, how drawing and scratch files are created, and how the two abort
 * routines end the run. The fixture builds the three folders in a temporary directory and writes
 * them into the shared XJPAWD block, which the routines read. Results are checked through changed
 * arguments, files on disk and the call log in startup_hooks_fake. Channels and the folder block
 * are global, so TearDown resets them after each test.
 */
#include "runtime/engine_data_files.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "runtime/engine_channels.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fatal_stops.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/upper_case.h"
#include "runtime/upcalls.h"

namespace {

// Text and length go together: the search passes both to engine_folder, so changing the text alone
// would leave a stale length.
void set_folder(FixedText<256>& text, int32_t& len, const std::string& folder) {
  text.ref().assign(folder);
  len = static_cast<int32_t>(folder.size());
}

class EngineDataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    startup_hooks_fake = StartupHooksFake{};
    // The closing slash belongs to the folder, as the search joins folder and name without adding
    // one.
    work = dir.path() + "/work/";
    program = dir.path() + "/prog/";
    data = dir.path() + "/data/";
    set_folder(XJPAWD.work_dir, XJPAWD.work_dir_len, work);
    set_folder(XJPAWD.program_dir, XJPAWD.program_dir_len, program);
    // Length 0 takes the data folder out of the search, even though data/ exists on disk; a test
    // that wants it calls set_folder.
    XJPAWD.data_dir_len = 0;
    dir.write("work/.keep");
    dir.write("prog/.keep");
    dir.write("data/.keep");
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the files are closed while the temporary
    // directory still exists.
    close_all_channels();
    XJPAWD.work_dir_len = XJPAWD.program_dir_len = XJPAWD.data_dir_len = 0;
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
  }
  // The file names that FINPUT tested: the one it opened is the last call.
  std::string opened() {
    // The log mixes several kinds of calls, so it is walked backwards to the latest open; an empty
    // result means nothing was opened.
    for (auto it = startup_hooks_fake.calls.rbegin(); it != startup_hooks_fake.calls.rend(); ++it)
      if (it->rfind("SHOPEN_DIRECT", 0) == 0) return *it;
    return "";
  }
  TempDir dir;
  std::string work, program, data;
};

TEST_F(EngineDataFiles, DefaultExtensionReplacesAnExtensionOfItsLength) {
  for (const char* given : {"PLAN", "PLAN.DTA", "PLAN.ABC"}) {
    FixedText<256> name(given);
    int32_t L = 0, kind = 1;
    UFLDTA(name, L, kind);
    EXPECT_EQ(name.ref().str(), "PLAN.DTA") << given;
    EXPECT_EQ(L, 8);
  }
  FixedText<256> short_name("A.D");  // not longer than the extension: kept, extension added
  int32_t L = 0, kind = 3;
  UFLDTA(short_name, L, kind);
  EXPECT_EQ(short_name.ref().str(), "A.D.DF3");
  FixedText<256> blank;
  UFLDTA(blank, L, kind);
  EXPECT_EQ(L, 0);
  EXPECT_EQ(blank.ref().str(), "");
}

TEST_F(EngineDataFiles, SplitPathGivesFolderAndName) {
  struct Case {
    const char* path;
    const char* folder;
    int32_t split;
    const char* rest;
  } cases[] = {{"plan.dta", "", 0, "plan.dta"},
               {"_plan.dta", "_", 1, "plan.dta"},
               {"/a/b/plan.dta", "/a/b/", 5, "plan.dta"},
               {"C:\\dwg\\x.dta", "C:\\dwg\\", 7, "x.dta"}};
  for (const Case& c : cases) {
    FixedText<256> path(c.path), folder;
    int32_t split = -1;
    // split counts the characters of the folder part, closing separator included: "/a/b/" gives 5.
    // STRFNM also cuts path itself down to the rest.
    STRFNM(path, folder, split);
    EXPECT_EQ(folder.ref().str(), c.folder) << c.path;
    EXPECT_EQ(split, c.split) << c.path;
    EXPECT_EQ(path.ref().str(), c.rest) << c.path;
  }
}

TEST_F(EngineDataFiles, FinputTriesTheCandidatesInOrder) {
  // A bare name found only in the program folder: the second test without an
  // extra folder, the third with one.
  dir.write("prog/plan.dta");
  FixedText<256> name("plan.dta");
  // record 1 makes FINPUT store the found path as the drawing name through DATFNX; with 0 that
  // step is skipped.
  int32_t channel = 13, record = 1, error = -1;
  FINPUT(channel, name, record, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(opened(), "SHOPEN_DIRECT 13 " + program + "plan.dta 512");
  EXPECT_EQ(XJPAWD.drawing_name.ref().str(), upper(program + "plan.dta"));

  // The extra data folder comes first for a bare name.
  set_folder(XJPAWD.data_dir, XJPAWD.data_dir_len, data);
  dir.write("data/plan.dta");
  dir.write("work/plan.dta");
  FINPUT(channel, name, record, error);
  EXPECT_EQ(opened(), "SHOPEN_DIRECT 13 " + data + "plan.dta 512");

  // A name with a folder part that does not exist: its bare name in the extra
  // folder, then in the work folder.
  FixedText<256> with_folder("gone/plan.dta");
  ::unlink(dir.file("data/plan.dta").c_str());
  // The candidates in turn are gone/plan.dta, the same below the program folder, data + plan.dta
  // (just deleted), and plan.dta, which the work folder completes and which exists. The copy in
  // the program folder would be fifth and is not reached.
  FINPUT(channel, with_folder, record, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(opened(), "SHOPEN_DIRECT 13 " + work + "plan.dta 512");
}

TEST_F(EngineDataFiles, FinputOpensAFileUnderItsRealCase) {
  dir.write("prog/Plan.dta");
  FixedText<256> name("PLAN.DTA");  // the engine upper-cases names
  int32_t channel = 13, record = 0, error = -1;
  FINPUT(channel, name, record, error);
  EXPECT_EQ(error, 0);
  // find_real_case supplies the spelling on disk, so the open gets Plan.dta and not the name asked
  // for.
  EXPECT_EQ(opened(), "SHOPEN_DIRECT 13 " + program + "Plan.dta 512");
}

TEST_F(EngineDataFiles, FinputFindingNothingLeavesError1Silently) {
  FixedText<256> name("none/missing.dta");
  // A folder part plus a data folder gives the search its longest list, five candidates, and none
  // of them exists.
  set_folder(XJPAWD.data_dir, XJPAWD.data_dir_len, data);
  int32_t channel = 14, record = 0, error = 0;
  FINPUT(channel, name, record, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(opened(), "");
  FixedText<256> blank;
  // A blank name returns with error 1 before the channel is closed or a folder is looked at.
  FINPUT(channel, blank, record, error);
  EXPECT_EQ(error, 1);
}

TEST_F(EngineDataFiles, CreatingADrawingFileReplacesTheOldOneOnlyWhenComplete) {
  dir.write("work/plan.dta", "old drawing");
  FixedText<256> name("plan.dta");
  int32_t error = -1;
  FOUTP1_13(name, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(name.ref().str(), work + "plan.dta");
  std::fputs("new", channel_file(13));
  EXPECT_EQ(dir.read("work/plan.dta"), "old drawing");  // untouched while being written
  ASSERT_TRUE(close_channel(13, 0));
  EXPECT_EQ(dir.read("work/plan.dta"), "new");

  // A write that is abandoned (closed with deletion) keeps the old file.
  FOUTP1_13(name, error);
  std::fputs("partial", channel_file(13));
  close_channel(13, 1);
  EXPECT_EQ(dir.read("work/plan.dta"), "new");
}

TEST_F(EngineDataFiles, CreatingAFileOpenOnAnotherChannelFails) {
  dir.write("work/plan.dta", "old");
  ASSERT_EQ(open_channel_existing(14, work + "plan.dta"), 0);
  FixedText<256> name("plan.dta");
  int32_t error = 0;
  FOUTP1_13(name, error);
  EXPECT_EQ(error, 1);
  ASSERT_FALSE(startup_hooks_fake.calls.empty());
  EXPECT_EQ(startup_hooks_fake.calls.back().rfind("CKF_ERR", 0), 0u);
  EXPECT_EQ(dir.read("work/plan.dta"), "old");

  FixedText<256> nowhere("no/such/folder/plan.dta");
  FOUTP1_13(nowhere, error);
  EXPECT_EQ(error, 1);
}

TEST_F(EngineDataFiles, ScratchFileHeldByAnotherSessionIsRefused) {
  FixedText<256> name("VW05SCZZ.TMP");
  int32_t error = -1;
  FOUTP1_5(name, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(name.ref().str(), "VW05SCZZ.TMP");  // left as given
  close_channel(5, 0);

  // flock locks belong to the open file description, so a second open in this same process
  // conflicts just as another process would.
  int other = ::open(dir.file("work/VW05SCZZ.TMP").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  FOUTP1_5(name, error);
  EXPECT_EQ(error, 1);
  ::close(other);
  FOUTP1_5(name, error);
  EXPECT_EQ(error, 0);
}

// A program this session has just started holds the scratch file's lock for
// a moment (its copy of the descriptor): the next clear waits for it instead
// of stopping the program.
TEST_F(EngineDataFiles, ScratchFileLockHeldForAMomentIsWaitedFor) {
  FixedText<256> name("VW05SCZZ.TMP");
  int32_t error = -1;
  FOUTP1_5(name, error);
  ASSERT_EQ(error, 0);
  // dup shares the open file description and with it the lock, which lasts until both descriptors
  // are closed.
  const int copy = ::dup(::fileno(channel_file(5)));
  ASSERT_GE(copy, 0);
  std::thread release([copy] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(copy);
  });
  FOUTP1_5(name, error);
  release.join();
  EXPECT_EQ(error, 0);
}

TEST_F(EngineDataFiles, TypedPointIsProposedAndTakenBack) {
  startup_hooks_fake.point[0] = 7.0;
  startup_hooks_fake.point[1] = 8.0;
  startup_hooks_fake.point[2] = 9.0;
  double x = 1.5, y = -2.0, z = 0.0;
  int32_t cancel = -1;
  READ2V(x, y, z, cancel);
  EXPECT_EQ(located_point_text().str(), "1.5,-2,0.0");
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(z, 9.0);
  EXPECT_EQ(cancel, 0);
}

TEST_F(EngineDataFiles, QabortOneNamesTheUserAndEndsTheProgram) {
  int32_t mode = 1;
  EXPECT_EQ(exit_code_of([&] { QABORT(mode); }), 1);
  std::vector<std::string> lines;
  for (int32_t k = 1; k <= XJMENU.line_count; ++k) {
    std::string s(XJMENU.line(k).view());
    s = s.substr(0, s.find('\0'));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    lines.push_back(s);
  }
  const std::vector<std::string> expected = {
      "", "Error: Attempted multiple access to user's APPDATA folder.", "", "User Name: jdoe", "",
      "Ensure that user is not attempting a 2nd session from a different terminal."};
  EXPECT_EQ(lines, expected);
  // The order counts: the dialog call has to come before FINITT and the exit.
  const std::vector<std::string> ending = {"INTRF0 0", "FINITT 0", "exit_program_f"};
  EXPECT_EQ(startup_hooks_fake.calls, ending);
}

TEST_F(EngineDataFiles, XabortEndsTheRunAfterTheDialog) {
  int32_t code = 1;
  EXPECT_EQ(exit_code_of([&] { XABORT(code); }), 1);
  const std::vector<std::string> ending = {"INTRF0 1", "FINITT 0", "exit_program_f"};
  EXPECT_EQ(startup_hooks_fake.calls, ending);
}

}  // namespace

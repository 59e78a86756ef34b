/*
 * Runs the trace in a temporary work folder and checks the files it leaves. The fixture plants the
 * ctrace and ftrace of a previous run, the tests write their own ini texts, and results are read
 * back from disk or from the capture buffer. The trace state and the folder paths outlive a test,
 * so the fixture resets them before and after it.
 */
#include "runtime/trace.h"

#include <gtest/gtest.h>

#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/trace_state.h"

namespace {

class CtraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    set_work_dir(dir.path());
    set_main_ini_path(dir.file("vistrane.ini"));
    set_user_ini_path(dir.file("vtuser.ini"));
    dir.write("ctrace", "old ctrace\n");
    dir.write("ftrace", "old ftrace\n");
  }
  void TearDown() override {
    reset();
    set_work_dir("");
    set_main_ini_path("");
    set_user_ini_path("");
  }
  // close_ctrace passes over a file that is open while the switch is off, so such a file is closed
  // here. The fresh state also clears started; otherwise init_ctrace would do nothing in the next
  // test.
  static void reset() {
    close_ctrace();
    if (g_ctrace.file) std::fclose(g_ctrace.file);
    g_ctrace = CtraceState{};
  }
  // init_ctrace ends the buffer at its first character before it can return early, so the result
  // is a valid, empty text when no trace starts.
  std::string start(const std::string& misc) {
    dir.write("vistrane.ini", "[Miscellaneous]\n" + misc);
    char path[kMaxPath];
    init_ctrace(path, 0);
    return path;
  }
  TempDir dir;
};

TEST_F(CtraceTest, BelowThreeNoFileIsTouched) {
  EXPECT_EQ(start("ctrace=2\n"), "");
  EXPECT_EQ(ctrace_on(), 0);
  ctrace_printf("lost\n");
  EXPECT_EQ(dir.read("ctrace"), "old ctrace\n");
  EXPECT_FALSE(dir.exists("ctrace0"));
  EXPECT_FALSE(dir.exists("ftrace0"));
}

TEST_F(CtraceTest, AtThreeThePreviousRunIsKeptAndTheTraceWritten) {
  std::string path = start("ctrace=3\n");
  EXPECT_EQ(path, dir.file("ctrace"));
  EXPECT_EQ(ctrace_on(), 1);
  EXPECT_EQ(ctrace_on2(), 1);
  ctrace_printf("line %d\n", 7);
  EXPECT_EQ(dir.read("ctrace0"), "old ctrace\n");
  EXPECT_EQ(dir.read("ftrace0"), "old ftrace\n");
  EXPECT_EQ(dir.read("ctrace"), "X:Start ctrace\nc_trace_fn==" + path + "\nline 7\n");

  // A second start that ran in full would copy the new ctrace over ctrace0, which must still hold
  // the old text.
  char again[kMaxPath];
  init_ctrace(again, 0);  // once per run
  EXPECT_EQ(dir.read("ctrace0"), "old ctrace\n");
  close_ctrace();
  EXPECT_EQ(ctrace_on(), 0);
}

TEST_F(CtraceTest, ForceErrorCreatesAnEmptyFileAndTracesNothing) {
  ::unlink(dir.file("ftrace").c_str());  // a missing ftrace is simply not copied
  start("ctrace=5\nForceError=1\n");
  EXPECT_EQ(ctrace_on(), 0);
  ctrace_printf("lost\n");
  EXPECT_EQ(dir.read("ctrace"), "");
  EXPECT_EQ(dir.read("ctrace0"), "old ctrace\n");
  EXPECT_FALSE(dir.exists("ftrace0"));
}

TEST_F(CtraceTest, TraceVersionWritesBothIniFiles) {
  start("ctrace=3\n");
  dir.write("vtuser.ini", "[Prefs]\nAxesPrefs=1\n");
  // Capturing begins after start, so the two opening lines of the trace are not in the captured
  // text.
  ScopedTraceCapture capture;
  trace_version();
  EXPECT_EQ(dir.read("vistrane.ini"), "[Miscellaneous]\nctrace=3\nVersion=9.0 A.05\n");
  EXPECT_EQ(dir.read("vtuser.ini"), "[Prefs]\nAxesPrefs=1\n\n[miscellaneous]\nVersion=9.0 A.05\n");
  EXPECT_EQ(capture.take(), "trace_version():IniFile==" + dir.file("vistrane.ini") +
                                "\nVer==9.0 A.05\n");
}

TEST_F(CtraceTest, EngineTraceLevelComesFromTheMainIni) {
  dir.write("vistrane.ini", "[MISCELLANEOUS]\nftrace=4\n");
  EXPECT_EQ(read_trace_flags(), 4);
  set_main_ini_path(dir.file("none.ini"));
  EXPECT_EQ(read_trace_flags(), 0);
}

}  // namespace

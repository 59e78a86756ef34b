/*
 * Checks ADDWFD0 on relative, rooted, blank and over-long names. The work folder is global state,
 * so the fixture sets it before each test and empties it afterwards.
 */
#include "database/work_folder_names.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/engine_paths.h"
#include "runtime/testing/trace_capture.h"

namespace {

class AddWorkFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { set_folder("/home/u/work/"); }
  void TearDown() override { set_folder(""); }
  static void set_folder(const std::string& f) {
    XJPAWD.work_dir.assign(f);
    XJPAWD.work_dir_len = static_cast<int32_t>(f.size());
  }
  static std::string run(const std::string& name, int32_t* error = nullptr) {
    FixedText<256> path(name);
    // -1 is a value ADDWFD0 never writes, so a result of 0 or 1 proves that error was set.
    int32_t e = -1;
    ADDWFD0(path, e);
    if (error) *error = e;
    return path.str();
  }
};

TEST_F(AddWorkFolderTest, RelativeNamesGetTheFolderOnce) {
  EXPECT_EQ(run("plan.dta"), "/home/u/work/plan.dta");
  EXPECT_EQ(run("/home/u/work/plan.dta"), "/home/u/work/plan.dta");  // twice: once
  EXPECT_EQ(run("/abs/plan.dta"), "/abs/plan.dta");
  EXPECT_EQ(run("\\abs\\plan.dta"), "\\abs\\plan.dta");
  EXPECT_EQ(run("C:plan.dta"), "C:plan.dta");
  EXPECT_EQ(run(""), "");
  set_folder("");
  EXPECT_EQ(run("plan.dta"), "plan.dta");
  FixedText<256> path("x.dta");
  ADDWFD0(path);
  EXPECT_EQ(path.str(), "x.dta");
}

TEST_F(AddWorkFolderTest, AnOverLongResultIsAnErrorNotACutName) {
  // The folder has 13 characters, so 243 more fill the 256 exactly; the extra x below makes 257
  // and must fail.
  std::string fits(256 - 13, 'n');
  int32_t error = -1;
  EXPECT_EQ(run(fits, &error), "/home/u/work/" + fits);
  EXPECT_EQ(error, 0);
  // Started after the fitting name, so it holds only the failing call.
  ScopedTraceCapture trace;
  EXPECT_EQ(run(fits + "x", &error), "");
  EXPECT_EQ(error, 1);
  EXPECT_NE(trace.take().find("ADDWFD0: name too long"), std::string::npos);
}

}  // namespace

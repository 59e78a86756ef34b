/*
 * Checks how engine channels let go of their files, using a temporary directory for each test. One
 * test closes units through CLOSSQ, the other reopens a unit that is still in use.
 */
#include "database/sequential_files.h"

#include <gtest/gtest.h>

#include "runtime/engine_channels.h"
#include "runtime/testing/temp_dir.h"

namespace {

TEST(SequentialFiles, ClosingKeepsOrDeletesTheFile) {
  TempDir dir;
  ASSERT_NE(engine_channel_open(13, dir.file("kept.dta"), "wb"), nullptr);
  ASSERT_NE(engine_channel_open(14, dir.file("scratch.tmp"), "wb"), nullptr);
  EXPECT_EQ(engine_channel_path(13), dir.file("kept.dta"));
  int32_t unit = 13, keep = 0;
  CLOSSQ(unit, keep);
  EXPECT_EQ(engine_channel_file(13), nullptr);
  EXPECT_TRUE(dir.exists("kept.dta"));
  unit = 14;
  int32_t del = 1;
  CLOSSQ(unit, del);
  EXPECT_FALSE(dir.exists("scratch.tmp"));
  CLOSSQ(unit, del);  // nothing open: nothing happens
  // Unit 99 was not opened here, so this close must pass quietly too.
  unit = 99;
  CLOSSQ(unit, keep);
}

TEST(SequentialFiles, OpeningAUnitAgainClosesItsFormerFile) {
  TempDir dir;
  dir.write("old.dta", "old");
  ASSERT_NE(engine_channel_open(13, dir.file("old.dta"), "rb"), nullptr);
  ASSERT_NE(engine_channel_open(13, dir.file("new.dta"), "wb"), nullptr);
  EXPECT_EQ(engine_channel_path(13), dir.file("new.dta"));
  // A failed open still closes the unit's former file, which leaves the unit with no file at all.
  EXPECT_EQ(engine_channel_open(13, dir.file("missing/x.dta"), "rb"), nullptr);
  EXPECT_EQ(engine_channel_file(13), nullptr);
  EXPECT_TRUE(dir.exists("old.dta"));
}

}  // namespace

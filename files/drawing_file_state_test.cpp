/*
 * Fills the file block with values of a file in use and checks that UFINIT brings back the
 * defaults. Slots are set at both ends of the table, so a partial clear would show.
 */
#include "files/drawing_file_state.h"

#include <gtest/gtest.h>

TEST(DrawingFileState, UfinitResetsTheRecordStateAndSlots) {
  XJFILE.current_record = 57;
  XJFILE.last_record = 300;
  XJFILE.slot_count = 4;
  XJFILE.file_open = 1;
  XJFILE.word_position = 12;
  XJFILE.slots[3][239] = 12;
  XJFILE.slots[0][0] = -5;
  XJFILE.file_name.assign("x.DTA");
  UFINIT();
  EXPECT_EQ(XJFILE.current_record, 0);
  EXPECT_EQ(XJFILE.last_record, 9);
  EXPECT_EQ(XJFILE.slot_count, 0);
  EXPECT_EQ(XJFILE.file_open, 0);
  EXPECT_EQ(XJFILE.word_position, 0);
  EXPECT_EQ(XJFILE.file_name.str(), "");
  for (const auto& column : XJFILE.slots)
    for (int32_t v : column) EXPECT_EQ(v, 0);
}

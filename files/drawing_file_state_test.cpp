#include "files/drawing_file_state.h"

#include <gtest/gtest.h>

TEST(DrawingFileState, UfinitResetsTheRecordStateAndSubdrawings) {
  XJFILE.current_record = 57;
  XJFILE.highest_record = 300;
  XJFILE.subdrawing_count = 4;
  XJFILE.writer_active = 1;
  XJFILE.subdrawing_table[3][239] = 12;
  XJFILE.subdrawing_table[0][0] = -5;
  UFINIT();
  EXPECT_EQ(XJFILE.current_record, 0);
  EXPECT_EQ(XJFILE.highest_record, 9);
  EXPECT_EQ(XJFILE.subdrawing_count, 0);
  EXPECT_EQ(XJFILE.writer_active, 0);
  for (const auto& column : XJFILE.subdrawing_table)
    for (int32_t v : column) EXPECT_EQ(v, 0);
}

/*
 * Checks the two setters through the globals they change. The line-type scale is followed into the
 * dash scale and into a block list under recording, the pen into the current line state.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "database/counters.h"
#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/testing/block_list_capture.h"
#include "import/upcalls.h"
#include "text/line_state.h"

namespace {

class LineStateServices : public ::testing::Test {
 protected:
  // These globals outlive a test, so each is put back lest a scale or pen leak into the next.
  void TearDown() override {
    XJCONT.lt_scale = 1.0;
    XJGSCA.LTSCAL = 1.0;
    XJCML = XjCmlBlock{};
  }
};

// The dashes take the scale; the drawing's own, against which complex line
// types are sized, stays as read.
TEST_F(LineStateServices, TheLineTypeScaleScalesTheDashesAndLeavesTheDrawingsOwn) {
  XJCONT.lt_scale = 4.0;
  double scale = 2.5;
  SET_SCALE_LT(scale);
  EXPECT_DOUBLE_EQ(XJGSCA.LTSCAL, 2.5);
  EXPECT_DOUBLE_EQ(XJCONT.lt_scale, 4.0);
}

TEST_F(LineStateServices, ABlockListBeingRecordedCarriesTheLineTypeScale) {
  double scale = 4.0;
  SET_SCALE_LT(scale);  // nothing recorded outside a recording
  ScopedBlockListRecording recording;
  scale = 0.5;
  SET_SCALE_LT(scale);
  const std::vector<std::array<double, 4>> records = ScopedBlockListRecording::records();
  ASSERT_EQ(records.size(), 1u);
  // One record: the line-type scale opcode, the scale, then two unused zeros.
  EXPECT_EQ(records[0], (std::array<double, 4>{372, 0.5, 0, 0}));
}

TEST_F(LineStateServices, APenOfZeroOrMoreBecomesTheCurrentPen) {
  struct Case {
    int32_t pen, expected;
  } cases[] = {{5, 5}, {0, 0}, {-1, 3}, {-999, 3}};
  // Starting from 3 shows a negative pen changes nothing, while 0 counts as a pen.
  for (const Case& c : cases) {
    XJCML.pen = 3;
    int32_t pen = c.pen;
    LINPE1(pen);
    EXPECT_EQ(XJCML.pen, c.expected) << c.pen;
  }
}

}  // namespace

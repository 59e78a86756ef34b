/*
 * Runs the drawing offset against one stored point, made at (10, 20, 0) in an empty database
 * before each test. The offset is put in XJOFF or handed to SET_AXES_WITH_OFFSET, and the point's
 * z, read back from the store, shows whether the coordinates moved. The offset blocks outlive a
 * test, so they are cleared on both sides of it.
 */
#include <gtest/gtest.h>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/testing/empty_database.h"
#include "database/upcalls.h"
#include "import/header_section.h"
#include "import/upcalls.h"
#include "runtime/paged_store.h"

namespace {

class DrawingOffset : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    reset_drawing_offset();
    double x = 10, y = 20, z = 0;
    float tolerance = 0.001f;
    GSETPT(x, y, z, point_, tolerance);
  }
  void TearDown() override {
    reset_drawing_offset();
    end_empty_database();
  }
  double point_z() {
    double x = 0, y = 0, z = 0;
    pnt_get(point_, x, y, z);
    return z;
  }
  int32_t point_ = 0;
};

TEST_F(DrawingOffset, AReadFarFromTheOriginIsShiftedAndPutBackWithTheOffsetKept) {
  // GSETPT hands the point's number back through point_, which starts at 0; without a number the
  // later reads would have no point to look at.
  ASSERT_GT(point_, 0);
  XJOFF = XjOffBlock{0, 0, 1.5};
  CHECK_XYZ_OFS();
  EXPECT_DOUBLE_EQ(point_z(), 1.5) << "moved by the offset while the drawing is read";
  EXPECT_EQ(XJAXE0.shifted, 1);
  SET_LARGE_VALUES_OFFSET();
  EXPECT_DOUBLE_EQ(point_z(), 0.0) << "the coordinates are restored at the end of the read";
  EXPECT_EQ(XJOFF.z, 1.5) << "the drawing offset holds the offset";
  EXPECT_EQ(XJAXE0.local_origin[2], 1.5) << "no local axes: the offset itself";

  // An offset of at most 1 in every component moves nothing.
  XJOFF = XjOffBlock{0.5, 0.5, 0.5};
  CHECK_XYZ_OFS();
  // The point is read only after both calls, so what is checked is that the pair leaves no net
  // move.
  SET_LARGE_VALUES_OFFSET();
  EXPECT_DOUBLE_EQ(point_z(), 0.0);
  EXPECT_EQ(XJOFF.x, 0.5);
}

TEST_F(DrawingOffset, AZeroAxesOffsetMovesNothingAndTheClearForgetsTheOffset) {
  double zero[3] = {0, 0, 0};
  SET_AXES_WITH_OFFSET(zero);
  EXPECT_EQ(XJAXE0.shifted, 0);
  EXPECT_DOUBLE_EQ(point_z(), 0.0);
  double offset[3] = {0, 0, -4};
  SET_AXES_WITH_OFFSET(offset);
  // The point moves against the axes offset: 0 - (-4) = 4.
  EXPECT_DOUBLE_EQ(point_z(), 4.0);
  reset_drawing_offset();
  EXPECT_EQ(XJOFF.z, 0.0);
  EXPECT_EQ(XJAXE0.offset[2], 0.0);
  EXPECT_EQ(XJAXE0.shifted, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "documents/upcalls.h"
#include "graphics/kernel.h"

namespace {

class SaveImageRange : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    XJGROT = XjGrotBlock{};
  }
  void TearDown() override {
    XJGROT = XjGrotBlock{};
    end_empty_database();
  }
};

// The whole drawing comes with its corners in order; a handed-over window is
// sorted; a quarter turn of the view marks the range turned, a half turn not.
TEST_F(SaveImageRange, ExtentsWindowAndTurn) {
  const int32_t a = build::point(-3.0, 2.0), b = build::point(7.0, 12.0);
  build::line(a, b);
  int32_t range = 0, extents = 1, turned = -1;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GET_SAVE_IMAGE_RANGE(range, extents, x1, y1, x2, y2, turned);
  EXPECT_DOUBLE_EQ(x1, -3.0);
  EXPECT_DOUBLE_EQ(y1, 2.0);
  EXPECT_DOUBLE_EQ(x2, 7.0);
  EXPECT_DOUBLE_EQ(y2, 12.0);
  EXPECT_EQ(turned, 0);

  double wx1 = 50, wy1 = 40, wx2 = 10, wy2 = 20;
  SET_SAVE_IMAGE_RANGE(wx1, wy1, wx2, wy2);
  range = 2;
  for (const auto& [angle, quarter] : {std::pair{90.0, 1}, {180.0, 0}, {-90.0, 1}, {270.2, 1}}) {
    XJGROT.IROT = 1;
    XJGROT.ROTANG = angle;
    GET_SAVE_IMAGE_RANGE(range, extents, x1, y1, x2, y2, turned);
    EXPECT_EQ(turned, quarter) << angle;
  }
  EXPECT_DOUBLE_EQ(x1, 10.0);
  EXPECT_DOUBLE_EQ(y1, 20.0);
  EXPECT_DOUBLE_EQ(x2, 50.0);
  EXPECT_DOUBLE_EQ(y2, 40.0);
}

}  // namespace

/*
 * Puts the four corners of an upright rectangle into XJRANG and checks what RANGOP makes of them:
 * the extents and their pixel range without rotation, and a closed polygon of five corners after
 * rotate.
 */
#include "database/selection_range.h"
#include "geometry/fakes/view_fake_log.h"
#include "graphics/testing/kernel_fixture.h"

namespace {

class TextSearchWindow : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    view_fake_log().clear();
    XJRANG = XjRangBlock{};
    const double corners[4][2] = {{10.0, 5.0}, {30.0, 5.0}, {30.0, 20.0}, {10.0, 20.0}};
    for (int32_t k = 0; k < 4; ++k) {
      XJRANG.corner[k][0] = corners[k][0];
      XJRANG.corner[k][1] = corners[k][1];
      XJRANG.corner[k][2] = 99.0;  // the window lies in the plane z = 0
    }
    // The fifth corner starts with a depth of 99 as well, so that the zero found later shows
    // RANGOP wrote it.
    XJRANG.corner[4][2] = 99.0;
  }
};

TEST_F(TextSearchWindow, TheCornersGiveTheExtentsAndTheirPixelRange) {
  // A mode other than 0 goes in first, so that the 0 read from MODLIN afterwards is RANGOP's
  // doing.
  int32_t complement = 2;
  LINMOD(complement);
  RANGOP();
  EXPECT_EQ(std::vector<double>(XJRANG.extents, XJRANG.extents + 6),
            (std::vector<double>{30.0, 10.0, 20.0, 5.0, 0.0, 0.0}));
  EXPECT_EQ(std::vector<int32_t>(XJRANG.pixels, XJRANG.pixels + 4), (std::vector<int32_t>{30, 10, 20, 5}));
  EXPECT_EQ(XJRANG.corner_count, 0);
  EXPECT_EQ(XJRANG.corner[4][2], 0.0);
  EXPECT_EQ(view_fake_log(), std::vector<std::string>{"SET_WHOLDR 0"});
  EXPECT_EQ(MODLIN(), 0);
  EXPECT_EQ(IGETVP(), 1);
}

TEST_F(TextSearchWindow, UnderRotationTheCornersFormAClosedPolygon) {
  rotate(0.3);
  RANGOP();
  EXPECT_EQ(XJRANG.corner_count, 5);
  int32_t ix = 0, iy = 0;
  ZCONXY(XJRANG.extents[0], XJRANG.extents[2], ix, iy);
  EXPECT_EQ(XJRANG.pixels[0], ix);
  EXPECT_EQ(XJRANG.pixels[2], iy);
  // The turn of 0.3 must not outlive this test.
  XJGROT = XjGrotBlock{};
}

}  // namespace

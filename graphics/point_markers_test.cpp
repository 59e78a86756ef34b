#include <vector>

#include "graphics/testing/kernel_fixture.h"

namespace {

class Markers : public KernelTest {
 protected:
  // The non-white pixels of the view, as (x, y) pairs of target 1.
  static std::vector<std::pair<int32_t, int32_t>> marked() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x)
        if (at(x, y) != white()) out.emplace_back(x, y);
    return out;
  }
  static bool is_marked(int32_t x, int32_t y) { return at(x, y) != white(); }
};

TEST_F(Markers, TheBoxIsNineByNinePixelsAroundThePoint) {
  int32_t ix = 20, iy = 20, mode = 0;
  DRWPT_BOX(ix, iy, mode);
  const auto pixels = marked();
  EXPECT_EQ(pixels.size(), 32u);  // the outline of a 9 x 9 square
  for (const auto& [x, y] : pixels) {
    EXPECT_TRUE(x == 16 || x == 24 || y == 16 || y == 24) << x << "," << y;
    EXPECT_TRUE(x >= 16 && x <= 24 && y >= 16 && y <= 24) << x << "," << y;
  }
  EXPECT_EQ(at(16, 16), black());  // contrast colour on white
  EXPECT_FALSE(is_marked(20, 20));
  EXPECT_EQ(MODLIN(), 0);
}

TEST_F(Markers, ComplementDiagonalsReachTheCornersAndDrawingTwiceRemovesThem) {
  int32_t ix = 30, iy = 24, mode = 2;
  DRWPT_X(ix, iy, mode);
  EXPECT_FALSE(is_marked(30, 24));  // the diagonals cross: complemented twice
  for (int32_t d = -4; d <= 4; ++d) {
    if (d == 0) continue;
    EXPECT_TRUE(is_marked(30 + d, 24 + d)) << d;
    EXPECT_TRUE(is_marked(30 - d, 24 + d)) << d;
  }
  EXPECT_FALSE(is_marked(35, 29));  // a pixel longer only to make up for the left-out end
  DRWPT_X(ix, iy, mode);
  EXPECT_TRUE(marked().empty());
  // In normal mode the diagonals are not lengthened, and still reach the corners.
  mode = 0;
  DRWPT_XBOX(ix, iy, mode);
  EXPECT_TRUE(is_marked(34, 28));
  EXPECT_TRUE(is_marked(26, 28));
  EXPECT_FALSE(is_marked(35, 29));
  EXPECT_TRUE(is_marked(26, 24));  // the box side
}

TEST_F(Markers, WorldMarkersAtTheFarEdgeAreDrawnAndOutsideTheViewAreNot) {
  double x = 64.0, y = 20.0, z = 0.0;  // column IWIDTH
  int32_t mode = 0;
  DRAWPT_BOX(x, y, z, mode);
  EXPECT_TRUE(is_marked(60, 20));
  EXPECT_TRUE(is_marked(63, 16));
  const size_t at_edge = marked().size();
  x = -1.0;  // column -1
  DRAWPT_XBOX(x, y, z, mode);
  EXPECT_EQ(marked().size(), at_edge);
  x = 10.0;
  y = 49.0;  // row IHEIGHT + 1
  DRAWPT_X(x, y, z, mode);
  EXPECT_EQ(marked().size(), at_edge);
}

TEST_F(Markers, NegativeModeKeepsTheCallersLineMode) {
  int32_t complement = 2;
  LINMOD(complement);
  int32_t ix = 10, iy = 10, mode = -2;
  DRWPT_BOX(ix, iy, mode);
  EXPECT_EQ(MODLIN(), 2);
  EXPECT_EQ(at(6, 6), black());  // complement of white
  DRWPT_BOX(ix, iy, mode);
  EXPECT_TRUE(marked().empty());
}

TEST_F(Markers, RubberRectangleStaysScreenAlignedUnderRotation) {
  rotate(0.5);
  // World corners of pixels (10, 8) and (50, 40) under the rotation.
  int32_t px1 = 10, py1 = 8, px2 = 50, py2 = 40;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  ZCNIXY(px1, py1, x1, y1);
  ZCNIXY(px2, py2, x2, y2);
  LBOX1(x1, y1, x2, y2);
  EXPECT_EQ(MODLIN(), 0);
  // Every marked pixel lies on the pixel rectangle's sides (within rounding).
  const auto pixels = marked();
  ASSERT_FALSE(pixels.empty());
  for (const auto& [x, y] : pixels) {
    const bool on_side = std::abs(x - 10) <= 1 || std::abs(x - 50) <= 1 || std::abs(y - 8) <= 1 ||
                         std::abs(y - 40) <= 1;
    EXPECT_TRUE(on_side) << x << "," << y;
  }
  for (int32_t x = 12; x <= 48; x += 6) {
    EXPECT_TRUE(is_marked(x, 8) || is_marked(x, 7) || is_marked(x, 9)) << x;
    EXPECT_TRUE(is_marked(x, 40) || is_marked(x, 39) || is_marked(x, 41)) << x;
  }
  for (int32_t y = 10; y <= 38; y += 4) {
    EXPECT_TRUE(is_marked(10, y) || is_marked(9, y) || is_marked(11, y)) << y;
    EXPECT_TRUE(is_marked(50, y) || is_marked(49, y) || is_marked(51, y)) << y;
  }
  // Complement mode: the same rectangle again restores the view.
  LBOX1(x1, y1, x2, y2);
  EXPECT_TRUE(marked().empty());
}

}  // namespace

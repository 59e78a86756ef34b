#include "views/text_box_start.h"

#include <gtest/gtest.h>

#include "text/text_state.h"
#include "text/text_widths.h"

namespace {

TEST(TextBoxStart, JustificationAndHeightMoveTheStart) {
  struct Case {
    int32_t justification;
    double state_height, h;
    double extra_x, extra_y;  // beyond the first character's own offset
  };
  // Text width 10; state height 2 unless said.
  const Case cases[] = {
      {0, 2, 2, 0, 0},      // baseline left: no move
      {1, 2, 2, 0, 0},
      {2, 2, 2, 5, 0},      // class 2: half the width along
      {4, 2, 2, 0, -1},     // middle row: down half the state's height
      {5, 2, 2, 5, -1},
      {7, 2, 2, 0, -2},     // top row: down the whole height
      {0, 3, 2, 0, 1},      // the state's height exceeds h by 1
      {8, 3, 2, 5, -2},
  };
  for (const Case& c : cases) {
    XJCMS = XjCmsBlock{};
    XJCMS.height = c.state_height;
    XJCMS.justification = c.justification;
    FixedText<8> text("AB");
    int32_t n = 2;
    double dx = 0, dy = 0;
    SYMSTA(text, n, dx, dy);
    double h = c.h, w = 10, x = 100, y = 50, sx = 0, sy = 0;
    SYMBOX_1(text, n, h, w, x, y, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 100 + dx + c.extra_x) << c.justification << " " << c.state_height;
    EXPECT_DOUBLE_EQ(sy, 50 + dy + c.extra_y) << c.justification << " " << c.state_height;
  }
  XJCMS = XjCmsBlock{};
}

TEST(TextBoxStart, AnEmptyTextStartsAtItsPlace) {
  XJCMS = XjCmsBlock{};
  XJCMS.justification = 8;
  FixedText<8> text;
  int32_t n = 0;
  double h = 1, w = 10, x = 3, y = 4, sx = 0, sy = 0;
  SYMBOX_1(text, n, h, w, x, y, sx, sy);
  EXPECT_EQ(sx, 3.0);
  EXPECT_EQ(sy, 4.0);
}

}  // namespace

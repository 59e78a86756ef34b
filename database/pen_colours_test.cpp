/*
 * Checks what reaches the display palette and what stays in the pen table after XJSTCL, then the
 * extents arithmetic, then a shift of a small drawing. The palette tests read the calls recorded
 * by the clear-hooks fake; the shift test builds its entities in a fresh database and reloads them
 * from the stores after XJSHF.
 */
#include "database/pen_colours.h"

#include <gtest/gtest.h>

#include <map>

#include "database/extents.h"
#include "database/fakes/clear_hooks_log.h"
#include "database/link_cells.h"
#include "database/testing/fresh_database.h"

namespace {

// The colour each pen was shown in by the last XJSTCL.
std::map<int, int> shown_colours() {
  std::map<int, int> shown;
  // A later call for the same pen replaces the earlier one.
  for (auto [pen, rgb] : clear_hooks_fake.palette) shown[pen] = rgb;
  return shown;
}

class PenColours : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_clear_hooks_fake();
    // The block is global, so colours set by one test would otherwise carry into the next.
    XJCOLR = XjColrBlock{};
  }
};

TEST_F(PenColours, PensStayVisibleOnABlackBackground) {
  XJCOLR.background = kBlack;
  XJCOLR.pen[7] = kBlack;   // pen 8
  XJCOLR.pen[60] = kBlack;  // pen 61
  XJCOLR.pen[61] = kWhite;  // pen 62
  XJCOLR.pen[0] = 0xFF0000;
  XJSTCL();
  std::map<int, int> shown = shown_colours();
  EXPECT_EQ(shown[8], kWhite);
  EXPECT_EQ(shown[61], kWhite);
  EXPECT_EQ(shown[62], kBlack);
  EXPECT_EQ(shown[1], 0xFF0000);
  // One entry for each start-up pen, 1 to 300.
  EXPECT_EQ(shown.size(), 300u);
  // The pen table keeps the given colours.
  EXPECT_EQ(XJPENX.rgb[7], kBlack);
  EXPECT_EQ(XJPENX.rgb[61], kWhite);
}

TEST_F(PenColours, PensStayVisibleOnAWhiteBackground) {
  XJCOLR.background = kWhite;
  XJCOLR.pen[7] = kWhite;
  XJCOLR.pen[60] = kWhite;
  XJCOLR.pen[61] = kBlack;
  // It stays white on white, which shows that the adjustment goes by pen number.
  XJCOLR.pen[8] = kWhite;  // pen 9 is not adjusted
  XJSTCL();
  std::map<int, int> shown = shown_colours();
  EXPECT_EQ(shown[8], kBlack);
  EXPECT_EQ(shown[61], kBlack);
  EXPECT_EQ(shown[62], kWhite);
  EXPECT_EQ(shown[9], kWhite);
  EXPECT_EQ(XJPENX.rgb[60], kWhite);
}

TEST_F(PenColours, ExtentsShiftOrBecomeUnset) {
  double ext[6] = {10, 0, 20, 5, 3, 1};
  double dx = 1, dy = 2, dz = 3, angle = 0;
  SUBTXY(ext, dx, dy, dz, angle);
  const double shifted[6] = {9, -1, 18, 3, 0, -2};
  // In x, 10 - 1 = 9 and 0 - 1 = -1; in y, 20 - 2 = 18 and 5 - 2 = 3.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ext[i], shifted[i]);
  angle = 30;
  SUBTXY(ext, dx, dy, dz, angle);
  EXPECT_EQ(ext[0], -1e20);
  EXPECT_EQ(ext[5], 1e120);
}

class ShiftDrawing : public FreshDatabase {};

TEST_F(ShiftDrawing, MovesLiveEntitiesAndRebuildsTheExtents) {
  int32_t ierr = 0, n = 0;
  for (int i = 1; i <= 3; ++i) {
    PTSINC(ierr, n);
    double x = 10.0 * i, y = 100.0, z = 1.0;
    pnt_put(n, x, y, z);
  }
  // Point 3 is inactive: it keeps its place.
  int32_t three = 3, inactive = -5, next = 0;
  LPTPCK(three, inactive, next);

  SYMINC(ierr, n);
  XJTEXT.rec.word(symbol_word::kCode) = 1;
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 50.0);
  for (int i = 0; i < 6; ++i) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * i, 60.0);
  PSTSTR(n);
  CIRINC(ierr, n);
  XJCIRC.rec.clear();  // removed circle: centre 0
  // A shift would turn this 7 into -3, so an unchanged 7 shows that the circle was skipped.
  for (int i = 0; i < 6; ++i) XJCIRC.rec.set_dbl(circle_word::kExtents + 2 * i, 7.0);
  PSTCIR(n);
  CURINC(ierr, n);
  // A pen word other than the removed status keeps the curve in the shift: its 8 becomes 8 - 10 =
  // -2.
  XJCURV.rec.word(curve_word::kPen) = 65536;
  for (int i = 0; i < 6; ++i) XJCURV.rec.set_dbl(curve_word::kExtents + 2 * i, 8.0);
  PSTCUR(n);

  // Points 1 and 2 go from x = 10 and 20 to 0 and 10, which gives the x extents 10 and 0 below;
  // point 3, left at 30, does not count.
  double dx = 10.0, dy = 100.0, dz = 1.0;
  XJSHF(dx, dy, dz);

  double x, y, z;
  int32_t p = 1;
  pnt_get(p, x, y, z);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 0.0);
  pnt_get(three, x, y, z);
  EXPECT_EQ(x, 30.0);  // inactive: unchanged
  int32_t one = 1;
  GSTSTR(one);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion), 40.0);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents), 50.0);
  GSTCIR(one);
  EXPECT_EQ(XJCIRC.rec.dbl(circle_word::kExtents), 7.0);  // removed: unchanged
  GSTCUR(one);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents), -2.0);
  // The drawing extents are those of the moved active points, not shifted again.
  EXPECT_EQ(XJCONT.extents[0], 10.0);
  EXPECT_EQ(XJCONT.extents[1], 0.0);
  EXPECT_EQ(XJCONT.extents[2], 0.0);
  EXPECT_EQ(XJCONT.extents[3], 0.0);
}

}  // namespace

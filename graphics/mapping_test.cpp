#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/fakes/device_fakes.h"
#include "graphics/kernel.h"

namespace {

// A 2-D view of 800 x 600 pixels at one pixel per world unit, origin 0.
void plain_view() {
  XJMCDP.IVWID = 800;
  XJMCDP.IVHGT = 600;
  XJMCDP.PIXMM = 1.0;
  INITT2();
  XJGSCA.X0 = XJGSCA.Y0 = 0.0;
  XJMCDP.IPIVX = 400;
  XJMCDP.IPIVY = 300;
  XJCLPX.IXMAXP = 800;
  XJCLPX.IXMINP = 1;
  XJCLPX.IYMAXP = 600;
  XJCLPX.IYMINP = 1;
  XJCONT.extents[0] = -1.0e19;
  CLIDEF();
}

TEST(Mapping, StartMappingIsOneUnitPerMillimetreFromMinusTen) {
  XJMCDP.PIXMM = 0.25;
  INITT2();
  EXPECT_DOUBLE_EQ(XJGSCA.SX, 4.0);
  EXPECT_DOUBLE_EQ(XJGSCA.SY, 4.0);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, -10.0);
  EXPECT_DOUBLE_EQ(XJGSCA.Y0, -10.0);
  EXPECT_EQ(XJGROT.IROT, 0);
  EXPECT_EQ(XJVPMD.IVPLST, 1);
}

TEST(Mapping, RoundsHalvesAwayFromZero) {
  plain_view();
  struct Case {
    double x;
    int32_t ix;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.0, 0}};
  for (const Case& c : cases) {
    double x = c.x, y = c.x;
    int32_t ix = 0, iy = 0;
    ZCONXY(x, y, ix, iy);
    EXPECT_EQ(ix, c.ix) << c.x;
    EXPECT_EQ(iy, c.ix) << c.x;
  }
}

// Each coordinate of a point rounds alone, half away from zero, whatever the
// other is: near zero (a negative zero too), at halves, on each side of a
// billion and beyond two (clamped), and not a number (clamped low). The pen
// moves map their points by the same rounding.
TEST(Mapping, EachCoordinateRoundsAlone) {
  plain_view();
  const double nan = std::nan("");
  struct Case {
    double x, y;
    int32_t ix, iy;
  } cases[] = {
      {-0.0, 0.49, 0, 0},
      {0.5, -0.5, 1, -1},
      {-1.5, 7.25, -2, 7},
      {999999999.5, -999999999.5, 1000000000, -1000000000},
      {1.0e9 + 0.5, 3.5, 1000000001, 4},
      {-4.5, -1.0e9 - 0.5, -5, -1000000001},
      {2.5e9, -12.5, 2000000000, -13},
      {nan, 2.5, -2000000000, 3},
      {-2.5, nan, -3, -2000000000},
  };
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    int32_t ix = 0, iy = 0;
    ZCONXY(x, y, ix, iy);
    EXPECT_EQ(ix, c.ix) << c.x << ", " << c.y;
    EXPECT_EQ(iy, c.iy) << c.x << ", " << c.y;
  }
}

TEST(Mapping, FarPointsClampInsteadOfWrapping) {
  plain_view();
  double x = 1.0e12, y = -1.0e12;
  int32_t ix = 0, iy = 0;
  ZCONXY(x, y, ix, iy);
  EXPECT_EQ(ix, 2000000000);
  EXPECT_EQ(iy, -2000000000);
}

TEST(Mapping, RotatedRoundTripWithinHalfAPixel) {
  plain_view();
  XJMCDP.IVWID = 801;
  XJMCDP.IPIVX = 801 / 2;
  XJGROT.ROTANG = 0.7;
  XJGROT.ROTSIN = std::sin(0.7);
  XJGROT.ROTCOS = std::cos(0.7);
  XJGROT.IROT = 1;
  XJGSCA.SX = XJGSCA.SY = 3.0;
  for (double x : {-50.0, 0.0, 17.3, 333.3}) {
    double wx = x, wy = x * 0.5 + 7.0;
    int32_t ix = 0, iy = 0;
    ZCONXY(wx, wy, ix, iy);
    double bx = 0.0, by = 0.0;
    ZCNIXY(ix, iy, bx, by);
    EXPECT_LE(std::hypot(bx - wx, by - wy) * XJGSCA.SX, std::sqrt(0.5) + 1e-9) << x;
  }
  XJGROT = XjGrotBlock{};
}

TEST(Mapping, ScaleChangeRescalesOriginAndHistory) {
  XJMCDP.PIXMM = 0.5;
  INITT2();
  XJCMG2.NLEVEL = 2;
  XJCMG2.x0[1] = 3.0;
  XJCMG2.y0[1] = -4.0;
  double one = 1.0, two = 2.0, zero_scale = 0.0, inf = HUGE_VAL;
  int32_t keep = 0, rescale = 1;
  SETSCA(one, keep);
  EXPECT_DOUBLE_EQ(XJGSCA.SX, 2.0);
  SETSCA(two, rescale);
  EXPECT_DOUBLE_EQ(XJGSCA.SX, 1.0);
  EXPECT_DOUBLE_EQ(XJGSCA.SY, 1.0);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, -20.0);
  EXPECT_DOUBLE_EQ(XJGSCA.Y0, -20.0);
  EXPECT_DOUBLE_EQ(XJCMG2.x0[1], 6.0);
  EXPECT_DOUBLE_EQ(XJCMG2.y0[1], -8.0);
  SETSCA(zero_scale, rescale);
  SETSCA(inf, rescale);
  EXPECT_DOUBLE_EQ(XJGSCA.SX, 1.0);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, -20.0);
}

TEST(Mapping, ClipWindowAndOpenWindow) {
  plain_view();
  EXPECT_EQ(XJCLPX.ICLDEF, 1);
  EXPECT_DOUBLE_EQ(XJCLPX.XMAXP, 799.0);
  EXPECT_DOUBLE_EQ(XJCLPX.YMAXP, 599.0);
  EXPECT_DOUBLE_EQ(XJCLPX.WXMAX, 799.0);
  EXPECT_DOUBLE_EQ(XJCLPX.WYMIN, 0.0);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t mode = 0;
  OPWIN(x1, y1, x2, y2, mode);
  EXPECT_DOUBLE_EQ(x1, 0.0);
  EXPECT_DOUBLE_EQ(y1, 0.0);
  EXPECT_DOUBLE_EQ(x2, 800.0);
  EXPECT_DOUBLE_EQ(y2, 600.0);
  fake_device_world().calls.clear();
  mode = 1;
  x1 = 1, y1 = 2, x2 = 3, y2 = 4;
  OPWIN(x1, y1, x2, y2, mode);
  ASSERT_EQ(fake_device_world().calls.size(), 1u);
  // The zoom runs with the zoom-by-window switch set, which is off afterwards.
  EXPECT_EQ(fake_device_world().calls[0], "ZOOM_TO_RANGE 3.000000 1.000000 4.000000 2.000000 by window 1");
  EXPECT_EQ(XJMODX.zoom_by_window, 0);
}

TEST(Mapping, WindowTests) {
  plain_view();
  struct Case {
    double box[4];
    int32_t result;
  } cases[] = {
      {{-1.0e14, 0, 0, 0}, 1},        // no range
      {{10, 5, 10, 5}, -1},           // inside
      {{799, 0, 599, 0}, -1},         // the window itself
      {{900, 700, 10, 5}, 1},         // crossing the right edge
      {{-1, -20, 10, 5}, 0},          // left of it
      {{0, -20, 10, 5}, 1},           // touching the left edge
      {{10, 5, 700, 599}, 1},         // touching the top edge
  };
  for (const Case& c : cases) {
    double box[4] = {c.box[0], c.box[1], c.box[2], c.box[3]};
    int32_t result = 99;
    GCHECK(box, result);
    EXPECT_EQ(result, c.result) << c.box[0] << " " << c.box[1];
  }
  double x1 = 5, y1 = 5, x2 = 1000, y2 = 10;
  int32_t r = 0;
  GCHEC0(x1, y1, x2, y2, r);
  EXPECT_EQ(r, 1);
}

// The window's edges run through the centres of its edge pixels: a box or
// line less than half a pixel beyond an edge rounds onto the edge's pixels
// and is not outside; more than half a pixel beyond, it is. Half a pixel,
// not half a unit, at any scale, and in a turned window too.
TEST(Mapping, WindowTestsKeepWhatIsWithinHalfAPixelOfTheEdge) {
  struct Case {
    const char* what;
    double pixels_per_unit;
    int32_t turned;
    double box[4];  // x max, x min, y max, y min
    int32_t result;
  } const cases[] = {
      {"0.4 pixel left", 1, 0, {-0.4, -20, 10, 5}, 1},
      {"0.6 pixel left", 1, 0, {-0.6, -20, 10, 5}, 0},
      {"0.4 pixel right", 1, 0, {900, 799.4, 10, 5}, 1},
      {"0.6 pixel right", 1, 0, {900, 799.6, 10, 5}, 0},
      {"0.4 pixel below", 1, 0, {10, 5, -0.4, -20}, 1},
      {"0.6 pixel below", 1, 0, {10, 5, -0.6, -20}, 0},
      {"0.4 pixel above", 1, 0, {10, 5, 700, 599.4}, 1},
      {"0.6 pixel above", 1, 0, {10, 5, 700, 599.6}, 0},
      {"0.4 pixel left at 4 per unit", 4, 0, {-0.1, -20, 10, 5}, 1},
      {"0.8 pixel left at 4 per unit", 4, 0, {-0.2, -20, 10, 5}, 0},
      {"0.4 pixel above at 4 per unit", 4, 0, {10, 5, 200, 149.85}, 1},
      {"0.8 pixel above at 4 per unit", 4, 0, {10, 5, 200, 149.95}, 0},
      {"0.4 pixel left, turned", 1, 1, {-0.4, -20, 10, 5}, 1},
      {"0.6 pixel left, turned", 1, 1, {-0.6, -20, 10, 5}, 0},
      {"0.4 pixel right, turned", 1, 1, {900, 799.4, 10, 5}, 1},
      {"0.6 pixel right, turned", 1, 1, {900, 799.6, 10, 5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plain_view();
    XJGSCA.SX = XJGSCA.SY = c.pixels_per_unit;
    XJGROT.IROT = c.turned;
    XJGROT.ROTCOS = 1.0;
    XJGROT.ROTSIN = 0.0;
    CLIDE1();
    double box[4] = {c.box[0], c.box[1], c.box[2], c.box[3]};
    int32_t result = 99;
    GCHECK(box, result);
    EXPECT_EQ(result, c.result);
    if (c.turned == 0) {
      // The same box's diagonal as a line.
      double x1 = c.box[1], y1 = c.box[3], x2 = c.box[0], y2 = c.box[2];
      int32_t line = 99;
      GCHEC0(x1, y1, x2, y2, line);
      EXPECT_EQ(line, c.result);
    }
  }
  XJGROT = XjGrotBlock{};
  plain_view();
}

// The quick inside test of a box gives what GCHEC3 gives (inside is -1), for
// boxes inside, across and beyond each edge, on the edge, unset or with a
// corner that is no number, under a placement in the plan view, a turned
// window and no placement at all.
TEST(Mapping, TheQuickInsideTestOfABoxAgreesWithTheWindowTest) {
  plain_view();
  const XjM11Block kept = XJM11;
  // Half size, turned a quarter, moved to (400, 100).
  const double placement[16] = {0, -0.5, 0, 400, 0.5, 0, 0, 100, 0, 0, 0.5, 0, 0, 0, 0, 1};
  const double nan = std::nan("");
  const double boxes[][6] = {
      {100, 0, 100, 0, 0, 0},       {100, 0, 100, 0, 5, -5},   {100, 0, 900, 0, 0, 0},
      {100, 0, 100, -900, 0, 0},    {1700, 0, 100, 0, 0, 0},   {100, -100, 100, 0, 0, 0},
      {-100, -200, 100, 0, 0, 0},   {799, 0, 100, 0, 0, 0},    {1198, 0, 798, 0, 0, 0},
      {100, nan, 100, 0, 0, 0},     {nan, nan, nan, nan, 0, 0}, {-1e20, 1e20, -1e20, 1e20, 0, 0},
      {-2e13, -3e13, 100, 0, 0, 0},
  };
  struct View {
    const char* what;
    int32_t view_mode, irot;
  } const views[] = {{"placed in the plan view", -1, 0}, {"the plan view", 0, 0}, {"a turned window", -1, 1}};
  for (const View& v : views) {
    SCOPED_TRACE(v.what);
    std::copy(placement, placement + 16, XJM11.view_matrix);
    XJM11.view_mode = v.view_mode;
    XJGROT.IROT = v.irot;
    for (const auto& b : boxes) {
      double box[6], again[6];
      std::copy(b, b + 6, box);
      std::copy(b, b + 6, again);
      int32_t result = 99;
      GCHEC3(box, result);
      EXPECT_EQ(extents_inside_window(again), result < 0) << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
    }
  }
  XJGROT.IROT = 0;
  XJM11 = kept;
}

TEST(Mapping, PointInWindowCountsTheFarEdge) {
  plain_view();
  double x = 800, y = 10, neg = -1;
  EXPECT_EQ(PTINWN(x, y), 1);
  EXPECT_EQ(PTINWN(neg, y), 0);
  double y2 = 600;
  EXPECT_EQ(PTINWN(x, y2), 1);
}

TEST(Mapping, EyePlaneCut) {
  XJM11.view_mode = 1;
  XJM11.perspective = 1;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 10, y2 = 10, z2 = 0;
  int32_t result = 0;
  CLIP3D(x1, y1, z1, x2, y2, z2, result);
  EXPECT_EQ(result, 1);
  x1 = 10, y1 = 20, z1 = 1, x2 = 0, y2 = 0, z2 = -1;
  CLIP3D(x1, y1, z1, x2, y2, z2, result);
  EXPECT_EQ(result, 2);
  EXPECT_DOUBLE_EQ(x1, 5.0);
  EXPECT_DOUBLE_EQ(y1, 10.0);
  EXPECT_DOUBLE_EQ(z1, 0.0);
  x1 = 0, z1 = 1, z2 = 2;
  CLIP3D(x1, y1, z1, x2, y2, z2, result);
  EXPECT_EQ(result, 0);
  XJM11.perspective = 0;
  z1 = 1, z2 = 2;
  CLIP3D(x1, y1, z1, x2, y2, z2, result);
  EXPECT_EQ(result, 1);
  XJM11.view_mode = 0;
}

TEST(Mapping, BorderOfTheWheelZoomTest) {
  XJGWID.IWIDTH = 1000;
  XJGWID.IHEIGHT = 300;
  int32_t r = 0;
  int32_t x = 8, y = 5;
  CHECK_INOUT(x, y, r);
  EXPECT_EQ(r, 1);
  x = 7;
  CHECK_INOUT(x, y, r);
  EXPECT_EQ(r, 0);
  x = 8, y = 4;
  CHECK_INOUT(x, y, r);
  EXPECT_EQ(r, 0);
  x = 992, y = 295;
  CHECK_INOUT(x, y, r);
  EXPECT_EQ(r, 1);
}

}  // namespace

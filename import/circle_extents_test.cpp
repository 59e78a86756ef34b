#include "import/circle_extents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "database/entity_records.h"
#include "database/local_axes.h"
#include "database/local_frames.h"

namespace {

using Extents = std::array<double, 6>;  // xmax, xmin, ymax, ymin, zmax, zmin

Extents record_extents() {
  Extents e;
  for (int32_t i = 0; i < 6; ++i) e[i] = XJCIRC.rec.dbl(circle_word::kExtents + 2 * i);
  return e;
}

void expect_extents(const Extents& want, const char* what) {
  const Extents got = record_extents();
  for (int32_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << ", value " << i;
}

class CircleExtents : public ::testing::Test {
 protected:
  void SetUp() override {
    XJLOCA = XjLocaBlock{};
    XJCIRC.rec = CircleRecord{};
    // Left over from an earlier circle: the builders start afresh.
    const Extents stale = {500, -500, 500, -500, 9, -9};
    for (int32_t i = 0; i < 6; ++i) XJCIRC.rec.set_dbl(circle_word::kExtents + 2 * i, stale[i]);
  }
  void TearDown() override { XJLOCA = XjLocaBlock{}; }
};

TEST_F(CircleExtents, AFullCircleInItsPlaneAndTurned) {
  double x = 3, y = -2, r = 4;
  CIRCLE_EXTENTS(x, y, r);
  expect_extents({7, -1, 2, -6, 0, 0}, "flat");

  // In a frame at (10, 20, 5) turned a quarter about x: the circle stands
  // in the plane y = 20, and its square spans x and z.
  const double standing[16] = {1, 0, 0, 10, 0, 0, -1, 20, 0, 1, 0, 5, 0, 0, 0, 1};
  std::copy(standing, standing + 16, XJLOCA.circle_frame);
  XJLOCA.circle_in_use = 1;
  double cx = 0, cy = 0, one = 1;
  CIRCLE_EXTENTS(cx, cy, one);
  expect_extents({11, 9, 20, 20, 6, 4}, "standing");
  // Turned 45 degrees about z at (10, 20): the square's corners fall on the
  // axes, the root of two away.
  const double h = std::sqrt(0.5), d = std::sqrt(2.0);
  const double turned[16] = {h, -h, 0, 10, h, h, 0, 20, 0, 0, 1, 0, 0, 0, 0, 1};
  std::copy(turned, turned + 16, XJLOCA.circle_frame);
  CIRCLE_EXTENTS(cx, cy, one);
  expect_extents({10 + d, 10 - d, 20 + d, 20 - d, 0, 0}, "turned");
}

// An arc takes its end points and the axis points it passes going
// counter-clockwise from start to end.
TEST_F(CircleExtents, AnArcTakesTheAxisPointsItPasses) {
  struct Case {
    const char* what;
    double start_deg, end_deg;
    Extents want;  // about the origin, radius 10
  };
  const double c30 = 10 * std::cos(M_PI / 6), s30 = 5;
  for (const Case& c : {
           Case{"within the first quadrant", 30, 60, {c30, s30, c30, s30, 0, 0}},
           Case{"first to second: over the top", 30, 150, {c30, -c30, 10, s30, 0, 0}},
           Case{"first to fourth: three axes", 30, -30, {c30, -10, 10, -10, 0, 0}},
           Case{"second to first: three axes", 150, 30, {10, -10, s30, -10, 0, 0}},
           Case{"third to fourth: the bottom", 210, 330, {c30, -c30, -s30, -10, 0, 0}},
           Case{"fourth to first: the right", -30, 30, {10, c30, s30, -s30, 0, 0}},
           Case{"first quadrant, back past the start: all four", 60, 30, {10, -10, 10, -10, 0, 0}},
           Case{"third quadrant, ahead", 200, 250, {10 * std::cos(250 * M_PI / 180), 10 * std::cos(200 * M_PI / 180),
                                                  10 * std::sin(200 * M_PI / 180), 10 * std::sin(250 * M_PI / 180), 0, 0}},
           Case{"third quadrant, all the way round", 250, 200, {10, -10, 10, -10, 0, 0}},
           // On the axes: the positive x axis begins quadrant 1, the negative
           // x axis quadrant 2.
           Case{"from the positive x axis within the first quadrant", 0, 60, {10, 5, c30, 0, 0, 0}},
           Case{"from the positive x axis round to the fourth", 0, -30, {10, -10, 10, -10, 0, 0}},
           Case{"from the negative x axis into the third", 180, 210, {-c30, -10, 0, -s30, 0, 0}},
           Case{"from the negative x axis round to the second", 180, 150, {10, -10, 10, -10, 0, 0}},
       }) {
    SetUp();
    double cx = 0, cy = 0, r = 10;
    // Points on an axis lie exactly on it.
    const auto on = [r](double v) { return std::fabs(v) < 1e-9 * r ? 0.0 : v; };
    double sx = on(r * std::cos(c.start_deg * M_PI / 180)), sy = on(r * std::sin(c.start_deg * M_PI / 180));
    double ex = on(r * std::cos(c.end_deg * M_PI / 180)), ey = on(r * std::sin(c.end_deg * M_PI / 180));
    ARC_EXTENTS(cx, cy, sx, sy, ex, ey, r);
    expect_extents(c.want, c.what);
  }
}

TEST_F(CircleExtents, EllipsePointsWidenWhatIsThere) {
  double x = 3, y = 1, r = 1;
  CIRCLE_EXTENTS(x, y, r);
  double px = 10, py = -5;
  STO_ELIPS_PT_TO_EXT(px, py);
  expect_extents({10, 2, 2, -5, 0, 0}, "widened");
  double axis_x = 0, axis_y = 0, radius = 20;
  int32_t mask = 2 | 8;
  INCLUDE_AXES_IN_RANGE(axis_x, axis_y, radius, mask);
  expect_extents({20, -20, 2, -5, 0, 0}, "left and right axis points");
}

}  // namespace

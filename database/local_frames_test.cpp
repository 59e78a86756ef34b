#include "database/local_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "database/entity_records.h"
#include "geometry/matrices.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "runtime/int_stacks.h"

namespace {

constexpr double kTol = 1e-12;

class LocalFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    istacks_init();
    XJM11 = XjM11Block{};
    XJM33 = XjM33Block{};
    IROTL0();
  }
  void TearDown() override {
    XJM11 = XjM11Block{};
    IROTL0();
    istacks_free();
  }
  // A 3-D view, oblique mode or local axes in force.
  static void three_d_on() { XJM11.has_3d_points = 1; }
};

struct Point {
  double x, y, z;
};

// Equal, or both not a number (a frame with an infinite shift has some).
bool same_value(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void expect_point(const Point& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, kTol);
  EXPECT_NEAR(p.y, y, kTol);
  EXPECT_NEAR(p.z, z, kTol);
}

bool near_identity(const double* m) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(m[i] - (i % 5 == 0 ? 1.0 : 0.0)) > kTol) return false;
  }
  return true;
}

TEST_F(LocalFrames, AllZeroAnglesAndOriginLeaveTheFrameOutOfUse) {
  double inverse[16], frame[16];
  for (int i = 0; i < 16; ++i) inverse[i] = frame[i] = i + 0.25;
  int32_t in_use = 1;
  double z = 0.0;
  TRANLA_FROM_ANGS(z, z, z, z, z, z, inverse, frame, in_use);
  EXPECT_EQ(in_use, 0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(inverse[i], i + 0.25);
    EXPECT_EQ(frame[i], i + 0.25);
  }
  Point p{3, 4, 5};
  CIRLOC(p.x, p.y, p.z);
  expect_point(p, 3, 4, 5);
}

TEST_F(LocalFrames, FrameFromAnglesRoundTrips) {
  double ox = 1, oy = 2, oz = 3, a = 30, b = 20, c = 10;
  TRANLA_FROM_ANGS(ox, oy, oz, a, b, c, XJLOCA.circle_inverse, XJLOCA.circle_frame,
                   XJLOCA.circle_in_use);
  EXPECT_EQ(XJLOCA.circle_in_use, 1);
  Point origin{0, 0, 0};
  CIRGLO(origin.x, origin.y, origin.z);
  expect_point(origin, 1, 2, 3);
  double product[16];
  MATMU4(product, XJLOCA.circle_frame, XJLOCA.circle_inverse);
  EXPECT_TRUE(near_identity(product));
  for (Point p : {Point{0, 0, 0}, Point{5, -7, 2.5}, Point{-1e4, 3e3, 17}}) {
    Point q = p;
    CIRLOC(q.x, q.y, q.z);
    CIRGLO(q.x, q.y, q.z);
    EXPECT_NEAR(q.x, p.x, 1e-9);
    EXPECT_NEAR(q.y, p.y, 1e-9);
    EXPECT_NEAR(q.z, p.z, 1e-9);
  }
  // A frame that only moves the origin.
  double zero = 0, h = 5;
  TRANLA_FROM_ANGS(zero, zero, h, zero, zero, zero, XJLOCA.plane_inverse, XJLOCA.plane_frame,
                   XJLOCA.plane_in_use);
  Point p{1, 2, 7};
  PLALOC(p.x, p.y, p.z);
  expect_point(p, 1, 2, 2);
}

TEST_F(LocalFrames, EachKindConvertsOnlyWithItsOwnFrame) {
  double ox = 10, oy = 0, oz = 0, a = 90, zero = 0;
  TRANLA_FROM_ANGS(ox, oy, oz, a, zero, zero, XJLOCA.symbol_inverse, XJLOCA.symbol_frame,
                   XJLOCA.symbol_in_use);
  Point p{11, 0, 0};
  Point q = p;
  CIRLOC(q.x, q.y, q.z);
  PLALOC(q.x, q.y, q.z);
  CUVLOC(q.x, q.y, q.z);
  expect_point(q, 11, 0, 0);
  SYMLOC(q.x, q.y, q.z);
  expect_point(q, 0, -1, 0);  // turned a quarter back about z
  SYMGLO(q.x, q.y, q.z);
  expect_point(q, 11, 0, 0);
  CUVGLO(q.x, q.y, q.z);
  PLAGLO(q.x, q.y, q.z);
  CIRGLO(q.x, q.y, q.z);
  expect_point(q, 11, 0, 0);
}

TEST_F(LocalFrames, ThreePointsWithoutThreeDModeOnlyClearTheFlag) {
  double inverse[16], frame[16];
  for (int i = 0; i < 16; ++i) inverse[i] = frame[i] = -i;
  int32_t in_use = 1, mode = 1;
  Point p0{1, 1, 1}, p1{1, 3, 1}, p2{1, 1, 4};
  TRANLA_FROM_PTS(mode, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, inverse, frame, in_use);
  EXPECT_EQ(in_use, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(frame[i], -i);
  expect_point(p1, 1, 3, 1);
}

struct PlaneCase {
  Point p0, p1, p2;
  int32_t in_use;
  Point x_axis, y_axis, z_axis;  // images of the local axes (directions)
  Point local_p2;                // p2 in the frame (mode 1)
};

TEST_F(LocalFrames, FrameFromThreePoints) {
  const PlaneCase cases[] = {
      // The xy plane counter-clockwise: the world axes.
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
      // Clockwise in the xy plane: the normal still points to +z, p2 lands below local x.
      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      // The plane x = 1: the normal is +x (its z and y are 0).
      {{1, 1, 1}, {1, 3, 1}, {1, 1, 4}, 1, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 3, 0}},
      // A tilted plane.
      {{0, 0, 0}, {0, 0, 2}, {1, 1, 0}, 1, {0, 0, 1}, {std::sqrt(0.5), std::sqrt(0.5), 0},
       {-std::sqrt(0.5), std::sqrt(0.5), 0}, {0, std::sqrt(2.0), 0}},
  };
  three_d_on();
  for (const PlaneCase& c : cases) {
    int32_t in_use = 0, mode = 1;
    Point p0 = c.p0, p1 = c.p1, p2 = c.p2;
    double inverse[16], frame[16];
    TRANLA_FROM_PTS(mode, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, inverse, frame,
                    in_use);
    ASSERT_EQ(in_use, c.in_use);
    // Columns of the rotation are the images of the local axes; the shift is p0.
    expect_point({frame[0], frame[4], frame[8]}, c.x_axis.x, c.x_axis.y, c.x_axis.z);
    expect_point({frame[1], frame[5], frame[9]}, c.y_axis.x, c.y_axis.y, c.y_axis.z);
    expect_point({frame[2], frame[6], frame[10]}, c.z_axis.x, c.z_axis.y, c.z_axis.z);
    expect_point({frame[3], frame[7], frame[11]}, c.p0.x, c.p0.y, c.p0.z);
    double product[16];
    MATMU4(product, frame, inverse);
    EXPECT_TRUE(near_identity(product));
    // mode 1: the points in the new frame, p1 on local x, p2 at z = 0.
    expect_point(p0, 0, 0, 0);
    double d1 = std::sqrt((c.p1.x - c.p0.x) * (c.p1.x - c.p0.x) + (c.p1.y - c.p0.y) * (c.p1.y - c.p0.y) +
                          (c.p1.z - c.p0.z) * (c.p1.z - c.p0.z));
    expect_point(p1, d1, 0, 0);
    expect_point(p2, c.local_p2.x, c.local_p2.y, c.local_p2.z);
  }
}

TEST_F(LocalFrames, CollinearPointsGiveTheIdentityOutOfUse) {
  three_d_on();
  const Point triples[][3] = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                              {{0, 0, 0}, {1, 0, 0}, {-3, 0, 0}},
                              {{1, 1, 1}, {1, 1, 1}, {2, 3, 4}}};
  for (const auto& t : triples) {
    double inverse[16], frame[16];
    for (int i = 0; i < 16; ++i) inverse[i] = frame[i] = 9;
    int32_t in_use = 1, mode = 1;
    Point p0 = t[0], p1 = t[1], p2 = t[2];
    TRANLA_FROM_PTS(mode, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, inverse, frame, in_use);
    EXPECT_EQ(in_use, 0);
    EXPECT_TRUE(near_identity(inverse));
    EXPECT_TRUE(near_identity(frame));
    expect_point(p2, t[2].x, t[2].y, t[2].z);  // not converted
  }
}

TEST_F(LocalFrames, ColtraSetsTheCircleOrThePlaneFrame) {
  three_d_on();
  int32_t spare = 0, circle = 0, plane = -2;
  Point p0{1, 1, 1}, p1{1, 3, 1}, p2{1, 1, 4};
  COLTRA(plane, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, spare);
  EXPECT_EQ(XJLOCA.plane_in_use, 1);
  EXPECT_EQ(XJLOCA.circle_in_use, 0);
  EXPECT_EQ(XJCIR2.three_point, 0);
  expect_point(p1, 1, 3, 1);  // the plane frame leaves the points alone

  COLTRA(circle, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, spare);
  EXPECT_EQ(XJLOCA.circle_in_use, 1);
  EXPECT_EQ(XJCIR2.three_point, 1);
  expect_point(p1, 2, 0, 0);
  expect_point(p2, 0, 3, 0);

  // Collinear points change nothing at all.
  IROTL0();
  Point q0{0, 0, 0}, q1{1, 1, 1}, q2{2, 2, 2};
  COLTRA(circle, q0.x, q0.y, q0.z, q1.x, q1.y, q1.z, q2.x, q2.y, q2.z, spare);
  EXPECT_EQ(XJLOCA.circle_in_use, 0);
  EXPECT_EQ(XJCIR2.three_point, 0);
  expect_point(q2, 2, 2, 2);
}

TEST_F(LocalFrames, CurveFrameThroughTheKeptPoint) {
  three_d_on();
  XJCURV.rec.set_dbl(curve_word::kFrame, 0.0);
  XJCURV.rec.set_dbl(curve_word::kFrame + 2, 0.0);
  XJCURV.rec.set_dbl(curve_word::kFrame + 4, 3.0);
  Point p{2, 0, 0};
  VTCUV1(p.x, p.y, p.z);
  EXPECT_EQ(XJLOCA.curve_in_use, 1);
  expect_point(p, 2, 0, 0);  // not converted
  Point q{2, 0, 0};
  CUVLOC(q.x, q.y, q.z);
  expect_point(q, 0, 0, 0);
  Point origin{0, 0, 0};
  CUVLOC(origin.x, origin.y, origin.z);
  expect_point(origin, 2, 0, 0);  // the origin lies on local x
  Point kept{0, 0, 3};
  CUVLOC(kept.x, kept.y, kept.z);
  EXPECT_NEAR(kept.z, 0.0, kTol);  // the kept point lies in the frame's plane
}

TEST_F(LocalFrames, SymbolFlagSavesPairAndRestoreExactly) {
  int32_t before = int_stacks.idx_ipush;
  int32_t save = 1, restore = -1;
  XJLOCA.symbol_in_use = 0;
  IROTLS_SET(save);
  EXPECT_EQ(XJLOCA.symbol_in_use, 0);
  XJLOCA.symbol_in_use = 1;  // an inner symbol sets its frame
  IROTLS_SET(save);
  EXPECT_EQ(XJLOCA.symbol_in_use, 0);
  IROTLS_SET(restore);
  EXPECT_EQ(XJLOCA.symbol_in_use, 1);
  IROTLS_SET(restore);
  EXPECT_EQ(XJLOCA.symbol_in_use, 0);
  EXPECT_EQ(int_stacks.idx_ipush, before);
  // The matrices are not part of the save.
  double a = 45, zero = 0;
  TRANLA_FROM_ANGS(zero, zero, zero, a, zero, zero, XJLOCA.symbol_inverse, XJLOCA.symbol_frame,
                   XJLOCA.symbol_in_use);
  double kept[16];
  std::memcpy(kept, XJLOCA.symbol_frame, sizeof kept);
  IROTLS_SET(save);
  IROTLS_SET(restore);
  EXPECT_EQ(XJLOCA.symbol_in_use, 1);
  EXPECT_EQ(std::memcmp(kept, XJLOCA.symbol_frame, sizeof kept), 0);
}

TEST_F(LocalFrames, PointOntoTheCirclePlaneAlongTheLineOfSight) {
  // Plan view: straight down.
  Point p{3, 4, 7};
  double h = 2;
  CIRLOZ(p.x, p.y, p.z, h);
  expect_point(p, 3, 4, 2);
  // Looking down at 45 degrees from -y.
  const double s = std::sqrt(0.5);
  XJM11.view_dir[0] = 0, XJM11.view_dir[1] = -s, XJM11.view_dir[2] = s;
  Point q{0, 0, 0};
  CIRLOZ(q.x, q.y, q.z, h);
  expect_point(q, 0, -2, 2);
  // The same in a circle frame lifted to z = 5: local coordinates come back.
  double zero = 0, five = 5;
  TRANLA_FROM_ANGS(zero, zero, five, zero, zero, zero, XJLOCA.circle_inverse, XJLOCA.circle_frame,
                   XJLOCA.circle_in_use);
  Point r{1, 1, 5};
  double one = 1;
  CIRLOZ(r.x, r.y, r.z, one);
  expect_point(r, 1, 0, 1);
  // A line of sight inside the plane: only z is set.
  IROTL0();
  XJM11.view_dir[0] = 1, XJM11.view_dir[1] = 0, XJM11.view_dir[2] = 0;
  Point t{1, 2, 3};
  CIRLOZ(t.x, t.y, t.z, h);
  expect_point(t, 1, 2, 2);
}

// The symbol frame of a text: the frame TRANLA_FROM_ANGS makes (a shift alone
// taking VTRAN0's values without its products), with the inverse that SYMLOC
// makes when it is due the same bits as the one made at once, after the
// symbol switch was pushed and popped or the frames reset in between.
TEST_F(LocalFrames, SymbolFramesKeepTheirInverseDueUntilAPointMapsBack) {
  const double inf = HUGE_VAL;
  const double frames[][6] = {
      {3.25, -7.5, 0, 0, 0, 0},          {-0.0, 1e-300, -4e12, 0, 0, 0},  {123456.789, -0.001, 2, 0, 0, 0},
      {5e-5, 7e4, -0.0, 0, 0, 0},        {-2.5e8, 0, 0, 0, 0, 0},         {inf, 1, 0, 0, 0, 0},
      {10, 20, 0, 0, 0, 33.5},           {-1.5, 2.5, 3.5, 12, -40, 7},    {0, 0, 0, 0, 0, 90},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(testing::Message() << f[0] << " " << f[1] << " " << f[2] << " / " << f[3] << " " << f[4] << " "
                                    << f[5]);
    double v[6];
    std::copy(f, f + 6, v);
    // What VTRAN0 and MATINV make of it.
    double one = 1.0, frame[16], inverse[16];
    VTRAN0(one, one, one, v[0], v[1], v[2], v[3], v[4], v[5], frame);
    std::memcpy(inverse, frame, sizeof frame);
    int32_t order = 4, error = 0;
    MATINV(order, inverse, order, error);
    for (int32_t round = 0; round < 3; ++round) {
      IROTL0();
      symbol_frame_from_angles(v[0], v[1], v[2], v[3], v[4], v[5]);
      ASSERT_EQ(XJLOCA.symbol_in_use, 1);
      for (int32_t i = 0; i < 16; ++i) EXPECT_TRUE(same_value(XJLOCA.symbol_frame[i], frame[i])) << i;
      if (round == 1) {
        // Switched off and back on around other drawing.
        int32_t push = 0, pop = -1;
        IROTLS_SET(push);
        Point q{1, 2, 3};
        SYMLOC(q.x, q.y, q.z);
        expect_point(q, 1, 2, 3);
        IROTLS_SET(pop);
      }
      Point p{7.25, -3.5, 0.5};
      Point expected = p;
      DOTV4M(inverse, expected.x, expected.y, expected.z);
      SYMLOC(p.x, p.y, p.z);
      EXPECT_TRUE(same_value(p.x, expected.x) && same_value(p.y, expected.y) && same_value(p.z, expected.z));
      for (int32_t i = 0; i < 16; ++i) EXPECT_TRUE(same_value(XJLOCA.symbol_inverse[i], inverse[i])) << i;
      // TRANLA_FROM_ANGS makes both at once, with the same values.
      double eager_frame[16], eager_inverse[16];
      int32_t in_use = 0;
      TRANLA_FROM_ANGS(v[0], v[1], v[2], v[3], v[4], v[5], eager_inverse, eager_frame, in_use);
      for (int32_t i = 0; i < 16; ++i) {
        EXPECT_TRUE(same_value(eager_frame[i], frame[i])) << i;
        EXPECT_TRUE(same_value(eager_inverse[i], inverse[i])) << i;
      }
    }
  }
  // A reset in between leaves the unit frame, nothing due.
  double x = 4, y = 5, z = 0, zero = 0;
  symbol_frame_from_angles(x, y, z, zero, zero, zero);
  IROTL0();
  int32_t on = 1;
  XJLOCA.symbol_in_use = on;
  Point p{1, 1, 1};
  SYMLOC(p.x, p.y, p.z);
  expect_point(p, 1, 1, 1);
  EXPECT_EQ(XJLOCA.symbol_inverse_due, 0);
}

}  // namespace

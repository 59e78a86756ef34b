#include "geometry/plane_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "geometry/shared_constants.h"

namespace {

TEST(PlaneGeometry, Distances) {
  double x1 = 0, y1 = 0, x2 = 3, y2 = 4;
  EXPECT_EQ(PTDIS(x1, y1, x2, y2), 5.0);
  // Axis-parallel pairs are exact: no square root.
  x1 = 1, y1 = 2, x2 = 1, y2 = 7;
  EXPECT_EQ(PTDIS(x1, y1, x2, y2), 5.0);
  x1 = 0.1, y1 = -3, x2 = -0.2, y2 = -3;
  EXPECT_EQ(PTDIS(x1, y1, x2, y2), std::fabs(-0.2 - 0.1));

  double z1 = 1, z2 = 13;
  x1 = 1, y1 = 2, x2 = 4, y2 = 6;
  EXPECT_EQ(PTDIS3(x1, y1, z1, x2, y2, z2), 13.0);
}

TEST(PlaneGeometry, DistanceAndDirection) {
  struct Case {
    double x2, y2, d, t;
  } cases[] = {
      {-1, 0, 1, kPi}, {0, -1, 1, -kPi / 2}, {0, 0, 0, 0}, {1, 1, std::sqrt(2.0), kPi / 4},
      {-1, -0.0, 1, kPi},  // negative zero dy keeps the angle positive
  };
  for (Case c : cases) {
    double x1 = 0, y1 = 0, d = -1, t = -1;
    DISANG(x1, y1, c.x2, c.y2, d, t);
    EXPECT_DOUBLE_EQ(d, c.d) << c.x2 << "," << c.y2;
    EXPECT_DOUBLE_EQ(t, c.t) << c.x2 << "," << c.y2;
  }
}

TEST(PlaneGeometry, SnappedSineCosine) {
  struct Case {
    double t, s, c;
    int32_t k;
  } cases[] = {
      {kPi, 0, -1, 0},       {kPi / 2, 1, 0, 0},     {2 * kPi, 0, 1, 1},
      {0.00005, 0, 1, 1},    {-kPi / 2, -1, 0, 0},   {0.0002, std::sin(0.0002), std::cos(0.0002), 0},
  };
  for (Case c : cases) {
    double s, cs;
    int32_t k;
    Q_SINCOS(c.t, s, cs, k);
    EXPECT_EQ(s, c.s) << c.t;
    EXPECT_EQ(cs, c.c) << c.t;
    EXPECT_EQ(k, c.k) << c.t;
  }
}

// The snapped sine and cosine of sin() and cos() of the angle, as they
// were always worked out.
void reference_snapped_sine_cosine(double t, double& s, double& c, int32_t& k) {
  double sn = std::sin(t), cs = std::cos(t);
  if (std::fabs(sn) < double(1e-4f)) {
    sn = 0.0;
    cs = sign_of(cs);
  } else if (std::fabs(cs) < double(1e-4f)) {
    cs = 0.0;
    sn = sign_of(sn);
  }
  s = sn;
  c = cs;
  k = cs == 1.0 ? 1 : 0;
}

// Q_SINCOS gives the bits of the snapped sin() and cos() whatever it was
// asked before: angles below the snap (of either sign, the smallest and
// those next to the snap), angles asked again at once, after up to four
// others (kept) and after more (dropped), and angles one bit apart.
TEST(PlaneGeometry, SnappedSineCosineAreTheSameWhateverWasAskedBefore) {
  const double snap = double(1e-4f);
  const std::vector<double> angles = {
      0.0, -0.0, 5e-324, -5e-324, 1e-300, std::nextafter(snap, 0.0), -std::nextafter(snap, 0.0), snap, -snap,
      std::nextafter(snap, 1.0), kPi / 6, std::nextafter(kPi / 6, 1.0), kPi / 2, -kPi / 2, kPi, 2 * kPi,
      std::nextafter(kPi / 2, 0.0), 3 * kPi / 2 + 5e-5, 1.0, -2.5, 1e6, std::nan(""),
  };
  // Each angle in turn, each twice running, with 2, 4 and 6 others between.
  std::vector<size_t> order;
  for (size_t i = 0; i < angles.size(); ++i) order.insert(order.end(), {i, i});
  for (size_t gap : {2u, 4u, 6u})
    for (size_t i = 0; i + gap < angles.size(); ++i)
      for (size_t j = i; j <= i + gap; ++j) order.push_back(j == i + gap ? i : j);
  for (size_t i : order) {
    double t = angles[i], s = 9, c = 9, ws = 7, wc = 7;
    int32_t k = 9, wk = 7;
    Q_SINCOS(t, s, c, k);
    reference_snapped_sine_cosine(angles[i], ws, wc, wk);
    EXPECT_EQ(std::bit_cast<uint64_t>(s), std::bit_cast<uint64_t>(ws)) << "angle " << angles[i];
    EXPECT_EQ(std::bit_cast<uint64_t>(c), std::bit_cast<uint64_t>(wc)) << "angle " << angles[i];
    EXPECT_EQ(k, wk) << "angle " << angles[i];
    EXPECT_EQ(std::bit_cast<uint64_t>(t), std::bit_cast<uint64_t>(angles[i])) << "the angle is left as it was";
  }
}

// The sweep from a start whose direction is known is PROANG's to the last
// bit, for ends all round starts all round (on the axes, just either side of
// the negative x axis, coincident with the centre), about centres near and
// far from the origin.
TEST(PlaneGeometry, SweptFromADirectionIsTheSweptAngle) {
  std::vector<std::array<double, 2>> points = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {-1, 1e-300}, {-1, -1e-300},
                                               {-1, -0.0}, {0, 0}, {3.7, -2.2}, {-0.3, 5.1}};
  for (int32_t i = 0; i < 40; ++i) points.push_back({std::cos(0.37 * i) * (1 + i), std::sin(0.37 * i) * (1 + i)});
  for (const std::array<double, 2>& centre : {std::array<double, 2>{0, 0}, {12.5, -7.25}, {1e7 + 0.1, 3e6}}) {
    for (const std::array<double, 2>& a : points) {
      for (const std::array<double, 2>& b : points) {
        double x1 = centre[0] + a[0], y1 = centre[1] + a[1], x2 = centre[0] + b[0], y2 = centre[1] + b[1];
        double cx = centre[0], cy = centre[1], t = 0, r1 = 0, t1 = 0;
        if (x1 == x2 && y1 == y2) continue;  // PROANG's zero, left to the caller
        PROANG(x1, y1, x2, y2, cx, cy, t);
        DISANG(cx, cy, x1, y1, r1, t1);
        EXPECT_EQ(std::bit_cast<uint64_t>(swept_from_direction(t1, x2, y2, cx, cy)), std::bit_cast<uint64_t>(t))
            << "(" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
      }
    }
  }
}

TEST(PlaneGeometry, LineThroughTwoPoints) {
  struct Case {
    double x1, y1, x2, y2, a, b, c;
  } cases[] = {
      {0, 0, 10, 0.000001, 0, -1, 0},  // nearly horizontal becomes horizontal
      {3, 4, 3, 4, 0, 1, -4},          // coincident: horizontal through point 1
      {0, 0, 2, 2, 1, -1, 0},
      {1, 0, 1, 5, 1, 0, -1},  // vertical, direction (-b, a) = (0, 1) points up
      {0, 0, 4, -2, -0.5, -1, 0},
  };
  for (Case c : cases) {
    double a, b, cc;
    PROLIN(c.x1, c.y1, c.x2, c.y2, a, b, cc);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(cc, c.c) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(PlaneGeometry, PerpendicularsAndSignedDistance) {
  // Line from (0,0) to (4,0): normal (0,-1) points to the right of the direction.
  double x1 = 0, y1 = 0, x2 = 4, y2 = 0, a, b, c;
  PROLIN(x1, y1, x2, y2, a, b, c);
  double px = 2, py = -3, d;
  NORDIS(a, b, c, px, py, d);
  EXPECT_EQ(d, 3.0);
  py = 3;
  NORDIS(a, b, c, px, py, d);
  EXPECT_EQ(d, -3.0);

  double a2, b2, c2;
  NORLIN(a, b, px, py, a2, b2, c2);
  EXPECT_EQ(a2, 1.0);
  EXPECT_EQ(b2, 0.0);
  EXPECT_EQ(c2, -2.0);  // the vertical line x = 2

  // Distance along the line's direction (-b, a).
  double dist = 5, x, y;
  SETDIS(a, b, dist, px, py, x, y);
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(y, 3.0);
  double zero = 0;
  SETDIS(zero, zero, dist, px, py, x, y);  // degenerate line: moves along (0, 1)
  EXPECT_EQ(x, 2.0);
  EXPECT_EQ(y, 8.0);
  double na = -2, nb = 0;
  SETDIS(na, nb, dist, px, py, x, y);
  EXPECT_EQ(y, -2.0);
  double ma = 3, mb = 4;
  SETDIS(ma, mb, dist, zero, zero, x, y);
  EXPECT_DOUBLE_EQ(x, -4.0);
  EXPECT_DOUBLE_EQ(y, 3.0);
}

TEST(PlaneGeometry, SweptAngleAboutCentre) {
  struct Case {
    double x1, y1, x2, y2, t;
  } cases[] = {
      {1, 0, 0, 1, kPi / 2},
      {0, 1, 1, 0, 3 * kPi / 2},
      {1, 0, 1, 0, 0},
      {-1, 1e-3, -1, -1e-3, 2 * std::atan(1e-3)},  // across the negative x axis
      {-1, -1e-3, -1, 1e-3, 2 * kPi - 2 * std::atan(1e-3)},
      {0, -1, 0, 1, kPi},
  };
  for (Case c : cases) {
    double cx = 0, cy = 0, t = -1;
    PROANG(c.x1, c.y1, c.x2, c.y2, cx, cy, t);
    EXPECT_NEAR(t, c.t, 1e-12);
    EXPECT_GE(t, 0.0);
    EXPECT_LE(t, 2 * kPi);
  }
}

TEST(PlaneGeometry, LineIntersection) {
  double a1 = 1, b1 = 0, c1 = -1, a2 = -1, b2 = 1, c2 = 0, x = 99, y = 99;
  int32_t k = -1;
  INTSEC(a1, b1, c1, a2, b2, c2, x, y, k);
  EXPECT_EQ(k, 0);
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(y, 1.0);

  // Two lines 0.5 degrees apart: no intersection, outputs untouched.
  double t05 = 0.5, r = RADIAN(t05);
  double la = 0, lb = 1, lc = 0, ma = -std::sin(r), mb = std::cos(r), mc = 3;
  x = 99, y = 98;
  INTSEC(la, lb, lc, ma, mb, mc, x, y, k);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(x, 99.0);
  EXPECT_EQ(y, 98.0);

  double t;
  ANG2LN(la, lb, ma, mb, t);
  EXPECT_NEAR(t, 0.5, 1e-9);
  ANG2LN(a1, b1, la, lb, t);
  EXPECT_EQ(t, 90.0);
}

TEST(PlaneGeometry, CircleThroughThreePoints) {
  double x1 = 0, y1 = 0, x2 = 2, y2 = 0, x3 = 0, y3 = 2, xc = 0, yc = 0;
  int32_t k = -1;
  PROCEN(x1, y1, x2, y2, x3, y3, xc, yc, k);
  EXPECT_EQ(k, 0);
  EXPECT_DOUBLE_EQ(xc, 1.0);
  EXPECT_DOUBLE_EQ(yc, 1.0);

  // Nearly collinear points have no usable centre: reported, with a finite
  // stand-in value (the midpoint of points 1 and 3).
  x2 = 5, y2 = 0.01, x3 = 10, y3 = 0;
  xc = std::nan(""), yc = std::nan("");
  PROCEN(x1, y1, x2, y2, x3, y3, xc, yc, k);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(xc, 5.0);
  EXPECT_EQ(yc, 0.0);
  y2 = 0;
  PROCEN(x1, y1, x2, y2, x3, y3, xc, yc, k);
  EXPECT_EQ(k, 1);
}

TEST(PlaneGeometry, RotationAboutCentre) {
  double px = 3, py = 1, cx = 1, cy = 1, t = kPi / 2, x, y;
  ARCPNT(px, py, cx, cy, t, x, y);
  EXPECT_NEAR(x, 1.0, 1e-15);
  EXPECT_NEAR(y, 3.0, 1e-15);
  ARCPNT(cx, cy, cx, cy, t, x, y);  // a point on the centre stays there
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 1.0);
}

TEST(PlaneGeometry, DegreesAndRadians) {
  double deg = 180;
  double rad = RADIAN(deg);
  EXPECT_EQ(rad, 3.1415926535897403);
  EXPECT_NEAR(DEGREE(rad), 180.0, 1e-12);
  double pi = kPi;
  EXPECT_NEAR(DEGREE(pi), 180.000000000003, 1e-11);
  EXPECT_GT(DEGREE(pi), 180.0);
}

TEST(PlaneGeometry, DirectionWithAxisSnapping) {
  struct Case {
    double x2, y2, s, c, d;
  } cases[] = {
      {3, 4, 0.8, 0.6, 5},
      {-2, 0.0000005, 0, -1, 2},
      {0, 0, 0, 1, 0},
      {0.0000005, -3, -1, 0, 3},
  };
  for (Case c : cases) {
    double x1 = 0, y1 = 0, s, cs, d;
    ANGLE(x1, y1, c.x2, c.y2, s, cs, d);
    EXPECT_DOUBLE_EQ(s, c.s);
    EXPECT_DOUBLE_EQ(cs, c.c);
    EXPECT_DOUBLE_EQ(d, c.d);
  }
}

TEST(PlaneGeometry, EllipseParametricAngle) {
  double x1 = 1, y1 = 0, x2 = 1, y2 = 1, cx = 0, cy = 0, e, r = 0.5;
  EANGLE(x1, y1, x2, y2, cx, cy, e, r);
  EXPECT_NEAR(e, std::atan(2.0), 1e-12);
  EXPECT_NEAR(e, 1.1071487, 1e-7);
  r = 1;
  EANGLE(x1, y1, x2, y2, cx, cy, e, r);
  EXPECT_NEAR(e, kPi / 4, 1e-15);

  // Quadrants beyond the first, and exactly a quarter turn.
  struct Case {
    double x2, y2, e;
  } cases[] = {
      {-1, 1, kPi - std::atan(2.0)},
      {-1, -1, kPi + std::atan(2.0)},
      {1, -1, 2 * kPi - std::atan(2.0)},
  };
  r = 0.5;
  for (Case c : cases) {
    EANGLE(x1, y1, c.x2, c.y2, cx, cy, e, r);
    EXPECT_NEAR(e, c.e, 1e-12) << c.x2 << "," << c.y2;
  }
}

}  // namespace

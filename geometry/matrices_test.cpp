#include "geometry/matrices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "geometry/plane_geometry.h"
#include "geometry/vectors.h"
#include "geometry/shared_constants.h"

namespace {

using Mat4 = std::array<double, 16>;

Mat4 identity() {
  Mat4 t;
  UNITMT(t.data());
  return t;
}

Mat4 placement(double sx, double sy, double sz, double tx, double ty, double tz, double a,
               double b, double c) {
  Mat4 t;
  VTRAN0(sx, sy, sz, tx, ty, tz, a, b, c, t.data());
  return t;
}

std::array<double, 3> map(Mat4 t, double x, double y, double z) {
  DOTV4M(t.data(), x, y, z);
  return {x, y, z};
}

void expect_near(const Mat4& got, const Mat4& want, double tol) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

TEST(Matrices, ProductAppliesFirstThenSecond) {
  Mat4 scale = identity(), shift = identity(), both, other;
  scale[0] = 2;
  shift[3] = 5;
  MATMU4(both.data(), scale.data(), shift.data());
  EXPECT_EQ(map(both, 1, 1, 1), (std::array<double, 3>{7, 1, 1}));  // scaled, then moved
  MATMU4(other.data(), shift.data(), scale.data());
  EXPECT_EQ(map(other, 1, 1, 1), (std::array<double, 3>{12, 1, 1}));  // moved, then scaled
  // The result may be one of the factors.
  MATMU4(scale.data(), scale.data(), shift.data());
  EXPECT_EQ(scale, both);
}

TEST(Matrices, PlacementTransform) {
  auto p = map(placement(2, 2, 2, 10, 0, 0, 90, 0, 0), 1, 0, 0);
  EXPECT_NEAR(p[0], 10.0, 1e-12);
  EXPECT_NEAR(p[1], 2.0, 1e-12);
  EXPECT_NEAR(p[2], 0.0, 1e-12);

  // Rotations are right-handed and applied about y, then x, then z.
  struct Case {
    double a, b, c, x, y, z, ex, ey, ez;
  } cases[] = {
      {0, 90, 0, 0, 1, 0, 0, 0, 1},    // +y toward +z
      {0, 0, 90, 0, 0, 1, 1, 0, 0},    // +z toward +x
      {90, 0, 90, 0, 0, 1, 0, 1, 0},   // y first: z -> x, then z: x -> y
      {0, 90, 90, 0, 0, 1, 1, 0, 0},   // y first: z -> x; x is left alone by x
      {90, 90, 0, 0, 1, 0, 0, 0, 1},   // x first: y -> z; z left alone by z
  };
  for (Case c : cases) {
    auto q = map(placement(1, 1, 1, 0, 0, 0, c.a, c.b, c.c), c.x, c.y, c.z);
    EXPECT_NEAR(q[0], c.ex, 1e-12);
    EXPECT_NEAR(q[1], c.ey, 1e-12);
    EXPECT_NEAR(q[2], c.ez, 1e-12);
    Mat4 r;
    VTRAN9(c.a, c.b, c.c, r.data());
    expect_near(r, placement(1, 1, 1, 0, 0, 0, c.a, c.b, c.c), 0);
  }
}

// A placement turned about z alone skips the products with the unit turns
// about y and x (and about z when unturned); what it makes has the bits of
// the four products in turn, minus zeros and values that are no numbers
// included.
TEST(Matrices, PlacementWithoutTurnsHasTheBitsOfTheFourProducts) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double sx, sy, sz, tx, ty, tz, a, b, c;
  } const cases[] = {
      {0.5, 0.5, 1, 1.5, 0, 0, 0, 0, 0},          {0.5, 0.5, 1, 4, 2.5, 0, 90, 0, 0},
      {0.5, 0.5, 1, 999, 7, 0, 180, 0, 0},        {0.5, 0.5, 1, -6, 1e7, 0, 270, 0, 0},
      {-1, 2, 1, 3, 4, 5, 33.3, 0, 0},            {-0.0, 1, -0.0, 1, 2, 3, 0, 0, 0},
      {-0.0, 1, 1, 1, 2, 3, 45, -0.0, -0.0},      {1, 1, 1, -0.0, -0.0, -0.0, -0.0, 0, 0},
      {2, 3, 4, 1, 1, 1, 10, 1e-300, 0},          {2, 3, 4, 1, 1, 1, 10, 0, 20},
      {inf, 1, 1, 0, 0, 0, 0, 0, 0},              {1, nan, 1, 0, 0, 0, 90, 0, 0},
      {1, 1, 1, inf, nan, 0, 90, 0, 0},           {1, 1, 1, 0, 0, 0, nan, 0, 0},
  };
  auto turn = [](double a, double b, double c) {
    Mat4 r;
    VTRAN9(a, b, c, r.data());
    return r;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.sx << " " << k.sy << " " << k.sz << " " << k.a << " " << k.b << " " << k.c);
    Mat4 scale = identity(), shift = identity(), ry = turn(0, 0, k.c), rx = turn(0, k.b, 0), rz = turn(k.a, 0, 0);
    scale[0] = k.sx;
    scale[5] = k.sy;
    scale[10] = k.sz;
    shift[3] = k.tx;
    shift[7] = k.ty;
    shift[11] = k.tz;
    Mat4 s1, s2, s3, want;
    MATMU4(s1.data(), scale.data(), ry.data());
    MATMU4(s2.data(), s1.data(), rx.data());
    MATMU4(s3.data(), s2.data(), rz.data());
    MATMU4(want.data(), s3.data(), shift.data());
    const Mat4 got = placement(k.sx, k.sy, k.sz, k.tx, k.ty, k.tz, k.a, k.b, k.c);
    EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof got), 0);
  }
}

// The turn of a placement is the product of its turns about y, x and z in
// that order, bit for bit, however many of them are zero (a turn about z
// alone takes no product), minus zeros, tiny, infinite and no-number angles
// included.
TEST(Matrices, TurnHasTheBitsOfTheProductOfItsThreeTurns) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  // Right-handed turn in the plane of axes i and j, turning i toward j.
  auto axis_turn = [](int i, int j, double degrees) {
    Mat4 t = identity();
    const double r = RADIAN(degrees);
    if (r == 0.0) return t;
    t[4 * i + i] = std::cos(r);
    t[4 * i + j] = -std::sin(r);
    t[4 * j + i] = std::sin(r);
    t[4 * j + j] = std::cos(r);
    return t;
  };
  const double angles[] = {0.0, -0.0, 90.0, 180.0, 33.3, -45.0, 1e-300, 720.0, inf, nan};
  const double others[] = {0.0, -0.0, 1e-300, 30.0};
  for (double a : angles)
    for (double b : others)
      for (double c : others) {
        SCOPED_TRACE(testing::Message() << a << " " << b << " " << c);
        Mat4 rz = axis_turn(0, 1, a), rx = axis_turn(1, 2, b), ry = axis_turn(2, 0, c), step, want, got;
        MATMU4(step.data(), ry.data(), rx.data());
        MATMU4(want.data(), step.data(), rz.data());
        double aa = a, bb = b, cc = c;
        VTRAN9(aa, bb, cc, got.data());
        EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof got), 0);
      }
}

TEST(Matrices, InverseOfTransforms) {
  Mat4 t = placement(2, 3, 0.5, 10, -4, 7, 30, 40, 50);
  Mat4 inv = t;
  int32_t n = 4, np = 4, ierr = -1;
  MATINV(n, inv.data(), np, ierr);
  ASSERT_EQ(ierr, 0);
  Mat4 product;
  MATMU4(product.data(), t.data(), inv.data());
  expect_near(product, identity(), 1e-12);

  Mat4 unit = identity();
  MATINV(n, unit.data(), np, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(unit, identity());

  // A 3 x 3 matrix in a 5 x 5 array (stored by columns); the rest is untouched.
  std::vector<double> a(25, -7.0);
  const double m[3][3] = {{0, 2, 0}, {1, 0, 0}, {0, 0, 4}};  // m[i][j], needs a row exchange
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[j * 5 + i] = m[i][j];
  n = 3, np = 5;
  MATINV(n, a.data(), np, ierr);
  ASSERT_EQ(ierr, 0);
  const double want[3][3] = {{0, 1, 0}, {0.5, 0, 0}, {0, 0, 0.25}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(a[j * 5 + i], want[i][j]) << i << "," << j;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i)
      if (i >= 3 || j >= 3) {
        EXPECT_EQ(a[j * 5 + i], -7.0);
      }
}

TEST(Matrices, InverseFailuresLeaveTheMatrixAsGiven) {
  struct Case {
    const char* what;
    Mat4 m;
    int32_t n, np, ierr;
  } cases[] = {
      {"zero scale", placement(1, 0, 1, 3, 4, 5, 10, 20, 30), 4, 4, 1},
      {"pivot exactly 1e-10", {1, 0, 0, 0, 0, 1e-10, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 4, 4, 1},
      {"order above 400", identity(), 401, 401, 2},
      {"array smaller than order", identity(), 4, 3, 2},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    Mat4 a = c.m;
    int32_t ierr = -1;
    MATINV(c.n, a.data(), c.np, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(a, c.m);
  }
  // Just above the threshold it inverts.
  Mat4 tiny = identity();
  tiny[5] = 2e-10;
  int32_t n = 4, np = 4, ierr = -1;
  MATINV(n, tiny.data(), np, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(tiny[5], 5e9);
}

// The 4 x 4 inverse takes the general elimination's steps on a fixed array:
// every matrix comes out with the same bits and the same answer, whichever
// pivots and exchanges it needs, including the refused ones.
TEST(Matrices, FourByFourInverseHasTheBitsOfTheGeneralElimination) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::pair<const char*, Mat4>> cases = {
      {"reference placement", placement(0.5, 0.5, 1, 1.5, 4, 0, 90, 0, 0)},
      {"turned half round, far out", placement(0.5, 0.5, 1, 999, -1e6, 0, 180, 0, 0)},
      {"three-quarters round", placement(0.5, 0.5, 1, 2.5e7, 3.1e6, 0, 270, 0, 0)},
      {"mirrored", placement(-2, 3, 1, -4, 7, 1, 33.3, 0, 0)},
      {"turned about three axes", placement(2, 3, 0.5, 10, -4, 7, 30, 40, 50)},
      {"tiny scale", placement(1e-6, 1e-6, 1, 1e5, 1e5, 0, 45, 0, 0)},
      {"zero scale", placement(1, 0, 1, 3, 4, 5, 10, 20, 30)},
      {"pivot just above the limit", {1, 0, 0, 0, 0, 2e-10, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"minus zeros", {-0.0, 2, 0, -0.0, 1, -0.0, 0, 3, 0, 0, -1, -0.0, 0, 0, 0, 1}},
      {"a NaN", {1, nan, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
  };
  // And dense matrices of every kind of pivot order.
  uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(static_cast<int64_t>(seed >> 11) % 2001 - 1000) / 7.0;
  };
  for (int k = 0; k < 200; ++k) {
    Mat4 m;
    for (double& v : m) v = next();
    cases.emplace_back("dense", m);
  }
  for (const auto& [what, m] : cases) {
    SCOPED_TRACE(what);
    // Held in a 6 x 6 array, as MATINV allows: the rest stays as it was.
    std::vector<double> fast(36, -3.0), general(36, -3.0);
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) fast[j * 6 + i] = general[j * 6 + i] = m[j * 4 + i];
    int32_t n = 4, np = 6, ierr = -1;
    MATINV(n, fast.data(), np, ierr);
    EXPECT_EQ(ierr, invert_any_order(4, general.data(), 6));
    EXPECT_EQ(std::memcmp(fast.data(), general.data(), sizeof(double) * fast.size()), 0);
  }
}

TEST(Matrices, LargeInverse) {
  // A diagonally dominant 50 x 50 matrix times its inverse is the identity.
  int32_t n = 50, np = 50, ierr = -1;
  std::vector<double> a(n * n), inv;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) a[j * n + i] = (i == j) ? 60.0 : std::sin(i * 7.0 + j);
  inv = a;
  MATINV(n, inv.data(), np, ierr);
  ASSERT_EQ(ierr, 0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double sum = 0;
      for (int k = 0; k < n; ++k) sum += a[k * n + i] * inv[j * n + k];
      EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12);
    }
}

TEST(Matrices, RotationsAboutAnAxis) {
  double ux = 0, uy = 0, uz = 1, angle = kPi / 2, px = 1, py = 1, pz = 0, qx = 2, qy = 1, qz = 0;
  double ox, oy, oz;
  ROTPNT(ux, uy, uz, angle, px, py, pz, qx, qy, qz, ox, oy, oz);
  EXPECT_NEAR(ox, 1.0, 1e-15);
  EXPECT_NEAR(oy, 2.0, 1e-15);
  EXPECT_NEAR(oz, 0.0, 1e-15);
  ROTPNT_LEFT(ux, uy, uz, angle, px, py, pz, qx, qy, qz, ox, oy, oz);
  EXPECT_NEAR(ox, 1.0, 1e-15);
  EXPECT_NEAR(oy, 0.0, 1e-15);

  // A third of a turn about the diagonal permutes the axes; MATVEC may write over v.
  double s = 1 / std::sqrt(3.0), third = 2 * kPi / 3, R[9];
  ROMANT(s, s, s, third, R);
  double vx = 1, vy = 0, vz = 0;
  MATVEC(R, vx, vy, vz, vx, vy, vz);
  EXPECT_NEAR(vx, 0.0, 1e-15);
  EXPECT_NEAR(vy, 1.0, 1e-15);
  EXPECT_NEAR(vz, 0.0, 1e-15);

  // Row reading of SET_SHIFT_ROT_MATRIX: rows are the given axes.
  double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, ox2 = 5, oy2 = 6, oz2 = 7;
  Mat4 t;
  SET_SHIFT_ROT_MATRIX(ox2, oy2, oz2, axes, t.data());
  EXPECT_EQ(map(t, 1, 2, 3), (std::array<double, 3>{7, 5, 10}));
  EXPECT_EQ(t[12], 0.0);
  EXPECT_EQ(t[15], 1.0);
}

TEST(Matrices, AnglesRecoveredFromATransform) {
  struct Case {
    double a, b, c;
  } cases[] = {{30, 40, 50}, {0, 0, 0}, {-120, 10, 170}, {45, -60, -30}, {90, 0, 0}};
  for (Case c : cases) {
    Mat4 t = placement(1, 1, 1, 5, 6, 7, c.a, c.b, c.c);
    double a = -999, b = -999, cc = -999;
    int32_t ierr = -1;
    FINDRO(t.data(), a, b, cc, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(a, c.a, 1e-9) << c.a << " " << c.b << " " << c.c;
    EXPECT_NEAR(b, c.b, 1e-9) << c.a << " " << c.b << " " << c.c;
    EXPECT_NEAR(cc, c.c, 1e-9) << c.a << " " << c.b << " " << c.c;
  }
  // A scale is removed.
  Mat4 scaled = placement(3, 4, 5, 0, 0, 0, 30, 40, 50);
  double a, b, c;
  int32_t ierr;
  FINDRO(scaled.data(), a, b, c, ierr);
  EXPECT_NEAR(a, 30, 1e-9);
  EXPECT_NEAR(b, 40, 1e-9);
  EXPECT_NEAR(c, 50, 1e-9);

  // Degenerate axes (x and y both map to the z direction): reported, angles unchanged.
  Mat4 flat{};
  flat[8] = flat[9] = 1;
  a = 1, b = 2, c = 3;
  FINDRO(flat.data(), a, b, c, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 2.0);
  EXPECT_EQ(c, 3.0);
}

}  // namespace

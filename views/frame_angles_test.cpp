#include <gtest/gtest.h>

#include "database/upcalls.h"
#include "files/insert_transform.h"
#include "geometry/matrices.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "views/move_transform.h"

namespace {

struct FrameAnglesTest : ::testing::Test {
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    XJTRAN = XjTranBlock{};
    XJM33 = XjM33Block{};
    XJM11.has_3d_points = 0;
  }
  // A quarter turn about z, doubled in size, moved: the scale and the
  // shift must not reach the angles.
  static void set_quarter_turn() {
    double sx = 2, sy = 2, sz = 2, a = 90, b = 0, c = 0, tx = 5, ty = -3, tz = 1;
    TRASET(sx, sy, sz, a, b, c, tx, ty, tz);
  }
};

TEST_F(FrameAnglesTest, WhenTheAnglesChange) {
  struct Case {
    bool transform_set;
    int32_t has_3d, flag;
    double a1_after;
  };
  const Case cases[] = {
      {false, 1, 0, 30},   // no transform: nothing to combine with
      {true, 0, 1, 30},    // flat drawing, caller lets the angles be
      {true, 0, 0, 120},   // caller asks for them
      {true, 1, 1, 120},   // a drawing with 3-D data always combines
  };
  for (const Case& c : cases) {
    reset();
    if (c.transform_set) set_quarter_turn();
    XJM11.has_3d_points = c.has_3d;
    double a1 = 30, a2 = 0, a3 = 0;
    int32_t flag = c.flag;
    ADJANG(a1, a2, a3, flag);
    EXPECT_NEAR(a1, c.a1_after, 1e-9) << c.transform_set << c.has_3d << c.flag;
    EXPECT_NEAR(a2, 0, 1e-9);
    EXPECT_NEAR(a3, 0, 1e-9);
  }
}

TEST_F(FrameAnglesTest, TransformInLocalAxesActsAboutTheLocalAxes) {
  // Local axes turned a quarter about x; the move turns a quarter about the
  // local z axis, which is no world axis.
  double zero = 0, quarter = 90;
  VTRAN9(zero, quarter, zero, XJM33.local_to_global);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) XJM33.global_to_local[4 * r + k] = XJM33.local_to_global[4 * k + r];
  XJM33.local_on = 1;
  set_quarter_turn();

  double a1 = 20, a2 = 10, a3 = -15;
  double own[16];
  VTRAN9(a1, a2, a3, own);
  int32_t flag = 0;
  ADJANG(a1, a2, a3, flag);
  double result[16];
  VTRAN9(a1, a2, a3, result);

  // Each axis: own rotation, then into the local axes, the move's rotation,
  // and back out.
  const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto& v : axes) {
    double x = v[0], y = v[1], z = v[2];
    DOTV4M(own, x, y, z);
    DOTV4M(XJM33.global_to_local, x, y, z);
    double rot[16];
    double one = 1, none = 0, a = 90;
    VTRAN0(one, one, one, none, none, none, a, none, none, rot);
    DOTV4M(rot, x, y, z);
    DOTV4M(XJM33.local_to_global, x, y, z);
    double rx = v[0], ry = v[1], rz = v[2];
    DOTV4M(result, rx, ry, rz);
    EXPECT_NEAR(rx, x, 1e-9);
    EXPECT_NEAR(ry, y, 1e-9);
    EXPECT_NEAR(rz, z, 1e-9);
  }
}

}  // namespace

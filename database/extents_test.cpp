#include "database/extents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/fakes/graphics_fakes.h"
#include "database/record_stores.h"
#include "geometry/fakes/graphics_fakes_view.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"

namespace {

const double kUnset[6] = {-1e20, 1e20, -1e20, 1e20, -1e120, 1e120};

class ExtentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    istacks_init();
    reset_view_fakes();
    XJCONT = XjContBlock{};
    XJCONT.coord_limit = double(9.9e13f);
    SETMAX(XJCONT.extents);
    graphics_fake.out_of_limit = 0;
    XJM11 = XjM11Block{};
    XJM22 = XjM22Block{};
    XJM33 = XjM33Block{};
  }
  void TearDown() override { istacks_free(); }

  static void expect_extents(const double* got, const double* want) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << i;
  }
};

TEST_F(ExtentsTest, FirstPointSetsEveryValue) {
  double ext[6];
  SETMAX(ext);
  expect_extents(ext, kUnset);
  double x = 1, y = 2, z = 3;
  CHKXYM(ext, x, y, z);
  const double one_point[6] = {1, 1, 2, 2, 3, 3};
  expect_extents(ext, one_point);
  x = -4, y = 5, z = 0;
  CHKXYM(ext, x, y, z);
  const double two_points[6] = {1, -4, 5, 2, 3, 0};
  expect_extents(ext, two_points);
}

TEST_F(ExtentsTest, DrawingExtentsHonourTheLimitAndTheRangeBox) {
  double x = 1e14, y = 0, z = 0;
  CHKMXY(x, y, z);  // beyond the coordinate limit
  expect_extents(XJCONT.extents, kUnset);
  EXPECT_EQ(graphics_fake.out_of_limit, 1);

  graphics_fake.out_of_limit = 0;
  XJCONT.range_box_on = 1;
  const double box[6] = {0, 10, 0, 10, 0, 10};  // xmin, xmax, ymin, ymax, zmin, zmax
  std::memcpy(XJCONT.range_box, box, sizeof box);
  x = 11, y = 5, z = 5;
  CHKMXY(x, y, z);  // outside the range box: nothing, no flag
  expect_extents(XJCONT.extents, kUnset);
  EXPECT_EQ(graphics_fake.out_of_limit, 0);
  x = 10, y = 0, z = 5;
  CHKMXY(x, y, z);  // on its edge: taken
  const double taken[6] = {10, 10, 0, 0, 5, 5};
  expect_extents(XJCONT.extents, taken);
}

TEST_F(ExtentsTest, TwoDExtentsFollowTheScreen) {
  double ext2[4] = {-1e20, 1e20, -1e20, 1e20};
  double x = 3, y = 4, z = 5;
  CHKMXY_2(ext2, x, y, z);
  EXPECT_EQ(ext2[0], 3);
  EXPECT_EQ(ext2[2], 4);
  // In a 3-D view the projection widens the 2-D extents.
  XJM11.view_mode = 1;
  const double swap_xy[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::memcpy(XJM11.view_matrix, swap_xy, sizeof swap_xy);
  x = 20, y = 30, z = 0;
  CHKMXY_2(ext2, x, y, z);
  EXPECT_EQ(ext2[0], 30);
  EXPECT_EQ(ext2[2], 20);
  EXPECT_EQ(XJCONT.extents[0], 20);  // the drawing extents stay in world
  // A refused point widens neither.
  x = 1e15;
  CHKMXY_2(ext2, x, y, z);
  EXPECT_EQ(ext2[0], 30);
  EXPECT_EQ(XJCONT.extents[0], 20);
}

// The range walk widens by its points and its entities' extents in a run of
// its own; every bound must come out as CHKMXY_2 (a point) and CHKXY3 (an
// entity's box) one call at a time give it, to the bit: the sign of a zero
// kept, a NaN taken as the C library's fmax/fmin take it (quieted, or given
// way to), points beyond the limit marked, points outside the range box left
// out, unset boxes left out of the drawing's extents, and in a 3-D view the
// screen extents taken from the projection.
TEST_F(ExtentsTest, ARangeRunWidensAsCHKMXY_2AndCHKXY3DoOneAtATime) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double snan = std::numeric_limits<double>::signaling_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Item {
    bool box;
    double v[6];  // a point's x, y, z; a box's xmax, xmin, ymax, ymin, zmax, zmin
  };
  auto point = [](double x, double y, double z) { return Item{false, {x, y, z}}; };
  auto box = [](double x1, double x0, double y1, double y0, double z1, double z0) {
    return Item{true, {x1, x0, y1, y0, z1, z0}};
  };
  struct Run {
    const char* what;
    std::vector<Item> items;
  };
  const Run runs[] = {
      {"points", {point(1, 2, 3), point(-4, 5, 0), point(2, -7, 1), point(0.5, 0.5, 0.5)}},
      {"zeros of both signs", {point(0.0, -0.0, 0.0), point(-0.0, 0.0, -0.0), box(0.0, -0.0, -0.0, 0.0, 0, -0.0)}},
      {"a quiet NaN first", {point(nan, 1, 2), point(3, nan, 4), point(5, 6, nan), point(-1, -1, -1)}},
      {"a signalling NaN later", {point(1, 1, 1), point(snan, 2, 2), point(7, 7, 7)}},
      {"beyond the limit among others", {point(1, 1, 1), point(1e15, 0, 0), point(0, -1e15, 0), point(0, 0, inf), point(2, 3, 4)}},
      {"infinities and the box's edges", {point(-inf, 0, 0), point(10, 0, 5), point(11, 5, 5), point(0, 10, 10), point(5, -0.0, 0)}},
      {"boxes among points", {box(5, 1, 6, 2, 7, 3), point(8, 0, 1), box(9, 4, 4, 0, 7, 7), box(3, 3, 3, 3, 0, 0)}},
      {"unset boxes and boxes with a NaN",
       {box(-1e20, 1e20, -1e20, 1e20, -1e120, 1e120), point(4, 4, 4), box(-2e19, -5, 30, -30, 9, -9),
        box(2, nan, 2, 1, 1, 0), box(6, 5, snan, 1, 1, 1)}},
  };
  const double range_box[6] = {0, 10, 0, 10, 0, 10};
  const double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1};
  auto same_bits = [](const double* a, const double* b, int n) { return std::memcmp(a, b, n * sizeof(double)) == 0; };
  for (const Run& run : runs) {
    for (int setting = 0; setting < 4; ++setting) {
      const bool boxed = (setting & 1) != 0, projected = (setting & 2) != 0;
      auto prepare = [&] {
        XJCONT.range_box_on = boxed ? 1 : 0;
        std::memcpy(XJCONT.range_box, range_box, sizeof range_box);
        XJM11.view_mode = projected ? 1 : 0;
        std::memcpy(XJM11.view_matrix, turned, sizeof turned);
        SETMAX(XJCONT.extents);
        graphics_fake.out_of_limit = 0;
      };
      double want[4] = {-1e20, 1e20, -1e20, 1e20};
      prepare();
      for (Item item : run.items) {
        if (item.box) CHKXY3(want, item.v);
        else CHKMXY_2(want, item.v[0], item.v[1], item.v[2]);
      }
      double want_drawing[6];
      std::memcpy(want_drawing, XJCONT.extents, sizeof want_drawing);
      const int32_t want_flag = graphics_fake.out_of_limit;

      double got[4] = {-1e20, 1e20, -1e20, 1e20};
      prepare();
      RangeWalkExtents walk(got);
      for (Item item : run.items) {
        if (item.box) walk.add_box(item.v);
        else walk.add(item.v[0], item.v[1], item.v[2]);
      }
      walk.finish();
      const std::string where = std::string(run.what) + (boxed ? ", range box" : "") + (projected ? ", 3-D view" : "");
      EXPECT_TRUE(same_bits(got, want, 4)) << where;
      EXPECT_TRUE(same_bits(XJCONT.extents, want_drawing, 6)) << where;
      EXPECT_EQ(graphics_fake.out_of_limit, want_flag) << where;
    }
  }
}

TEST_F(ExtentsTest, EntityExtentsMerge) {
  double unset[6];
  SETMAX(unset);
  CHKXY1(unset);
  expect_extents(XJCONT.extents, kUnset);
  double a[6] = {5, 1, 6, 2, 7, 3};
  CHKXY1(a);
  expect_extents(XJCONT.extents, a);
  double b[6] = {9, 4, 4, 0, 7, 7};
  double ext2[4] = {-1e20, 1e20, -1e20, 1e20};
  CHKXY3(ext2, b);  // plan view: the 2-D extents take b's first four values
  const double merged[6] = {9, 1, 6, 0, 7, 3};
  expect_extents(XJCONT.extents, merged);
  EXPECT_EQ(ext2[0], 9);
  EXPECT_EQ(ext2[1], 4);
  EXPECT_EQ(ext2[2], 4);
  EXPECT_EQ(ext2[3], 0);
  CHKXY3(ext2, unset);  // unset extents change neither
  EXPECT_EQ(ext2[0], 9);
  expect_extents(XJCONT.extents, merged);
}

TEST_F(ExtentsTest, ReferenceSymbolExtents) {
  double x = 50, y = 60, z = 0;
  double point[6] = {4, 4, 5, 5, 0, 0};
  CHKXY1_REF(point, x, y, z);  // a single point: nothing
  expect_extents(XJCONT.extents, kUnset);
  double unset[6] = {-1e10, 1e20, -1e20, 1e20, 0, 0};
  CHKXY1_REF(unset, x, y, z);
  expect_extents(XJCONT.extents, kUnset);

  double box[6] = {10, 0, 10, 0, 1, 0};
  CHKXY1_REF(box, x, y, z);
  expect_extents(XJCONT.extents, box);

  // Extents that run off to 1e20 fall back on the insertion point.
  double runaway[6] = {2e19, 0, 10, 0, 1, 0};
  CHKXY1_REF(runaway, x, y, z);
  const double at_insert[6] = {50, 50, 60, 60, 0, 0};
  expect_extents(XJCONT.extents, at_insert);
  expect_extents(runaway, at_insert);
}

TEST_F(ExtentsTest, Swaps) {
  int32_t i = 1, j = 2;
  SWAP(i, j);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 1);
  double a = 1.5, b = -2.5;
  SWAPR(a, b);
  EXPECT_EQ(a, -2.5);
  EXPECT_EQ(b, 1.5);
}

}  // namespace

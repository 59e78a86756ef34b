#include "import/points_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "display/fakes/display_services_fakes.h"
#include "dwgread/entity_props.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "runtime/paged_store.h"
#include "text/line_state.h"

namespace {

class PointsLines : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    DXF.tolerance = 0.000001;
    DXF.check_all = 1;
    fake_display_services().points_shapefile = 0;
    fake_display_services().shapefile_type = 0;
  }
  void TearDown() override {
    fake_display_services().points_shapefile = 0;
    fake_display_services().shapefile_type = 0;
    end_empty_database();
  }
  static int32_t add_point(double x, double y, double z, int32_t lookback = 0) {
    double xyz[3] = {x, y, z};
    int32_t n = 1, p = 0, status = 0;
    DXF_ADDPNT(xyz, &p, n, status, lookback);
    EXPECT_EQ(status, 0);
    return p;
  }
  static int32_t add_line(double x1, double y1, double x2, double y2, int32_t& status) {
    double xyz[6] = {x1, y1, 0, x2, y2, 0};
    int32_t pts[2] = {0, 0};
    DXF_ADD_LINE(xyz, pts, status);
    return DXF.last_entity;
  }
  static int32_t lines() { return XJCONT.highest[kLine - 1]; }
  static int32_t points() { return XJCONT.highest[kPoint - 1]; }
};

TEST_F(PointsLines, PointsWithinTheToleranceMergeInEachCoordinate) {
  const int32_t a = add_point(1, 2, 3);
  EXPECT_EQ(add_point(1 + 5e-7, 2 + 5e-7, 3 + 5e-7), a);
  EXPECT_NE(add_point(1 + 2e-6, 2, 3), a);
  EXPECT_NE(add_point(1, 2 + 2e-6, 3 + 5e-7), a) << "a box test: y alone apart";
  EXPECT_EQ(points(), 3);
}

TEST_F(PointsLines, LookBackDecidesHowManyNewestPointsAreCompared) {
  // Points 1..12 at x = 1..12; the point at x = 1 is the eleventh newest
  // before the new one.
  struct Case {
    int32_t lookback;
    double x;
    bool merges;
  } cases[] = {{0, 10, true}, {0, 9, false}, {1, 10, true}, {1, 9, false}, {2, 10, true},
               {2, 9, false}, {10, 2, true},  {10, 1, false}};
  for (const Case& c : cases) {
    start_empty_database();
    for (int32_t i = 1; i <= 12; ++i) add_point(i, 0, 0);
    const int32_t p = add_point(c.x, 0, 0, c.lookback);
    EXPECT_EQ(p == static_cast<int32_t>(c.x), c.merges) << "look-back " << c.lookback << " x " << c.x;
  }
}

// The points compared with a new one are read where they lie, in the static
// table of the first points, in the pages of the rest and across the ends of
// both: the lowest-numbered point within the tolerance is taken, as reading
// each point by itself gives. Looks back from every newest point around the
// end of the static table and around the end of the first page.
TEST_F(PointsLines, PointsComparedAcrossTheEndsOfTheirStoresBlocksAreEachRead) {
  constexpr int32_t kLookBack = 8, kValues = 5;
  int32_t page_end = 0;  // the last point of the first page of the paged part
  int32_t checked = 0;
  for (int32_t k = 1;; ++k) {
    // Point k at x = k mod 5: each x recurs in every look-back.
    double x = k % kValues, y = 0, z = 0;
    int32_t n = 0, ierr = 0;
    GSETP0(x, y, z, n, ierr);
    ASSERT_EQ(n, k);
    if (page_end == 0 && pnt_store.paged != nullptr)
      page_end = kPntStaticLast + pnt_store.paged->index_mask;
    const bool near_an_end = std::abs(k - kPntStaticLast) <= kLookBack + 1 ||
                             (page_end != 0 && std::abs(k - page_end) <= kLookBack + 1);
    if (!near_an_end) {
      if (page_end != 0 && k > page_end + kLookBack + 1) break;
      continue;
    }
    const int32_t lower = k - kLookBack;
    for (int32_t value = 0; value < kValues; ++value) {
      int32_t want = 0;
      for (int32_t m = lower; m <= k && want == 0; ++m) {
        double mx = 0, my = 0, mz = 0;
        pnt_get(m, mx, my, mz);
        if (mx == value) want = m;
      }
      ASSERT_NE(want, 0);
      EXPECT_EQ(add_point(value, 0, 0, kLookBack), want) << "newest point " << k << " x " << value;
      ++checked;
    }
    ASSERT_EQ(points(), k) << "every point merged";
  }
  EXPECT_EQ(checked, 2 * (2 * kLookBack + 3) * kValues);
  // Beyond the tolerance of all of them: a point of its own.
  const int32_t highest = points();
  EXPECT_EQ(add_point(0.5, 0, 0, kLookBack), highest + 1);
}

TEST_F(PointsLines, PointsOfOneCallAreCandidatesForItsLaterPoints) {
  double xyz[9] = {5, 5, 0, 6, 6, 0, 5, 5, 0};
  int32_t pts[3] = {0, 0, 0}, n = 3, status = 0, lookback = 0;
  DXF_ADDPNT(xyz, pts, n, status, lookback);
  EXPECT_EQ(pts[2], pts[0]);
  EXPECT_EQ(points(), 2);
}

TEST_F(PointsLines, TheFirstPointOfAnAdditionNeverMergesWithAnEarlierOne) {
  const int32_t before = add_point(1, 1, 0);
  XJCONT.block_start[kPoint - 1] = points() + 1;  // a block definition starts
  const int32_t inside = add_point(1, 1, 0);
  EXPECT_NE(inside, before);
  EXPECT_EQ(add_point(1, 1, 0), inside);
}

TEST_F(PointsLines, PointShapefileDrawingsKeepExactDuplicates) {
  for (int which = 0; which < 2; ++which) {
    start_empty_database();
    fake_display_services().points_shapefile = which == 0 ? 1 : 0;
    fake_display_services().shapefile_type = which == 1 ? -1 : 0;
    EXPECT_NE(add_point(1, 1, 0), add_point(1, 1, 0));
  }
}

TEST_F(PointsLines, ALineDrawnTwiceOrBackwardsIsStoredOnce) {
  int32_t status = 0;
  const int32_t first = add_line(0, 0, 10, 0, status);
  EXPECT_EQ(add_line(0, 0, 10, 0, status), first);
  EXPECT_EQ(add_line(10, 0, 0, 0, status), first);
  EXPECT_EQ(lines(), 1);
  EXPECT_EQ(points(), 2);
  EXPECT_EQ(status, 0);
}

// Lines over the points 1 (0,0), 2 (10,0) and 3 (10,10): line 1 joins 1 and
// 2, then `between` lines join 2 and 3 straight through the database.
int32_t lines_with_others_between(int32_t between) {
  int32_t status = 0;
  double xyz[6] = {0, 0, 0, 10, 0, 0};
  int32_t pts[2] = {0, 0};
  DXF_ADD_LINE(xyz, pts, status);
  double third[3] = {10, 10, 0};
  int32_t p3 = 0, one = 1, lookback = 0;
  DXF_ADDPNT(third, &p3, one, status, lookback);
  for (int32_t i = 0; i < between; ++i) {
    int32_t ends[2] = {pts[1], p3};
    int32_t pen = 1, ltype = 0, thick = 0, msg = 0, draw = 0, line = 0, ierr = 0;
    ADDLN1(ends, pen, ltype, thick, msg, draw, line, ierr);
  }
  return status;
}

TEST_F(PointsLines, CheckAllFindsTheLineFarBackOtherwiseOnlyTheLastThree) {
  int32_t status = 0;
  lines_with_others_between(5);
  EXPECT_EQ(add_line(10, 0, 0, 0, status), 1);
  EXPECT_EQ(lines(), 6);

  start_empty_database();
  DXF.check_all = 0;
  lines_with_others_between(2);
  EXPECT_EQ(add_line(10, 0, 0, 0, status), 1) << "two lines between: still among the last three";
  start_empty_database();
  lines_with_others_between(3);
  EXPECT_EQ(add_line(10, 0, 0, 0, status), 5) << "three lines between: a new line";
}

TEST_F(PointsLines, TheLowestLiveJoiningLineIsReused) {
  int32_t status = 0;
  int32_t first = add_line(0, 0, 10, 0, status);
  // A second line over the same points, as a mark-up or copy may leave.
  int32_t pts[2] = {1, 2};
  int32_t pen = 1, ltype = 0, thick = 0, msg = 0, draw = 0, line = 0, ierr = 0;
  ADDLN1(pts, pen, ltype, thick, msg, draw, line, ierr);
  ASSERT_EQ(line, 2);
  EXPECT_EQ(add_line(10, 0, 0, 0, status), first);
  // A deleted line (its first point negative) never matches.
  int32_t deleted_first = -1, p2 = 2;
  PUTLNP(first, deleted_first, p2);
  EXPECT_EQ(add_line(0, 0, 10, 0, status), 2);
}

TEST_F(PointsLines, ALineWhoseEndsMergeAddsNothing) {
  int32_t status = 7;
  DXF.last_entity = 99;
  add_line(0, 0, 5e-7, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines(), 0);
  EXPECT_EQ(DXF.last_entity, 99) << "the last entity stays";
}

TEST_F(PointsLines, AnExhaustedPointCounterGivesStatusOneAndNoPartialLine) {
  add_point(0, 0, 0);
  XJLIMT.limit[kPoint - 1] = 2;
  int32_t status = 0;
  add_line(0, 0, 7, 7, status);  // the first end reuses point 1, the second is point 2
  EXPECT_EQ(status, 0);
  add_line(50, 50, 60, 60, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(lines(), 1);

  double xyz[3] = {90, 90, 0};
  int32_t p = 0, n = 1, lookback = 0;
  DXF_ADDPNT(xyz, &p, n, status, lookback);
  EXPECT_NE(status, 0);
  staged.point[0] = 80;
  DXFIN_POINT(p, status, lookback);
  EXPECT_EQ(status, 1);
}

TEST_F(PointsLines, StagedPointsAndLinesBecomeEnginePointsAndLines) {
  staged.point[0] = 3;
  staged.point[1] = 4;
  staged.point[2] = 0;
  int32_t p = 0, status = 0, lookback = 0;
  DXFIN_POINT(p, status, lookback);
  EXPECT_EQ(p, 1);
  EXPECT_EQ(DXF.last_kind, 1);
  int32_t p0 = 0;
  DXFIN_POINT0(p0, status);
  EXPECT_EQ(p0, p);

  staged.line_start[0] = 3;
  staged.line_start[1] = 4;
  staged.line_end[0] = 8;
  staged.line_end[1] = 4;
  int32_t layer = 0, pen = 5, ltype = 2, weight = 50;
  set_entity_layer(layer);
  set_entity_pen(pen);
  set_entity_linetype(ltype);
  set_entity_lineweight(weight);
  DXFIN_LINE(status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines(), 1);
  EXPECT_EQ(DXF.last_kind, 2);
  EXPECT_EQ(DXF.last_entity, 1);
  int32_t line = 1, a = 0, b = 0;
  GETLNP(line, a, b);
  EXPECT_EQ(a, p) << "the line starts on the staged point";
  EXPECT_EQ(XJCML.pen_requested, 5);
  EXPECT_EQ(XJCML.thick_requested, 11) << "0.50 mm";
}

}  // namespace

#include "database/add_points_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/testing/fresh_database.h"
#include "geometry/fakes/view_fake_log.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/testing/trace_capture.h"

namespace {

using AddPointsLines = FreshDatabase;

int32_t new_point(double x, double y, double z = 0.0) {
  int32_t n = 0, ierr = 0;
  GSETP1(x, y, z, n, ierr);
  EXPECT_EQ(ierr, 0);
  return n;
}

int32_t merged_point(double& x, double& y, double& z, float tol) {
  int32_t n = 0;
  GSETPT(x, y, z, n, tol);
  return n;
}

int32_t add_line(int32_t p1, int32_t p2, int32_t msg = 1, int32_t draw = 0) {
  int32_t pts[2] = {p1, p2}, pen = 1, ltype = 0, thick = 0, line = -1, ierr = 0;
  ADDLN1(pts, pen, ltype, thick, msg, draw, line, ierr);
  return ierr == 0 ? line : 0;
}

TEST_F(AddPointsLines, ToleranceZeroAlwaysMakesANewPoint) {
  int32_t a = new_point(1, 2);
  double x = 1, y = 2, z = 0;
  EXPECT_NE(merged_point(x, y, z, 0.0f), a);
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 2);
}

TEST_F(AddPointsLines, MergesWithinTheToleranceAndHandsBackTheCoordinates) {
  views_fake_tolerance = 2.0;  // the search works in drawing tolerances
  int32_t a = new_point(10, 20, 30);
  // 0.01 is read as 0.00001 drawing tolerances: reach 0.00002 on each axis.
  double x = 10.000015, y = 19.999985, z = 30.000015;
  EXPECT_EQ(merged_point(x, y, z, 0.01f), a);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(y, 20.0);
  EXPECT_EQ(z, 30.000015);  // z is not handed back
  EXPECT_EQ(graphics_screen_fake.last_point[2], 30.0);
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 1);

  // One axis beyond the reach: a new point, the caller's coordinates kept.
  x = 10.00003, y = 20, z = 30;
  int32_t b = merged_point(x, y, z, 0.01f);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(x, 10.00003);
  double xyz[3];
  GETXYZ(b, xyz);
  EXPECT_EQ(xyz[0], 10.00003);
}

TEST_F(AddPointsLines, ToleranceAboveTwoHundredthsIsInDrawingTolerances) {
  int32_t a = new_point(0, 0);
  double x = 0.4, y = -0.4, z = 0;
  EXPECT_EQ(merged_point(x, y, z, 0.5f), a);
  x = 0.6, y = 0, z = 0;
  EXPECT_NE(merged_point(x, y, z, -0.5f), a);  // the sign does not change the reach
}

TEST_F(AddPointsLines, SmallestAxisSumWinsAndTiesGoToTheHigherNumber) {
  new_point(0.3, 0);
  new_point(0.1, 0.1);
  int32_t tie = new_point(0, 0.2);  // the same sum as the one before
  new_point(0.25, 0.25);
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(merged_point(x, y, z, 1.0f), tie);

  // An exact hit (a sum below 1e-20) ends the search, even when a lower
  // point would be closer still.
  new_point(0, 0);
  int32_t almost = new_point(1e-21, 0);
  x = 0, y = 0, z = 0;
  int32_t n = 0;
  float tol = 1.0f;
  GGETP3(x, y, z, n, tol);
  EXPECT_EQ(n, almost);
}

TEST_F(AddPointsLines, PointsWhoseUsersAreAllAbsentAreNotMergedWith) {
  int32_t used = new_point(0, 0);
  int32_t other = new_point(50, 0);
  int32_t line = add_line(used, other);
  DISABLE_LINE(line);
  double x = 0, y = 0, z = 0;
  int32_t n = merged_point(x, y, z, 1.0f);
  EXPECT_NE(n, used);
  EXPECT_EQ(n, 3);

  // A point without users is taken; one with a visible user too.
  x = 0, y = 0;
  EXPECT_EQ(merged_point(x, y, z, 1.0f), 3);
  int32_t visible = add_line(3, other);
  ASSERT_GT(visible, 0);
  x = 0, y = 0;
  EXPECT_EQ(merged_point(x, y, z, 1.0f), 3);

  // A user on a layer that is off counts as absent.
  XJLAY0.state_array[0] = 0;
  x = 0, y = 0;
  EXPECT_EQ(merged_point(x, y, z, 1.0f), 4);
}

TEST_F(AddPointsLines, NeverMergesAcrossTheBlockStart) {
  int32_t before = new_point(1, 1);
  int32_t mode = 1;
  CHANGB(mode);
  double x = 1, y = 1, z = 0;
  int32_t n = merged_point(x, y, z, 1.0f);
  EXPECT_NE(n, before);
  x = 1, y = 1;
  EXPECT_EQ(merged_point(x, y, z, 1.0f), n);  // but within the addition it does
  mode = 0;
  CHANGB(mode);
  x = 1, y = 1;
  EXPECT_EQ(merged_point(x, y, z, 1.0f), n);  // the higher of two equal hits
}

TEST_F(AddPointsLines, NearlyFlatZIsStoredAsZero) {
  double xyz[3];
  int32_t a = new_point(0, 0, 0.000004);
  GETXYZ(a, xyz);
  EXPECT_EQ(xyz[2], 0.0);
  EXPECT_EQ(XJM11.has_3d_points, 0);
  double x = 3, y = 0, z = -0.000004;
  int32_t b = merged_point(x, y, z, 0.0f);
  GETXYZ(b, xyz);
  EXPECT_EQ(xyz[2], 0.0);
  EXPECT_EQ(XJM11.has_3d_points, 0);

  int32_t c = new_point(0, 0, 0.00002);
  GETXYZ(c, xyz);
  EXPECT_EQ(xyz[2], 0.00002);
  EXPECT_EQ(XJM11.has_3d_points, 1);
}

TEST_F(AddPointsLines, OnlyGsetp1WidensTheDrawingExtents) {
  double x = 7, y = 8, z = 0;
  int32_t n = 0, ierr = 0;
  GSETP0(x, y, z, n, ierr);
  EXPECT_EQ(XJCONT.extents[0], 0.0);  // the cleared extents of the fresh database
  GSETP1(x, y, z, n, ierr);
  EXPECT_EQ(XJCONT.extents[0], 7.0);
  EXPECT_EQ(XJCONT.extents[3], 0.0);
}

TEST_F(AddPointsLines, PointLimitGivesNoPoint) {
  new_point(0, 0);
  XJLIMT.limit[kPoint - 1] = 1;
  double x = 9, y = 9, z = 0;
  EXPECT_EQ(merged_point(x, y, z, 0.01f), 0);
  int32_t n = 77, ierr = 0;
  GSETP1(x, y, z, n, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(n, 77);
}

TEST_F(AddPointsLines, IdenticalEndPointsAreRefusedWithTheMessageOnlyWhenAsked) {
  int32_t p = new_point(0, 0);
  EXPECT_EQ(add_line(p, p, 0), 0);
  EXPECT_TRUE(g_fake_graphics_messages.status_lines.empty());
  EXPECT_EQ(add_line(p, p, 1), 0);
  ASSERT_EQ(g_fake_graphics_messages.status_lines.size(), 1u);
  EXPECT_NE(g_fake_graphics_messages.status_lines[0].find("Start and End Points identical, Line not added."),
            std::string::npos);
  EXPECT_EQ(XJCONT.highest[kLine - 1], 0);
  EXPECT_TRUE(build::list_of(p).empty());
}

TEST_F(AddPointsLines, AddedLineIsStoredRegisteredAndTakesTheGivenLineState) {
  int32_t a = new_point(0, 0), b = new_point(1, 0);
  XJLAY0.current_layer = 5;
  XJLAY0.state_array[4] = 1;
  int32_t pts[2] = {a, b}, pen = 3, ltype = 2, thick = 4, msg = 1, draw = 1, line = -1, ierr = -1;
  ADDLN1(pts, pen, ltype, thick, msg, draw, line, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(line, 1);
  int32_t q1 = 0, q2 = 0;
  GETLNP(line, q1, q2);
  EXPECT_EQ(q1, a);
  EXPECT_EQ(q2, b);
  EXPECT_EQ(build::list_of(a), std::vector<int32_t>{1});
  EXPECT_EQ(build::list_of(b), std::vector<int32_t>{1});
  NSTLIN(line);
  EXPECT_EQ(XJLLAY.layer_word, (2 << 20) + 5);
  EXPECT_EQ(XJLLAY.pen_word, (3 << 16) + 4);
  // The given state stays current, but the line type is set back to 0 to draw.
  EXPECT_EQ(text_fake.pen, 3);
  EXPECT_EQ(text_fake.thick, 4);
  EXPECT_EQ(view_fake_log(), (std::vector<std::string>{"LINSN3 0", "XJWL1 1"}));

  // No search for an existing line: the same pair again is a second line.
  EXPECT_EQ(add_line(a, b), 2);
  EXPECT_EQ(build::list_of(a), (std::vector<int32_t>{1, 2}));
}

TEST_F(AddPointsLines, LineLimitAddsNothing) {
  int32_t a = new_point(0, 0), b = new_point(1, 0);
  XJLIMT.limit[kLine - 1] = 0;
  EXPECT_EQ(add_line(a, b), 0);
  EXPECT_TRUE(build::list_of(a).empty());
}

TEST_F(AddPointsLines, Gaddl1SharesEndPointsWithinAHundredThousandthOfTheTolerance) {
  text_fake.pen = 7;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 10, y2 = 0, z2 = 0;
  int32_t line = 0, ierr = 0;
  GADDL1(x1, y1, z1, x2, y2, z2, line, ierr);
  ASSERT_EQ(ierr, 0);
  double x3 = 10.000005, y3 = 0, z3 = 0, x4 = 10, y4 = 5, z4 = 0;
  int32_t second = 0;
  GADDL1(x3, y3, z3, x4, y4, z4, second, ierr);
  ASSERT_EQ(ierr, 0);
  int32_t p1 = 0, p2 = 0, q1 = 0, q2 = 0;
  GETLNP(line, p1, p2);
  GETLNP(second, q1, q2);
  EXPECT_EQ(q1, p2);
  EXPECT_EQ(x3, 10.0);
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 3);
  EXPECT_EQ(build::list_of(p2), (std::vector<int32_t>{line, second}));
  NSTLIN(second);
  EXPECT_EQ(XJLLAY.pen_word >> 16, 7);  // the current pen
}

TEST_F(AddPointsLines, Gaddl1RefusesALineWhoseEndPointCouldNotBeStored) {
  XJLIMT.limit[kPoint - 1] = 1;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 10, y2 = 0, z2 = 0;
  int32_t line = 0, ierr = 0;
  GADDL1(x1, y1, z1, x2, y2, z2, line, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(XJCONT.highest[kLine - 1], 0);
  EXPECT_TRUE(g_fake_graphics_messages.status_lines.empty());  // not "identical"
  EXPECT_TRUE(build::list_of(1).empty());
}

TEST_F(AddPointsLines, UserListsHoldEachReferenceOnceInOrderOfArrival) {
  int32_t p = new_point(0, 0), q = new_point(1, 1), r = new_point(2, 2);
  int32_t n = 4;
  GSETCU(p, n);
  GSETSY(p, n);
  GSETPL(p, n);
  GSETCU(p, n);
  int32_t ref = kCurveIdBase + 4;
  GSETXX(p, ref);
  EXPECT_EQ(build::list_of(p), (std::vector<int32_t>{kCurveIdBase + 4, kSymbolIdBase + 4, kPlaneIdBase + 4}));

  int32_t circle = 9;
  GSETCI(p, q, q, circle);
  EXPECT_EQ(build::list_of(q), std::vector<int32_t>{kCircleIdBase + 9});
  int32_t none = 0;
  GSETCI(q, r, none, circle);
  EXPECT_EQ(build::list_of(r), std::vector<int32_t>{kCircleIdBase + 9});
  GSETCE(none, circle);  // nothing: not a point
  int32_t zero = 0;
  EXPECT_EQ(XJNEXT.next_cell - kFirstSpareCell, 6);  // one cell per entry, none wasted
  GSETXX(zero, ref);
  EXPECT_EQ(XJNEXT.next_cell - kFirstSpareCell, 6);
}

// A user goes into the cell its point's list ends in: a last cell that has a
// successor already keeps it (no new cell is taken, so the user is entered
// even with every cell used), a new cell is taken only for a cell without
// one, and with no cell left nothing is entered (traced). A point whose head
// cell was never written takes the user as well.
TEST_F(AddPointsLines, AUserGoesIntoTheCellItsListEndsIn) {
  int32_t p = new_point(0, 0), q = new_point(1, 0);
  int32_t a = kCurveIdBase + 1, c = kCurveIdBase + 3, d = kCurveIdBase + 4;
  GSETXX(p, a);
  int32_t head = p, value = 0, last = 0;
  LPTBRK(head, value, last);
  int32_t zero = 0, kept = XJNEXT.next_cell++;
  LPTPCK(last, zero, kept);  // the list ends in a cell with a successor
  const int32_t spare_before = XJNEXT.next_cell;
  GSETXX(p, c);
  EXPECT_EQ(build::list_of(p), (std::vector<int32_t>{a, c}));
  EXPECT_EQ(XJNEXT.next_cell, spare_before);
  int32_t v = 0, n = 0;
  LPTBRK(last, v, n);
  EXPECT_EQ(n, kept);

  // The same with every cell used: entered in the kept successor's place
  // only where no new cell is needed.
  int32_t successor = spare_before;
  LPTPCK(kept, zero, successor);  // kept now ends the list, with a successor
  XJNEXT.next_cell = kLastCell + 1;
  GSETXX(p, d);
  EXPECT_EQ(build::list_of(p), (std::vector<int32_t>{a, c, d}));
  {
    ScopedTraceCapture trace;
    GSETXX(q, d);  // q's head has no successor and none is left
    EXPECT_NE(trace.take().find("no link cell left"), std::string::npos);
  }
  EXPECT_TRUE(build::list_of(q).empty());
  EXPECT_EQ(XJNEXT.next_cell, kLastCell + 1);

  XJNEXT.next_cell = spare_before;
  int32_t unwritten = 5000;  // beyond every head cell written
  GSETXX(unwritten, d);
  EXPECT_EQ(build::list_of(unwritten), std::vector<int32_t>{d});
  EXPECT_EQ(XJNEXT.next_cell, spare_before + 1);
}

TEST_F(AddPointsLines, UserListsStayUnchangedWhileABlockIsRead) {
  int32_t p = new_point(0, 0), q = new_point(1, 0);
  g_in_refsym = 1;
  int32_t n = 1, pts[2] = {p, q};
  GSETLN(pts, n);
  GSETCU(p, n);
  GSETSY(p, n);
  GSETPL(p, n);
  GSETCI(p, q, q, n);
  GSETCE(q, n);
  EXPECT_EQ(add_line(p, q), 1);  // the line is stored, but not hooked in
  EXPECT_TRUE(build::list_of(p).empty());
  EXPECT_TRUE(build::list_of(q).empty());
  g_in_refsym = 0;
  GSETLN(pts, n);
  EXPECT_EQ(build::list_of(p), std::vector<int32_t>{1});
}

// The merge search as a plain walk from the highest point down, for checking
// the indexed search against it.
int32_t walk_search(double x, double y, double z, double eps) {
  int32_t n = 0;
  double best = 1e10;
  for (int32_t i = XJCONT.highest[0]; i >= XJCONT.block_start[0]; --i) {
    double p[3];
    GETXYZ(i, p);
    double dx = std::fabs(x - p[0]), dy = std::fabs(y - p[1]), dz = std::fabs(z - p[2]);
    if (dx > eps || dy > eps || dz > eps || !(dx + dy + dz < best)) continue;
    int32_t use = 0;
    CKPTLK(i, use);
    if (use == 1) continue;
    best = dx + dy + dz;
    n = i;
    if (best < 1e-20) break;
  }
  return n;
}

TEST_F(AddPointsLines, IndexedSearchFindsWhatTheWalkFinds) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(0.0, 20.0);
  std::uniform_int_distribution<int> pick(0, 5);
  const float tols[] = {0.0f, 0.01f, 0.5f, 2.0f, 0.03f};
  double xyz[3];
  for (int step = 0; step < 4000; ++step) {
    // Coordinates on a coarse raster so that hits and near misses are common.
    double x = std::round(coord(rng) * 4) / 4, y = std::round(coord(rng) * 4) / 4, z = 0;
    if (pick(rng) == 0) z = 0.5;
    float tol = tols[pick(rng) % 5];
    float t = std::fabs(tol) > 0.02f ? tol : tol * 0.001f;
    double eps = std::fabs(t) > 1e-8f ? static_cast<double>(std::fabs(t)) : -1.0;
    int32_t expect = eps > 0 ? walk_search(x, y, z, eps) : 0;
    double qx = x, qy = y, qz = z;
    int32_t n = merged_point(qx, qy, qz, tol);
    ASSERT_EQ(n, expect == 0 ? XJCONT.highest[0] : expect) << "step " << step;
    if (expect != 0) {
      GETXYZ(n, xyz);
      ASSERT_EQ(qx, xyz[0]);
    }
    // Writes by others: a point moved into reach, a point deleted, a new block.
    int32_t r = pick(rng);
    if (step % 97 == 0 && XJCONT.highest[0] > 3) {
      int32_t p = XJCONT.highest[0] / 2;
      double to[3] = {std::round(coord(rng) * 4) / 4, std::round(coord(rng) * 4) / 4, 0};
      PUTXYZ(p, to);
    } else if (step % 131 == 0 && XJCONT.highest[0] > 3) {
      int32_t p = XJCONT.highest[0] - 2;
      LPTDEL(p);
    } else if (step % 1500 == 1499) {
      int32_t mode = 1;
      CHANGB(mode);
    } else if (r == 1 && XJCONT.highest[0] > 2) {
      add_line(XJCONT.highest[0], XJCONT.highest[0] - 1);
      if (pick(rng) == 0) DISABLE_LINE(XJCONT.highest[1]);
    }
  }
}

TEST_F(AddPointsLines, PointMovedIntoReachIsFoundAfterTheIndexWasBuilt) {
  for (int i = 0; i < 2000; ++i) {
    double x = i, y = 0, z = 0;
    merged_point(x, y, z, 0.5f);
  }
  double to[3] = {5000.1, 0, 0};
  int32_t p = 10;
  PUTXYZ(p, to);
  // Enough searches to outlast the walks the rebuild waits for.
  for (int i = 0; i < 5; ++i) {
    double x = 5000, y = 0, z = 0;
    EXPECT_EQ(merged_point(x, y, z, 0.5f), 10);
  }
}

}  // namespace

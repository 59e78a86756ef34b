/*
 * Builds small databases and checks that a polyline made compact reads back the vertices it had.
 * The tests take a mark, add points and a curve, copy the coordinates, call compact_added_curve
 * and compare. The order matters: the mark must precede the points it is to cover, and the
 * coordinates must be copied before the call, which drops or renumbers the new points. Further
 * tests cover refused curves, expansion and the database clear.
 */
#include "database/compact_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "database/add_points_lines.h"
#include "database/clear_database.h"
#include "database/curve_create.h"
#include "database/testing/fresh_database.h"
#include "database/testing/link_lists.h"

namespace {

// Two doubles without padding, so same() can compare the raw bytes.
struct XY {
  double x, y;
};

class CompactCurves : public FreshDatabase {
 protected:
  // The compact store is looked up by curve number alone, so an entry left behind could answer for
  // a curve of the next test with the same number.
  void TearDown() override {
    clear_compact_curves();
    FreshDatabase::TearDown();
  }

  // A new point, never merged with another.
  static int32_t point(double x, double y, double z = 0.0) {
    int32_t n = 0, ierr = 0;
    GSETP0(x, y, z, n, ierr);
    EXPECT_EQ(ierr, 0);
    return n;
  }
  // A curve of the type through the points, as the readers store it.
  static int32_t curve(std::vector<int32_t> pts, int32_t type = 6) {
    int32_t count = static_cast<int32_t>(pts.size()), n = 0, ierr = 0, thickness = 0;
    ADD_CUR(pts.data(), count, type, n, ierr, thickness);
    EXPECT_EQ(ierr, 0);
    return n;
  }
  // A curve's list starts at cell curve_base + n; a point's user list starts at the cell of the
  // point's own number, so the tests pass p itself to link_list_values.
  static std::vector<int32_t> vertex_list(int32_t n) { return link_list_values(NSHIFT.curve_base + n); }
  static XY at(int32_t p) {
    double x = 0, y = 0, z = 0;
    pnt_get(p, x, y, z);
    return {x, y};
  }
  // Gives an empty list for a curve that is not compact, since its size is then 0.
  static std::vector<XY> compact_vertices(int32_t n) {
    std::vector<XY> v;
    for (int32_t i = 0; i < compact_curve_size(n); ++i) {
      XY p{};
      compact_curve_vertex(n, i, p.x, p.y);
      v.push_back(p);
    }
    return v;
  }
  // Bit for bit, so that a zero's sign counts.
  static bool same(const XY& a, const XY& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  // A difference in size leaves this helper before the loop could index past the shorter list; the
  // calling test goes on.
  static void expect_same(const std::vector<XY>& got, const std::vector<XY>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(same(got[i], want[i])) << "vertex " << i << ": (" << got[i].x << ", " << got[i].y << ") for ("
                                         << want[i].x << ", " << want[i].y << ")";
  }
};

TEST_F(CompactCurves, APolylineKeepsTheVerticesItDrawsAndOnlyItsLastThreePoints) {
  const int32_t e1 = point(0, 0), e2 = point(0.025, 0.05);
  const int32_t a = curve({e1, e2});
  // Taken after e1, e2 and the first curve, so the addition consists of the six new points and
  // curve b.
  const DatabaseMark before = database_mark();
  std::vector<int32_t> q;
  for (int32_t k = 1; k <= 6; ++k) q.push_back(point(k * 0.025, -k * 0.075));
  // Shares e2 with the earlier curve, repeats q1 straight after itself (one
  // entry) and comes back to q2 later (an entry again).
  const int32_t b = curve({e2, q[0], q[0], q[1], q[2], q[1], q[3], q[4], q[5]});
  // Copied now because the numbers in q stop naming these points once the curve is compact. Nine
  // references less the one immediate repeat give eight entries.
  std::vector<XY> drawn = {at(e2), at(q[0]), at(q[1]), at(q[2]), at(q[1]), at(q[3]), at(q[4]), at(q[5])};
  ASSERT_TRUE(compact_added_curve(before, 0.025));

  expect_same(compact_vertices(b), drawn);
  EXPECT_TRUE(vertex_list(b).empty());
  EXPECT_TRUE(vertex_list(a) == std::vector<int32_t>({e1, e2}));
  // The last three points follow the earlier ones, each listing the curve.
  EXPECT_EQ(XJCONT.highest[kPoint - 1], before.points + 3);
  EXPECT_EQ(XJCONT.count[kPoint - 1], before.points + 3);
  for (int32_t k = 1; k <= 3; ++k) {
    const int32_t p = before.points + k;
    // k = 1 to 3 reads drawn[5] to drawn[7], the places of q[3], q[4] and q[5].
    EXPECT_TRUE(same(at(p), drawn[size_t(k) + 4])) << p;
    EXPECT_TRUE(link_list_values(p) == std::vector<int32_t>({kCurveIdBase + b})) << p;
  }
  // The shared point must list b again after b's cells were taken back. Its new end and one for
  // each of the three kept points make the four cells counted next.
  EXPECT_TRUE(link_list_values(e2) == std::vector<int32_t>({kCurveIdBase + a, kCurveIdBase + b}));
  // Of the cells the curve took only the four new ends of those lists stay.
  EXPECT_EQ(XJNEXT.next_cell, before.next_cell + 4);

  // The database goes on from there: a further curve from the last kept point.
  const int32_t r = point(1, 1);
  EXPECT_EQ(r, before.points + 4);
  const int32_t c = curve({before.points + 3, r});
  EXPECT_TRUE(vertex_list(c) == std::vector<int32_t>({before.points + 3, r}));
  // The kept point's user list must still be able to grow after the cells behind it were given
  // back.
  EXPECT_TRUE(link_list_values(before.points + 3) == std::vector<int32_t>({kCurveIdBase + b, kCurveIdBase + c}));
  EXPECT_TRUE(link_list_values(r) == std::vector<int32_t>({kCurveIdBase + c}));
  EXPECT_EQ(compact_curve_size(c), 0);
}

TEST_F(CompactCurves, EveryCoordinateReadsBackBitForBit) {
  const double unit = 0.025;
  // The values lie on both sides of what a 32-bit multiple can hold: 2147483647 is the largest
  // such multiple, 4e12 is far beyond it, and nextafter misses the unit by the smallest possible
  // step. An integer 0 cannot carry the sign of -0.0.
  const double cases[] = {0.0,        -0.0,           unit,  -7 * unit, 40000 * unit, 2147483647.0 * unit,
                          1.0 / 3.0, 0.1 + 1e-17,    1e300, -2.5e-310, 4e12 * unit,  std::nextafter(unit, 1.0)};
  for (const double v : cases) {
    SCOPED_TRACE(v);
    const DatabaseMark before = database_mark();
    std::vector<int32_t> pts;
    // The value is x of the third vertex and y of the fourth, so it is tried in both coordinates
    // among ordinary ones. Five points are more than the three that are kept, and no two
    // neighbours coincide.
    for (int32_t k = 0; k < 5; ++k) pts.push_back(point(k == 2 ? v : k * unit, k == 3 ? v : -k * unit));
    std::vector<XY> want;
    for (int32_t p : pts) want.push_back(at(p));
    const int32_t n = curve(pts);
    ASSERT_TRUE(compact_added_curve(before, unit));
    expect_same(compact_vertices(n), want);
  }
}

// Each case breaks one condition, and the refused curve must keep its vertex list, points and
// cells.
TEST_F(CompactCurves, WhatIsNotAPlainPolylineOfNewPointsStaysAsItIs) {
  struct Case {
    const char* what;
    int32_t type;
    int32_t points;
    double z;
    bool line_too;
  } cases[] = {
      {"a closed curve", -1, 6, 0.0, false},
      {"a spline", 34, 6, 0.0, false},
      {"a point off the plane", 6, 6, 1.0, false},
      {"another entity of the same addition", 6, 6, 0.0, true},
      {"no more points than it would keep", 6, 3, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DatabaseMark before = database_mark();
    std::vector<int32_t> pts;
    // Only the second point leaves the plane, so looking at the first or last vertex would not be
    // enough.
    for (int32_t k = 0; k < c.points; ++k) pts.push_back(point(k, k * 2.0, k == 1 ? c.z : 0.0));
    if (c.line_too) {
      // The line reuses two of the curve's points, so the addition holds a second entity without
      // extra points.
      int32_t ends[2] = {pts[0], pts[1]}, line = 0, ierr = 0;
      GADDLN(ends, line, ierr);
    }
    const int32_t n = curve(pts, c.type);
    // The numbers just before the refused call; the highest point and the next free cell must
    // still equal them afterwards.
    const DatabaseMark after = database_mark();
    EXPECT_FALSE(compact_added_curve(before, 1.0));
    EXPECT_EQ(compact_curve_size(n), 0);
    EXPECT_TRUE(vertex_list(n) == pts);
    EXPECT_EQ(XJCONT.highest[kPoint - 1], after.points);
    EXPECT_EQ(XJNEXT.next_cell, after.next_cell);
  }
}

TEST_F(CompactCurves, ExpandingGivesEveryCompactCurveItsPointsAgainAndAClearForgetsThem) {
  const DatabaseMark before = database_mark();
  std::vector<int32_t> pts;
  for (int32_t k = 0; k < 7; ++k) pts.push_back(point(k * 0.5, k * k * 0.25));
  std::vector<XY> want;
  for (int32_t p : pts) want.push_back(at(p));
  const int32_t n = curve(pts);
  ASSERT_TRUE(compact_added_curve(before, 0.25));
  // An ordinary curve through two of the three kept points, so expansion must leave those points
  // in place.
  const int32_t plain = curve({before.points + 1, before.points + 2});

  expand_compact_curves();
  EXPECT_EQ(compact_curve_size(n), 0);
  const std::vector<int32_t> list = vertex_list(n);
  std::vector<XY> got;
  for (int32_t p : list) {
    got.push_back(at(p));
    // The new points list n alone. A reused kept point could also list the plain curve.
    EXPECT_TRUE(link_list_values(p) == std::vector<int32_t>({kCurveIdBase + n})) << p;
  }
  expect_same(got, want);
  EXPECT_TRUE(vertex_list(plain) == std::vector<int32_t>({before.points + 1, before.points + 2}));

  // A fresh mark is needed because expansion has itself added points.
  const DatabaseMark again = database_mark();
  std::vector<int32_t> more;
  for (int32_t k = 0; k < 5; ++k) more.push_back(point(k, 1));
  const int32_t m = curve(more);
  ASSERT_TRUE(compact_added_curve(again, 1.0));
  EXPECT_EQ(compact_curve_size(m), 5);
  // The clear has to empty the compact store too, or m would still report five vertices.
  INITS2();
  EXPECT_EQ(compact_curve_size(m), 0);
}

}  // namespace

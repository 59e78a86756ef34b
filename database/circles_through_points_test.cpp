/*
 * Checks how circles, arcs and ellipses are built from points, and how a circle's local frame is
 * set up from its record. The tests make points in an emptied database, build circles through
 * XJCAD1, which also draws, or through XJCIR, which only stores, and then read the record back.
 * The user lists of the points show whether the circle was entered, and the fakes log the drawing
 * calls, messages and display list records. Much of the state is global, so the fixture resets it
 * around each test, and tests that loop over cases repeat that reset by hand.
 */
#include "database/circles_through_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/add_points_lines.h"
#include "database/extents.h"
#include "database/fakes/frame_services_fakes.h"
#include "database/local_frames.h"
#include "database/testing/fresh_database.h"
#include "database/testing/link_lists.h"
#include "geometry/fakes/view_fake_log.h"
#include "geometry/matrices.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "runtime/fakes/graphics_fakes_messages.h"

namespace {

constexpr double kPi = 3.141592653589793;

class CirclesThroughPoints : public FreshDatabase {
 protected:
  // The database comes first, then the state the tests change outside it: the fakes and their
  // logs, the segment count, and the axes blocks. Without this a count of 48 or a tilted frame set
  // by one test would reach the next.
  void SetUp() override {
    FreshDatabase::SetUp();
    frame_services_fake = FrameServicesFake{};
    view_fake_log().clear();
    XJCIR_COM = XjCirComBlock{};
    XJM11 = XjM11Block{};
    XJM33 = XjM33Block{};
    IROTL0();
    reset_fake_graphics_messages();
  }
  void TearDown() override {
    XJM11 = XjM11Block{};
    XJM33 = XjM33Block{};
    IROTL0();
    FreshDatabase::TearDown();
  }

  // Because points never merge here, two calls with the same coordinates give two numbers, which
  // the zero radius test relies on. In an emptied database the numbers run up from 1.
  static int32_t point(double x, double y, double z = 0.0) {
    int32_t n = 0;
    float tol = 0.0f;  // always a new point
    GSETPT(x, y, z, n, tol);
    return n;
  }

  // Returns a copy, so the result stays valid when another circle is loaded into XJCIRC.
  static CircleRecord circle(int32_t n) {
    GSTCIR(n);
    return XJCIRC.rec;
  }

  // How often circle n stands in point p's user list.
  static int32_t users(int32_t p, int32_t n) {
    // The list holds circle n as kCircleIdBase + n. Counting the entries instead of looking for
    // one also shows a circle that was entered twice.
    const std::vector<int32_t> list = link_list_values(p);
    return static_cast<int32_t>(std::count(list.begin(), list.end(), kCircleIdBase + n));
  }
  // Circle points that list circle n among their users.
  static bool uses(int32_t p, int32_t n) { return users(p, n) > 0; }
};

// Start and end lie around a centre at (0, 0); mode is the one handed to XJCAD1.
struct ArcCase {
  const char* what;
  double sx, sy, ex, ey;
  int32_t mode;
  bool exchanged;  // the record runs from the given end to the given start
};

// From (0, 1) to (1, 0) is 270 degrees counter-clockwise. Mode 0 keeps that arc and its order,
// while mode 1 wants the 90 degrees the other way, so the ends are exchanged. From (-1, 1) to (1,
// 1) it is the same: 270 degrees against 90. A half turn is 180 degrees either way and keeps its
// order.
TEST_F(CirclesThroughPoints, ArcRunsCounterClockwiseFromStartToEnd) {
  const ArcCase cases[] = {
      {"quarter, minor", 1, 0, 0, 1, 1, false},
      {"three quarters asked minor", 0, 1, 1, 0, 1, true},
      {"three quarters as given", 0, 1, 1, 0, 0, false},
      {"quarter as given", 1, 0, 0, 1, 0, false},
      {"half turn", 1, 0, -1, 0, 1, false},
      {"minor the other way round", -1, 1, 1, 1, 1, true},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new database for each case makes the circle number 1 again and leaves just this case's
    // calls in the log.
    TearDown();
    SetUp();
    int32_t centre = point(0, 0), start = point(c.sx, c.sy), end = point(c.ex, c.ey);
    int32_t fourth = 0, segments = 0, ratio = 0, n = -1, mode = c.mode;
    XJCAD1(centre, start, end, fourth, segments, ratio, n, mode);
    ASSERT_EQ(n, 1);
    CircleRecord rec = circle(n);
    EXPECT_EQ(rec.word(circle_word::kCentre), centre);
    EXPECT_EQ(rec.word(circle_word::kStart), c.exchanged ? end : start);
    EXPECT_EQ(rec.word(circle_word::kEnd), c.exchanged ? start : end);
    EXPECT_EQ(rec.word(circle_word::kRatio), 10000);
    // Set before the exchange, so it remains the requested end even where that point has become
    // the stored start.
    EXPECT_EQ(rec.word(circle_word::kFourth), end);  // a circle's fourth point is the end
    EXPECT_EQ(rec.word(circle_word::kSegments), 32);
    for (int32_t p : {centre, start, end}) EXPECT_EQ(users(p, n), 1) << p;
    EXPECT_EQ(view_fake_log(), (std::vector<std::string>{"LINMOD 0", "XJWCA 1"}));
  }
}

TEST_F(CirclesThroughPoints, SwapIsReportedAndTheFourthPointKept) {
  // The work record's centre merges with this point. With the two points below that makes three,
  // so the start at (0, 1) is the one point XJCIR has to add, number 4.
  int32_t centre_unused = point(0, 0);
  int32_t end = point(1, 0);
  int32_t fourth_point = point(0, -1);
  (void)centre_unused;
  // A clockwise quarter from (0, 1) to (1, 0): stored the other way round.
  double work[kCircleWorkSize] = {0, 0, 0, 0, 1, 0, -kPi / 2};
  int32_t fourth = fourth_point, ratio = 5000, segments = 0, count = 0, n = 0, swapped = -1,
          opacity = 0;
  // The sweep asked for is 1.57 in magnitude, but counter-clockwise from (0, 1) to (1, 0) is 4.71,
  // so start and end change places.
  XJCIR(work, end, fourth, ratio, segments, count, n, swapped, opacity);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(swapped, 1);
  CircleRecord rec = circle(n);
  EXPECT_EQ(rec.word(circle_word::kStart), end);
  EXPECT_EQ(rec.word(circle_word::kEnd), 4);  // the start, created by the adder
  EXPECT_EQ(rec.word(circle_word::kFourth), fourth_point);
  EXPECT_EQ(rec.word(circle_word::kRatio), 5000);
  EXPECT_TRUE(uses(fourth_point, n));
  EXPECT_EQ(segments, 32);
  EXPECT_EQ(count, 32);
  EXPECT_TRUE(view_fake_log().empty());  // XJCIR does not draw
}

TEST_F(CirclesThroughPoints, FullCircleHasNoSweepCheck) {
  // The sweep would not match any arc: a full circle ignores it.
  double work[kCircleWorkSize] = {5, 5, 0, 7, 5, 0, 1.0};
  int32_t end = 0, fourth = 0, ratio = 10000, segments = 0, count = 0, n = 0, swapped = -1,
          opacity = 1;
  XJCIR(work, end, fourth, ratio, segments, count, n, swapped, opacity);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(swapped, 0);
  CircleRecord rec = circle(n);
  const int32_t start = rec.word(circle_word::kStart);
  // XJCIR writes the start's number back into the caller's end.
  EXPECT_EQ(end, start);
  EXPECT_EQ(rec.word(circle_word::kEnd), start);
  EXPECT_EQ(rec.word(circle_word::kFourth), start);
  // Start and end are one point here, and it lists the circle just once.
  EXPECT_EQ(users(start, n), 1);
  // The cast to unsigned makes the shift give 1; a signed word with its top bit set would give -1.
  EXPECT_EQ(static_cast<uint32_t>(rec.word(circle_word::kLayer)) >> 31, 1u);  // opacity bit
  EXPECT_EQ(rec.word(circle_word::kLayer) & 0xFFF, XJLAY0.current_layer);
  // The extents still hold the starting value from SETMAX, since creating a circle does not
  // measure it.
  EXPECT_EQ(rec.dbl(circle_word::kExtents), -1e20);
}

TEST_F(CirclesThroughPoints, EllipseTakesTheStartAsFourthPoint) {
  int32_t centre = point(0, 0), start = point(2, 0), end = point(0, 1);
  int32_t fourth = 0, segments = 32, ratio = 5000, n = 0, mode = 0;
  // With fourth 0 the start serves as fourth point as well, so it is handed to both GSETCI and
  // GSETCE, which must still leave a single entry. The quarter from (2, 0) to (0, 1) is
  // counter-clockwise, so nothing is exchanged.
  XJCAD1(centre, start, end, fourth, segments, ratio, n, mode);
  ASSERT_EQ(n, 1);
  CircleRecord rec = circle(n);
  EXPECT_EQ(rec.word(circle_word::kRatio), 5000);
  EXPECT_EQ(rec.word(circle_word::kFourth), start);
  EXPECT_EQ(users(start, n), 1);  // entered once, though start and fourth
}

TEST_F(CirclesThroughPoints, PenLayerAndSegmentsComeFromTheCurrentState) {
  text_fake.pen = 7;
  text_fake.thick = 3;
  XJLAY0.current_layer = 12;
  XJCIR_COM.segments = 48;
  int32_t centre = point(0, 0), start = point(1, 0), end = point(0, 1);
  int32_t fourth = 0, segments = 0, ratio = 0, n = 0, mode = 1;
  // The segments argument of 0 has no influence: the record takes the 48 from XJCIR_COM.
  XJCAD1(centre, start, end, fourth, segments, ratio, n, mode);
  CircleRecord rec = circle(n);
  // The pen stands in the upper 16 bits and the line thickness in the lower ones.
  EXPECT_EQ(rec.word(circle_word::kPen), 7 * 65536 + 3);
  EXPECT_EQ(rec.word(circle_word::kLayer) & 0xFFF, 12);
  EXPECT_EQ(rec.word(circle_word::kSegments), 48);
  EXPECT_EQ(XJCIR_COM.ratio, 10000);
}

TEST_F(CirclesThroughPoints, ZeroRadiusIsRefused) {
  // Two point numbers at one place. XJCIR looks both up by coordinates and gets the same number
  // for centre and start, which is what it refuses.
  int32_t centre = point(3, 3), same = point(3, 3), end = point(4, 3);
  int32_t fourth = 0, segments = 0, ratio = 0, n = -1, mode = 1;
  XJCAD1(centre, same, end, fourth, segments, ratio, n, mode);
  EXPECT_EQ(n, 0);
  // The refusal comes before a circle number is taken, so the highest number stays 0.
  EXPECT_EQ(XJCONT.highest[kCircle - 1], 0);
  EXPECT_TRUE(view_fake_log().empty());  // nothing drawn
  ASSERT_EQ(g_fake_graphics_messages.status_lines.size(), 1u);
  EXPECT_EQ(g_fake_graphics_messages.status_lines[0],
            "*** Circle with zero radius or cannot be constructed");
}

TEST_F(CirclesThroughPoints, NoCircleNumberLeft) {
  XJLIMT.limit[kCircle - 1] = 0;
  int32_t centre = point(0, 0), start = point(1, 0), end = point(0, 1);
  int32_t fourth = 0, segments = 0, ratio = 0, n = -1, mode = 1;
  XJCAD1(centre, start, end, fourth, segments, ratio, n, mode);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(view_fake_log().empty());
  // 1 is the number the circle would have had; the centre must not list it.
  EXPECT_FALSE(uses(centre, 1));
}

TEST_F(CirclesThroughPoints, SymbolFrameAnglesForModeBelowZero) {
  XJTEXT.rec.set_dbl(symbol_word::kAngles, 10.0);
  XJTEXT.rec.set_dbl(symbol_word::kAngles + 2, 20.0);
  XJTEXT.rec.set_dbl(symbol_word::kAngles + 4, 30.0);
  int32_t centre = point(0, 0), start = point(1, 0), end = point(0, 1);
  int32_t fourth = 0, segments = 0, ratio = 0, n = 0, mode = -1;
  // XJCIR first stores the angles of the local axes, all 0 here; the 10, 20 and 30 show that the
  // symbol's angles replaced them afterwards.
  XJCAD1(centre, start, end, fourth, segments, ratio, n, mode);
  CircleRecord rec = circle(n);
  EXPECT_EQ(rec.dbl(circle_word::kFrame), 10.0);
  EXPECT_EQ(rec.dbl(circle_word::kFrame + 2), 20.0);
  EXPECT_EQ(rec.dbl(circle_word::kFrame + 4), 30.0);
  EXPECT_EQ(rec.word(circle_word::kStart), start);  // a quarter: not exchanged
}

TEST_F(CirclesThroughPoints, NewCircleTakesTheLocalAxesAngles) {
  double zero = 0, a = 30, one = 1;
  VTRAN0(one, one, one, zero, zero, zero, a, zero, zero, XJM33.local_to_global);
  XJM33.local_on = 1;
  double a1 = -1, a2 = -1, a3 = -1;
  GCTRAN(a1, a2, a3);
  EXPECT_NEAR(a1, 30.0, 1e-9);
  EXPECT_NEAR(a2, 0.0, 1e-9);
  EXPECT_NEAR(a3, 0.0, 1e-9);
  // With the local axes reset the angles must fall back to 0, and the earlier 30 must not remain.
  XJM33 = XjM33Block{};
  GCTRAN(a1, a2, a3);
  EXPECT_EQ(a1, 0.0);
  EXPECT_EQ(a2, 0.0);
  EXPECT_EQ(a3, 0.0);
}

// Both points are at distance sqrt(2) from the centre and 60 degrees apart. Going from (0, 1, 1)
// to (1, 0, 1) by the minor arc is clockwise seen from above, so the record runs the other way;
// from (1, 0, 1) to (0, 1, 1) the order stays, with mode 1 or 0.
TEST_F(CirclesThroughPoints, ArcInATiltedPlaneThroughThreePoints) {
  // The arc lies in the plane through (0, 0, 0), (0, 1, 1) and (1, 0, 1).
  struct Tilted {
    double s[3], e[3];
    int32_t mode;
    bool exchanged;
  } cases[] = {
      {{0, 1, 1}, {1, 0, 1}, 1, true},  // the minor arc runs clockwise seen from above
      {{1, 0, 1}, {0, 1, 1}, 1, false},
      {{1, 0, 1}, {0, 1, 1}, 0, false},
  };
  XJM11.has_3d_points = 1;
  for (const Tilted& c : cases) {
    TearDown();
    SetUp();
    // SetUp has just cleared XJM11, so the flag is set again for each case.
    XJM11.has_3d_points = 1;
    // Copies go to COLTRA, so the case keeps its own coordinates for the points and the checks
    // below.
    double cp[3] = {0, 0, 0}, sp[3] = {c.s[0], c.s[1], c.s[2]}, ep[3] = {c.e[0], c.e[1], c.e[2]};
    int32_t spare = 0, circle_mode = 0;
    COLTRA(circle_mode, cp[0], cp[1], cp[2], sp[0], sp[1], sp[2], ep[0], ep[1], ep[2], spare);
    // With this flag set GCTRAN takes the angles from the frame COLTRA made; otherwise the circle
    // would get those of the local axes.
    ASSERT_EQ(XJCIR2.three_point, 1);
    int32_t centre = point(0, 0, 0), start = point(c.s[0], c.s[1], c.s[2]),
            end = point(c.e[0], c.e[1], c.e[2]);
    int32_t fourth = 0, segments = 0, ratio = 0, n = 0, mode = c.mode;
    XJCAD1(centre, start, end, fourth, segments, ratio, n, mode);
    ASSERT_EQ(n, 1);
    CircleRecord rec = circle(n);
    EXPECT_EQ(rec.word(circle_word::kStart), c.exchanged ? end : start);
    // The stored frame holds the circle: its points lie in the local plane.
    int32_t k = -1;
    // Builds the frame again from the stored angles, so the checks below test the record and not
    // what COLTRA left behind.
    CIRTRA(n, k);
    EXPECT_EQ(k, 0);
    ASSERT_EQ(XJLOCA.circle_in_use, 1);
    for (const double* p : {c.s, c.e}) {
      double x = p[0], y = p[1], z = p[2];
      CIRLOC(x, y, z);
      // In the local frame the centre is the origin and the circle's plane is z = 0, so the
      // distance in x and y is the radius. CIRGLO must then lead back to the world point.
      EXPECT_NEAR(z, 0.0, 1e-9);
      EXPECT_NEAR(std::hypot(x, y), std::sqrt(2.0), 1e-9);
      CIRGLO(x, y, z);
      EXPECT_NEAR(x, p[0], 1e-9);
      EXPECT_NEAR(y, p[1], 1e-9);
      EXPECT_NEAR(z, p[2], 1e-9);
    }
  }
}

TEST_F(CirclesThroughPoints, CirtraSetsOrSwitchesOffTheCircleFrame) {
  view_graphics_fakes.recording = 1;
  double work[kCircleWorkSize] = {2, 3, 0, 4, 3, 0, 0};
  int32_t end = 0, fourth = 0, ratio = 10000, segments = 0, count = 0, n = 0, swapped = 0,
          opacity = 0;
  XJCIR(work, end, fourth, ratio, segments, count, n, swapped, opacity);
  // Set beforehand, so that the 0 below proves CIRTRA switched the frame off.
  XJLOCA.circle_in_use = 1;
  int32_t k = -1;
  CIRTRA(n, k);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(XJLOCA.circle_in_use, 0);
  ASSERT_EQ(view_graphics_fakes.list_records.size(), 1u);
  EXPECT_EQ(view_graphics_fakes.list_records[0], (std::vector<double>{129, 0, 0, 0}));

  // The same circle at z = 5: a frame that only moves the origin to its centre.
  double work5[kCircleWorkSize] = {2, 3, 5, 4, 3, 5, 0};
  int32_t n5 = 0;
  // The first XJCIR left the start's number in end; without this the second circle would be taken
  // for an arc with a given end.
  end = 0;
  XJCIR(work5, end, fourth, ratio, segments, count, n5, swapped, opacity);
  view_graphics_fakes.list_records.clear();
  CIRTRA(n5, k);
  EXPECT_EQ(XJLOCA.circle_in_use, 1);
  // The start point (4, 3, 5) less the centre (2, 3, 5) gives (2, 0, 0), as the angles are all 0.
  double x = 4, y = 3, z = 5;
  CIRLOC(x, y, z);
  EXPECT_NEAR(x, 2, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  EXPECT_NEAR(z, 0, 1e-12);
  ASSERT_EQ(view_graphics_fakes.list_records.size(), 2u);
  EXPECT_EQ(view_graphics_fakes.list_records[0], (std::vector<double>{127, 2, 3, 5}));
  EXPECT_EQ(view_graphics_fakes.list_records[1], (std::vector<double>{128, 0, 0, 0}));

  // A circle that XJCPTS has loaded for drawing takes CIRTRA's frame from its
  // centre point alone: the same flag, matrices and list records.
  for (int32_t circle : {n, n5}) {
    SCOPED_TRACE(circle);
    view_graphics_fakes.list_records.clear();
    // Cleared before each of the two calls, so that neither result can be left over from the
    // other.
    XJLOCA = {};
    CIRTRA(circle, k);
    const auto by_cirtra = XJLOCA;
    const auto records = view_graphics_fakes.list_records;
    view_graphics_fakes.list_records.clear();
    XJLOCA = {};
    int32_t p[4] = {}, zero = 0;
    double r = 0.0;
    XJCPTS(circle, p[0], p[1], p[2], p[3], zero, r);
    circle_frame_of_loaded(p[0]);
    EXPECT_EQ(XJLOCA.circle_in_use, by_cirtra.circle_in_use);
    for (int32_t i = 0; i < 16; ++i) {
      // Exact equality is right here, as both ways run the same calculation on the same centre and
      // angles.
      EXPECT_EQ(XJLOCA.circle_frame[i], by_cirtra.circle_frame[i]) << i;
      EXPECT_EQ(XJLOCA.circle_inverse[i], by_cirtra.circle_inverse[i]) << i;
    }
    EXPECT_EQ(view_graphics_fakes.list_records, records);
  }
}

TEST_F(CirclesThroughPoints, SegmentCountAndHatchState) {
  XJCIR_COM.segments = 64;
  int32_t k = 0;
  CIRNSD(k);
  EXPECT_EQ(k, 64);
  int32_t reset = 0, set = 3;
  CIRARC(reset);
  CIRARC(set);
  // The mode of 3 does not show up in the call: HATSET gets four zeros.
  EXPECT_EQ(view_fake_log(),
            (std::vector<std::string>{"HATRES", "HATSET 0 0 0 0"}));
}

}  // namespace

// Circles and arcs of a plot are circle and arc entities: CI at the pen,
// AA and AR by a sweep about a centre (also under mirrored user units), AT
// and RT through three points, and EW's wedge outline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "import/testing/curve_records.h"
#include "import/testing/staged_planes.h"
#include "plotimport/plot_settings.h"
#include "plotimport/testing/plot_read_fixture.h"

namespace {

// A circle or arc as centre, start and end point (a circle's end is its
// start).
struct Arc {
  // The order of the fields is relied on: drawn_arcs and the test tables fill them by position, as
  // centre, start, end.
  double cx, cy, sx, sy, ex, ey;
};

std::vector<double> point_xy(int32_t p) {
  const std::vector<double> xyz = xyz_of(p);
  return {xyz[0], xyz[1]};
}

// Reads the drawing back through the shared XJCIRC record. Entity numbers run from 1, and GSTCIR
// puts the entity asked for there, so each record is copied out before the next call.
std::vector<Arc> drawn_arcs() {
  std::vector<Arc> arcs;
  for (int32_t n = 1; n <= XJCONT.count[3]; ++n) {
    GSTCIR(n);
    const CircleRecord r = XJCIRC.rec;
    const auto c = point_xy(r.word(circle_word::kCentre));
    const auto s = point_xy(r.word(circle_word::kStart));
    const int32_t end = r.word(circle_word::kEnd);
    // The record names its points by number, and 0 for the end marks a whole circle. Repeating the
    // start gives every row the same shape: a circle of radius 0.25 about (1, 1) reads as 1, 1,
    // 1.25, 1, 1.25, 1.
    const auto e = end != 0 ? point_xy(end) : s;
    arcs.push_back({c[0], c[1], s[0], s[1], e[0], e[1]});
  }
  return arcs;
}

// Lines longer than a dot, each as x1, y1, x2, y2.
std::vector<std::vector<double>> strokes() {
  std::vector<std::vector<double>> all;
  for (int32_t n = 1; n <= XJCONT.count[1]; ++n) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GETLN0(n, x1, y1, x2, y2);
    // 0.05 drawing units is two plotter units of 0.025, so a stroke that a test expects has to be
    // longer than that to be listed at all.
    if (std::hypot(x2 - x1, y2 - y1) > 0.05) all.push_back({x1, y1, x2, y2});
  }
  return all;
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Compares by position, so the expected arcs must stand in drawing order. The size check comes
// first because the loop indexes got by want's length. Its failure leaves only this function, and
// the calling test goes on to its next check.
void expect_arcs(const std::vector<Arc>& want) {
  const std::vector<Arc> got = drawn_arcs();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const Arc& g = got[i];
    const Arc& w = want[i];
    EXPECT_TRUE(near(g.cx, w.cx) && near(g.cy, w.cy) && near(g.sx, w.sx) && near(g.sy, w.sy) && near(g.ex, w.ex) &&
                near(g.ey, w.ey))
        << "centre (" << g.cx << ", " << g.cy << ") from (" << g.sx << ", " << g.sy << ") to (" << g.ex << ", "
        << g.ey << ")";
  }
}

// Direction counts as well as place: a stroke from (1, 1) to (2, 1) does not match one drawn from
// (2, 1) to (1, 1).
void expect_strokes(const std::vector<std::vector<double>>& want) {
  const auto got = strokes();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "line " << i + 1;
}

class PlotArcTest : public PlotReadTest {
 protected:
  void SetUp() override {
    PlotReadTest::SetUp();
    // plot_settings is global, so it is set back to its defaults after the base set-up. A setting
    // made earlier then cannot change how a plot is read.
    plot_settings = PlotSettings{};
  }
};

// Under user units that stretch x and y unequally a plotter draws a circle
// of user units as the ellipse the scaling makes: here 40 plotter units a
// user unit across and 20 up, so the circle of radius 50 about (50, 50) is
// the ellipse of half axes 50 and 25 mm about (50, 25).
// The pieces of the drawing's polylines and lines, each as x1, y1, x2, y2.
std::vector<std::vector<double>> chords() {
  // Lines come first and polyline pieces after them, whatever order they were drawn in. The first
  // and last entries are therefore the ends of the outline only while a plot yields one kind, or
  // while its last piece belongs to a polyline.
  std::vector<std::vector<double>> all = strokes();
  for (int32_t n = 1; n <= XJCONT.count[2]; ++n) {
    const std::vector<int32_t> points = vertices_of(n);
    // A polyline of n vertices gives n - 1 pieces. Starting at 1 also makes one with no vertex or
    // a single vertex add nothing.
    for (size_t i = 1; i < points.size(); ++i) {
      const auto a = point_xy(points[i - 1]), b = point_xy(points[i]);
      all.push_back({a[0], a[1], b[0], b[1]});
    }
  }
  return all;
}

TEST_F(PlotArcTest, ArcsAndCirclesUnderUnequalScalingAreEllipses) {
  const std::string units = "IP0,0,4000,2000;SC0,100,0,100;";
  struct Case {
    const char* what;
    std::string bytes;
    // In drawing units, where a user unit is 1 across and 0.5 up: the user point (100, 50) is
    // (100, 25). With y mirrored, the quarter turn ends at user (50, 100), which lies at the
    // bottom, (50, 0).
    double first_x, first_y, last_x, last_y;  // the chords' first start and last end
  } cases[] = {
      {"AA a quarter from the right", "PU100,50;PD;AA50,50,90;PU;", 100, 25, 50, 50},
      {"AR a half clockwise from the top", "PU50,100;PD;AR0,-50,-180;PU;", 50, 50, 50, 0},
      {"CI about the pen", "PU50,50;CI50;", 100, 25, 100, 25},
      {"AA mirrored in y", "SC0,100,100,0;PU100,50;PD;AA50,50,90;PU;", 100, 25, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("ellipse.plt", units + c.bytes), 0);
    EXPECT_EQ(drawn_arcs().size(), 0u) << "no circle entity";
    const auto got = chords();
    // chord_count allows 2 degrees a chord, so the quarter arcs ask for 45 chords, the half for 90
    // and the circle for 180. The bound of 20 only tells a chorded curve from a few straight
    // pieces.
    ASSERT_GE(got.size(), 20u) << "chords";
    for (const auto& l : got)
      for (size_t k = 0; k < 4; k += 2) {
        // Scaled by the half axes, the ellipse becomes the unit circle: (50, 50) gives u = 0 and v
        // = 1. Only chord ends are tested, since the middle of a chord lies inside the curve.
        const double u = (l[k] - 50) / 50, v = (l[k + 1] - 25) / 25;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-9) << "(" << l[k] << ", " << l[k + 1] << ") off the ellipse";
      }
    EXPECT_NEAR(got.front()[0], c.first_x, 1e-9);
    EXPECT_NEAR(got.front()[1], c.first_y, 1e-9);
    EXPECT_NEAR(got.back()[2], c.last_x, 1e-9);
    EXPECT_NEAR(got.back()[3], c.last_y, 1e-9);
  }
  // The outline closes: the line after the arc starts where the arc ends.
  ASSERT_EQ(open("closed.plt", units + "PU0,50;PD50,50,100,50;AA50,50,180;PU;"), 0);
  // The half turn starts at user (100, 50), where the line ended, and comes back to user (0, 50),
  // the stroke's first point, which is (0, 25) in the drawing.
  const auto got = chords();
  ASSERT_GE(got.size(), 3u);
  EXPECT_NEAR(got.back()[2], 0, 1e-9);
  EXPECT_NEAR(got.back()[3], 25, 1e-9);
  // Equal scaling keeps true arcs.
  ASSERT_EQ(open("round.plt", "IP0,0,4000,4000;SC0,100,0,100;PU100,50;PD;AA50,50,90;PU;"), 0);
  expect_arcs({{50, 50, 100, 50, 50, 100}});
}

TEST_F(PlotArcTest, CirclesAndArcsAreEntities) {
  struct Case {
    const char* what;
    std::string bytes;
    // Stored arcs run counter-clockwise however they were plotted, so a clockwise one has its ends
    // exchanged: AA0,0,-90 from (10, 0) is expected from (0, -10) to (10, 0). Without SC, 40
    // plotter units make one drawing unit, so CI10 has radius 0.25.
    std::vector<Arc> arcs;
    // The stroke after an arc shows where the pen was left. Under mirrored y the pen starts at
    // (10, 10) and the arc leaves it at (0, 0), so the next line must begin there.
    std::vector<std::vector<double>> strokes;
  } cases[] = {
      {"CI at the pen, which stays", "PU40,40;CI10;PD80,40;PU;", {{1, 1, 1.25, 1, 1.25, 1}}, {{1, 1, 2, 1}}},
      {"CI with the pen down: the stroke goes on from the pen", "PU0,0;PD40,40;CI10;PD80,40;PU;",
       {{1, 1, 1.25, 1, 1.25, 1}}, {{0, 0, 1, 1}, {1, 1, 2, 1}}},
      {"CI in polygon mode", "PU40,40;PM0;CI10;PM2;PU;PD80,40;PU;", {{1, 1, 1.25, 1, 1.25, 1}}, {{1, 1, 2, 1}}},
      {"CI under SC: the radius in user units", "IP0,0,400,400;SC0,10,0,10;PU5,5;CI1;PD6,5;PU;",
       {{5, 5, 6, 5, 6, 5}}, {{5, 5, 6, 5}}},
      {"AA: a quarter counter-clockwise", "PU400,0;PD;AA0,0,90;PD0,800;PU;", {{0, 0, 10, 0, 0, 10}},
       {{0, 10, 0, 20}}},
      {"AA with a negative sweep runs the other way", "PU400,0;PD;AA0,0,-90;PU;", {{0, 0, 0, -10, 10, 0}}, {}},
      {"AA of 0 does nothing", "PU400,0;PD;AA0,0,0;PD800,0;PU;", {}, {{10, 0, 20, 0}}},
      {"AA of 360: a circle, the pen back at its start", "PU400,0;PD;AA0,0,360;PD800,0;PU;",
       {{0, 0, 10, 0, 10, 0}}, {{10, 0, 20, 0}}},
      {"AA of -360: a circle", "PU400,0;PD;AA0,0,-360;PU;", {{0, 0, 10, 0, 10, 0}}, {}},
      {"AA of 720: a circle", "PU400,0;PD;AA0,0,720;PU;", {{0, 0, 10, 0, 10, 0}}, {}},
      {"AA of 725: 5 degrees", "PU400,0;PD;AA0,0,725;PU;",
       {{0, 0, 10, 0, 10 * std::cos(5 * M_PI / 180), 10 * std::sin(5 * M_PI / 180)}}, {}},
      {"AR: the centre relative to the pen", "PU400,0;PD;AR-400,0,90;PU;", {{0, 0, 10, 0, 0, 10}}, {}},
      {"AA with the pen up only moves", "PU400,0;AA0,0,90;PD0,800;PU;", {}, {{0, 10, 0, 20}}},
      {"AA under SC mirroring y: still counter-clockwise, the pen where the mirror puts it",
       "IP0,0,400,400;SC0,10,10,0;PU10,0;PD;AA0,0,90;PD10,0;PU;", {{0, 10, 0, 0, 10, 10}}, {{0, 0, 10, 10}}},
      {"AT through three points", "PU400,0;PD;AT0,400,-400,0;PD-400,400;PU;", {{0, 0, 10, 0, -10, 0}},
       {{-10, 0, -10, 10}}},
      {"AT clockwise through the middle point", "PU400,0;PD;AT0,-400,-400,0;PU;", {{0, 0, -10, 0, 10, 0}}, {}},
      {"RT relative to the pen", "PU400,0;PD;RT-400,400,-800,0;PU;", {{0, 0, 10, 0, -10, 0}}, {}},
      {"AT on a line: a straight piece, then absolute mode", "PU0,0;PR;PD;AT200,0,400,0;PU;PD400,400;PU;", {},
       {{0, 0, 10, 0}, {10, 0, 10, 10}}},
      {"AT back to the start: a straight move", "PU0,0;PD;AT200,200,0,0;PU;PD400,0;PU;", {}, {{0, 0, 10, 0}}},
      {"AT with the pen up only moves", "PU400,0;AT0,400,-400,0;PD-400,400;PU;", {}, {{-10, 0, -10, 10}}},
      {"EW: the arc and its two radii", "PU0,0;EW400,0,90;PD40,40;PU;", {{0, 0, 10, 0, 0, 10}},
       {{0, 0, 10, 0}, {0, 0, 0, 10}, {0, 0, 1, 1}}},
      {"EW of 360: the circle alone", "PU0,0;EW400,0,360;PD40,40;PU;", {{0, 0, 10, 0, 10, 0}}, {{0, 0, 1, 1}}},
      {"EW with a negative radius from the negative x axis", "PU0,0;EW-400,0,90;PU;", {{0, 0, -10, 0, 0, -10}},
       {{0, 0, -10, 0}, {0, 0, 0, -10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected lists hold this case's entities alone, so open has to begin each plot with an
    // empty drawing.
    ASSERT_EQ(open("arcs.plt", c.bytes), 0);
    expect_arcs(c.arcs);
    expect_strokes(c.strokes);
  }
}

// Curve n's points.
std::vector<std::vector<double>> curve_points_xy(int32_t n) {
  std::vector<std::vector<double>> points;
  for (int32_t p : vertices_of(n)) points.push_back(point_xy(p));
  return points;
}

TEST_F(PlotArcTest, BezierCurvesRunFromThePenToTheirLastControlPoint) {
  // 1 user unit = 1 mm under this scaling.
  const std::string mm = "IP0,0,4000,4000;SC0,100,0,100;";
  struct Case {
    const char* what;
    std::string bytes;
    // The expected count follows the curve's size: 6 points below 8, 10 from 8, and 50 for 700.
    // Two curves of 6 points share their joint, which makes 11.
    size_t points;
    std::vector<double> last;
  } cases[] = {
      {"BZ of size 10", mm + "PU0,0;PD;BZ0,10,10,10,10,0;PU;", 10, {10, 0}},
      {"BR ending 7.9 away: 6 points", mm + "PU0,0;PD;BR0,1,7.9,1,7.9,0;PU;", 6, {7.9, 0}},
      {"BR ending 8 away: 10 points", mm + "PU0,0;PD;BR0,1,8,1,8,0;PU;", 10, {8, 0}},
      {"BR relative to the pen", mm + "PU10,10;PD;BR0,1,8,1,8,0;PU;", 10, {18, 10}},
      {"BZ of size 700: 50 points", mm + "PU0,0;PD;BZ0,100,700,100,700,0;PU;", 50, {700, 0}},
      {"two curves in one BZ", mm + "PU0,0;PD;BZ0,1,1,1,1,0,1,-1,2,-1,2,0;PU;", 11, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("bezier.plt", c.bytes), 0);
    // Two curves in one BZ also make a single entity. The check must stop the case here because
    // curve 1 is read next.
    ASSERT_EQ(curves(), 1);
    const auto points = curve_points_xy(1);
    ASSERT_EQ(points.size(), c.points);
    EXPECT_TRUE(near(points.front()[0], c.bytes.find("PU10,10") != std::string::npos ? 10 : 0));
    // Compared without a tolerance: the end has to be the control point itself, as a value
    // computed along the curve could differ in its last bits.
    EXPECT_EQ(points.back(), c.last) << "exactly the last control point";
  }
  // On the cubic Bezier of (0, 0), (0, 10), (10, 10), (10, 0): at t = 1/3,
  // the fourth of 10 points, (70/27, 20/3).
  ASSERT_EQ(open("third.plt", mm + "PU0,0;PD;BZ0,10,10,10,10,0;PU;"), 0);
  const auto third = curve_points_xy(1);
  ASSERT_EQ(third.size(), 10u);
  // Ten points divide t into ninths, so index 3 is t = 1/3. There x = 3 * 2/3 * 1/9 * 10 + 10/27 =
  // 70/27, and y = 30 * 1/3 * 2/3 = 20/3.
  EXPECT_NEAR(third[3][0], 70.0 / 27, 1e-9);
  EXPECT_NEAR(third[3][1], 20.0 / 3, 1e-9);
  // Missing numbers count as 0; with the pen up the pen only moves.
  ASSERT_EQ(open("short.plt", mm + "PU0,0;PD;BR0,10,10,10,10;PU;"), 0);
  // Kept as coordinates, not point numbers, because the next open replaces the drawing these
  // points belong to.
  const auto short_curve = curve_points_xy(1);
  ASSERT_EQ(open("full.plt", mm + "PU0,0;PD;BR0,10,10,10,10,0;PU;"), 0);
  EXPECT_EQ(short_curve, curve_points_xy(1));
  ASSERT_EQ(open("up.plt", mm + "PU0,0;BZ0,10,10,10,10,0;PD20,0;PU;"), 0);
  EXPECT_EQ(curves(), 0);
  // The stroke starts at (10, 0), which shows that the undrawn curve still moved the pen to its
  // last control point.
  expect_strokes({{10, 0, 20, 0}});
}

TEST_F(PlotArcTest, WedgesAndDiscsAreFilled) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Arc> arcs;
    // An unordered set of distinct points: a sector has its centre and the two arc ends, a disc
    // only the point where its circle starts.
    std::vector<std::vector<double>> boundary;  // points of the plane
  } cases[] = {
      {"WG of 90 degrees: a solid quarter sector", "PU0,0;WG400,0,90;PD40,40;PU;", {{0, 0, 10, 0, 0, 10}},
       {{0, 0}, {10, 0}, {0, 10}}},
      {"WG with a negative sweep", "PU0,0;WG400,90,-90;PD40,40;PU;", {{0, 0, 10, 0, 0, 10}},
       {{0, 0}, {10, 0}, {0, 10}}},
      {"WG of 360: a disc", "PU0,0;WG400,0,360;PD40,40;PU;", {{0, 0, 10, 0, 10, 0}}, {{10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("wedges.plt", c.bytes), 0);
    expect_arcs(c.arcs);
    ASSERT_EQ(XJCONT.count[5], 1);
    EXPECT_FALSE(plane_removed(1));
    std::vector<std::vector<double>> points;
    const std::vector<int32_t> words = plane_words(1);
    for (size_t i = 0; i < words.size(); ++i) {
      // A negated point ends a curved piece; the word after it names the curve.
      const int32_t w = words[i];
      // Steps over the curve's number, which would otherwise be looked up as if it were a point.
      if (w < 0) ++i;
      const auto xy = point_xy(std::abs(w));
      bool seen = false;
      for (const auto& q : points) seen = seen || (near(q[0], xy[0]) && near(q[1], xy[1]));
      // Neighbouring pieces may name the same corner, so a point already listed is left out and
      // the count below is one of distinct places.
      if (!seen) points.push_back(xy);
    }
    ASSERT_EQ(points.size(), c.boundary.size());
    for (const auto& want : c.boundary) {
      bool found = false;
      for (const auto& q : points) found = found || (near(q[0], want[0]) && near(q[1], want[1]));
      EXPECT_TRUE(found) << want[0] << ", " << want[1];
    }
    // Only the later PD40,40 shows as a line. WG, unlike EW, adds no radii as strokes, and it
    // leaves the pen at the centre.
    expect_strokes({{0, 0, 1, 1}});
  }
}

}  // namespace

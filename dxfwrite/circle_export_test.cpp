// The engine's circles in the edit file: circles, arcs, ellipses and spiral
// arcs as CIRCLE, ARC, ELLIPSE and POLYLINE entities, their attributes and
// the filters, read back from the DWG file written and audited by ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/testing/entity_builders.h"
#include "dxfwrite/circle_export.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/testing/audited_export.h"
#include "geometry/point_transforms.h"
#include "geometry/shared_constants.h"
#include "runtime/testing/trace_capture.h"

namespace {

using dwgkit::Kind;
using dwgkit::Record;

// A circle record as the tools store it: centre, start and end point
// numbers, axis ratio word, further point, layer and pen word.
int32_t circle_record(int32_t centre, int32_t start, int32_t end, int32_t ratio_word, int32_t further, int32_t layer,
                      int32_t pen_word = 5 * 65536 + 1) {
  return build::circle_record(centre, start, end, ratio_word, further, layer, pen_word);
}

void circle_text_attribute(int32_t n, const char* name, const std::string& value) {
  int32_t key = attribute_name_key(name), kind = 4, e = n, length = int32_t(value.size());
  FixedText<256> t(value);
  PUTNGA(kind, e, key, t, length);
}

double distance_from_xy(dwgkit::Point3 a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

// The angle in degrees taken into 0 .. 360.
double degrees_in_turn(double d) {
  d = std::fmod(d, 360.0);
  return d < 0 ? d + 360.0 : d;
}

using CircleExportTest = AuditedExportTest;

// What each kind of circle record becomes: the circle, arc, ellipse and
// spiral cases, and the records that write nothing.
TEST_F(CircleExportTest, EachCircleRecordBecomesItsEntity) {
  const int32_t markup = layer("_MARKUP");
  const int32_t c = build::point(10, 10), east = build::point(20, 10), north = build::point(10, 20);
  // A full circle stored with end = start, and one with no end point.
  const int32_t full = circle_record(c, east, east, 10000, east, markup);
  circle_record(build::point(50, 50), build::point(53, 50), 0, 10000, 0, markup);
  // A quarter arc counter-clockwise, and its reverse (three quarters).
  circle_record(c, east, north, 10000, 0, markup);
  circle_record(c, north, east, 10000, 0, markup);
  // Ellipses: ratio 0.5 with a further point on the major axis (turned 90
  // degrees), and the same without one.
  const int32_t ec = build::point(100, 0), major = build::point(100, 8), minor_end = build::point(96, 0);
  circle_record(ec, minor_end, minor_end, 5000, major, markup);
  circle_record(ec, minor_end, minor_end, 5000, 0, markup);
  // Ratio word 0 with a further point: a circle.
  circle_record(build::point(0, 100), build::point(2, 100), build::point(2, 100), 0, build::point(2, 100), markup);
  // A quarter arc from radius 100 to 110 (an arc) and to 120 (a spiral).
  const int32_t sc = build::point(300, 300);
  circle_record(sc, build::point(400, 300), build::point(300, 410), 10000, 0, markup);
  circle_record(sc, build::point(400, 300), build::point(300, 420), 10000, 0, markup);
  // A short spiral: radius 1 to 2 over a quarter turn.
  const int32_t small = build::point(500, 0);
  circle_record(small, build::point(501, 0), build::point(500, 2), 10000, 0, markup);
  // Nothing: a deleted circle, a removed one, a start on the centre, no start.
  circle_record(-c, east, east, 10000, east, markup);
  circle_record(0, east, east, 10000, east, markup);
  circle_record(c, c, east, 10000, 0, markup);
  circle_record(c, 0, east, 10000, 0, markup);
  circle_text_attribute(full, "NOTE", "round");
  export_and_audit();

  const std::vector<const Record*> circles = written(Kind::Circle);
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_EQ(circles[0]->point(10).x, 10);
  EXPECT_EQ(circles[0]->point(10).y, 10);
  EXPECT_EQ(circles[0]->real(40), 10);
  EXPECT_EQ(circles[0]->entity.colour, 5);
  EXPECT_EQ(values(*circles[0]), std::vector<std::string>{"NOTE=round"});
  EXPECT_EQ(circles[1]->point(10).x, 50);
  EXPECT_EQ(circles[1]->real(40), 3);
  EXPECT_TRUE(values(*circles[1]).empty()) << "attributes ride on their own entity only";
  EXPECT_EQ(circles[2]->point(10).y, 100);
  EXPECT_EQ(circles[2]->real(40), 2);

  const std::vector<const Record*> arcs = written(Kind::Arc);
  ASSERT_EQ(arcs.size(), 3u);
  struct ArcCase {
    double x, radius, start, end;
  } const arc_cases[] = {{10, 10, 0, 90}, {10, 10, 90, 0}, {300, 100, 0, 90}};
  for (size_t i = 0; i < 3; ++i) {
    const ArcCase& a = arc_cases[i];
    EXPECT_EQ(arcs[i]->point(10).x, a.x) << i;
    EXPECT_NEAR(arcs[i]->real(40), a.radius, 1e-9) << i;
    EXPECT_NEAR(degrees_in_turn(arcs[i]->real(50)), a.start, 1e-9) << i;
    EXPECT_NEAR(degrees_in_turn(arcs[i]->real(51)), a.end, 1e-9) << i;
  }
  // The reversed quarter runs counter-clockwise over three quarters.
  EXPECT_NEAR(arcs[1]->real(51) - arcs[1]->real(50), 270, 1e-9);

  const std::vector<const Record*> ellipses = written(Kind::Ellipse);
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0]->point(10).x, 100);
  EXPECT_NEAR(ellipses[0]->point(11).x, 0, 1e-12);
  EXPECT_NEAR(ellipses[0]->point(11).y, 8, 1e-12);
  EXPECT_EQ(ellipses[0]->real(40), 0.5);

  const std::vector<WrittenPolyline> spirals = polylines();
  ASSERT_EQ(spirals.size(), 2u);
  // INT(220 x pi/2 / 10) = 34 segments from radius 100 to 120.
  const std::vector<dwgkit::Point3>& v = spirals[0].vertices;
  ASSERT_EQ(v.size(), 35u);
  EXPECT_NEAR(distance_from_xy(v.front(), 400, 300), 0, 1e-9);
  EXPECT_NEAR(distance_from_xy(v.back(), 300, 420), 0, 1e-9);
  for (size_t i = 0; i < v.size(); ++i)
    EXPECT_NEAR(distance_from_xy(v[i], 300, 300), 100 + 20.0 * double(i) / 34, 1e-9) << i;
  EXPECT_EQ(spirals[0].header->integer(70) & 1, 0);
  EXPECT_EQ(spirals[1].vertices.size(), 21u) << "a short spiral still gets 20 segments";
}

// The segment count of a spiral: one per five units of its mean length, at
// least 20, and at most 48,000 however large it is.
TEST_F(CircleExportTest, SpiralSegmentCounts) {
  const double quarter = kPi / 2;
  struct Case {
    double r1, r2, sweep;
    int32_t segments;
  } const cases[] = {
      {100, 120, quarter, 34}, {1, 2, quarter, 20},           {1000, 1200, kTwoPi, 1382},
      {1e12, 2e12, quarter, 48000}, {1e300, 1e300, kTwoPi, 48000}, {std::nan(""), 1, quarter, 48000},
  };
  for (const Case& c : cases) EXPECT_EQ(spiral_segment_count(c.r1, c.r2, c.sweep), c.segments) << c.r1;
}

// Hostile records: a spiral of radius 1e12 is written with 48,000 segments,
// a circle with a point that is no number is left out with a trace line and
// the next circle is written.
TEST_F(CircleExportTest, HugeSpiralsAndPointsOfNoNumber) {
  const int32_t markup = layer("_MARKUP");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  circle_record(build::point(0, 0), build::point(1e12, 0), build::point(0, 1.2e12), 10000, 0, markup);
  const int32_t bad = circle_record(build::point(nan, 0), build::point(1, 0), build::point(1, 0), 10000, 0, markup);
  circle_text_attribute(bad, "NOTE", "lost");
  const int32_t bad_start =
      circle_record(build::point(0, 0), build::point(1, nan), build::point(0, 1), 10000, 0, markup);
  circle_record(build::point(7, 7), build::point(8, 7), build::point(8, 7), 10000, 0, markup);
  ScopedTraceCapture trace;
  export_and_audit();
  const std::string text = trace.take();
  for (int32_t n : {bad, bad_start})
    EXPECT_NE(text.find("DXF_WRCRC: circle " + std::to_string(n) + " has a value that is not a finite number"),
              std::string::npos)
        << n;
  const std::vector<WrittenPolyline> spirals = polylines();
  ASSERT_EQ(spirals.size(), 1u);
  EXPECT_EQ(spirals[0].vertices.size(), 48001u);
  const std::vector<const Record*> circles = written(Kind::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->point(10).x, 7);
  EXPECT_TRUE(values(*circles[0]).empty()) << "the left-out circle's attributes went with it";
  EXPECT_TRUE(written(Kind::Arc).empty());
}

// The layer filter: a circle of a skipped layer writes nothing and queues
// nothing for the next entity; the message shows once per range that holds
// a circle number.
TEST_F(CircleExportTest, SkippedLayersAndTheMessage) {
  const int32_t markup = layer("_MARKUP"), walls = layer("Walls");
  {
    ScopedTraceCapture trace;
    export_and_audit();
    EXPECT_EQ(trace.take().find("Outputting Circles"), std::string::npos) << "no circle, no message";
  }
  const int32_t hidden = circle_record(build::point(0, 0), build::point(1, 0), build::point(1, 0), 10000, 0, walls);
  circle_text_attribute(hidden, "NOTE", "walls");
  {
    ScopedTraceCapture trace;
    export_and_audit();
    const std::string text = trace.take();
    EXPECT_NE(text.find("Outputting Circles"), std::string::npos) << "a range with a circle, even one left out";
    EXPECT_TRUE(written(Kind::Circle).empty());
  }
  circle_record(build::point(5, 0), build::point(6, 0), build::point(6, 0), 10000, 0, markup);
  ScopedTraceCapture trace;
  export_and_audit();
  const std::string text = trace.take();
  EXPECT_EQ(text.find("Outputting Circles"), text.rfind("Outputting Circles")) << "once per range";
  const std::vector<const Record*> circles = written(Kind::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->point(10).x, 5);
  EXPECT_TRUE(values(*circles[0]).empty()) << "the skipped circle queued its attributes";
}

// The coordinates in the circle's plane: angles counter-clockwise from the
// X axis (or the major axis), a2 >= a1, at most a full turn apart.
TEST_F(CircleExportTest, AnglesInTheCirclesPlane) {
  // The export measures in world axes.
  const XjM33Block user_axes = XJM33;
  XJM33 = XjM33Block{};
  const int32_t c = build::point(1, 1, 5);
  struct Case {
    double sx, sy, ex, ey;
    double fx, fy;  // further point; fx < 0: none
    double a1, a2, axis;
  } const cases[] = {
      {2, 1, 1, 2, -1, 0, 0, kPi / 2, 0},
      {1, 2, 2, 1, -1, 0, kPi / 2 - kTwoPi, 0, 0},
      {0, 1, 1, 0, -1, 0, kPi, 3 * kPi / 2, 0},
      {2, 1, 2, 1, -1, 0, 0, 0, 0},
      // Against a major axis along Y.
      {1, 3, 0, 1, 1, 4, 0, kPi / 2, kPi / 2},
  };
  for (const Case& k : cases) {
    int32_t s = build::point(k.sx, k.sy, 5), e = build::point(k.ex, k.ey, 5);
    int32_t f = k.fx < 0 ? 0 : build::point(k.fx, k.fy, 5);
    int32_t n = circle_record(c, s, e, f == 0 ? 10000 : 5000, f, 1);
    GSTCIR(n);
    int32_t centre = c;
    double C[3], S[3], E[3], F[3], a1 = -9, a2 = -9, axis = -9;
    GET_COPLANAR_CIR_COORDS(centre, s, e, f, C, S, E, F, a1, a2, axis);
    EXPECT_NEAR(a1, k.a1, 1e-12) << k.sx << " " << k.sy;
    EXPECT_NEAR(a2, k.a2, 1e-12) << k.sx << " " << k.sy;
    EXPECT_NEAR(axis, k.axis, 1e-12);
    EXPECT_EQ(C[2], 5);
    EXPECT_NEAR(S[0], k.sx, 1e-12);
    EXPECT_NEAR(E[1], k.ey, 1e-12);
  }
  EXPECT_EQ(XJM33.local_on, 0) << "the circle's axes are put away";
  XJM33 = user_axes;
}

}  // namespace

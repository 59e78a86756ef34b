// The engine's curves in the edit file: each curve generated as the display
// generates it and written as one POLYLINE of its generated points, or
// gathered into the work array in collect mode; read back from the DWG file
// written and audited by ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/testing/entity_builders.h"
#include "display/upcalls.h"
#include "dxfwrite/curve_export.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/plane_writers.h"
#include "dxfwrite/testing/audited_export.h"
#include "dxfwrite/testing/entity_writer_fixture.h"
#include "inquiry/vertex_list.h"
#include "runtime/testing/trace_capture.h"
#include "text/line_state.h"

namespace {

using dwgkit::Kind;
using dwgkit::Record;

// Vertex words of an arc to the point p with the bulge word that follows it.
constexpr int32_t kMarkedPointBase = 60000000;
constexpr int32_t kHalfTurnBulgeWord = 380000000;

// A curve of the type over the vertex words given, on the layer, with the
// pen word.
int32_t curve_record(const std::vector<int32_t>& words, int32_t type, int32_t layer,
                     int32_t pen_word = 4 * 65536 + 1) {
  int32_t n = build::curve({}, pen_word, layer);
  GSTCUR(n);
  XJCURV.rec.word(curve_word::kType) = type;
  PSTCUR(n);
  int32_t cell = NSHIFT.curve_base + n;
  for (int32_t w : words) LPTSTO(w, cell);
  int32_t end = 0;
  LPTSTO(end, cell);
  return n;
}

void curve_text_attribute(int32_t n, const char* name, const std::string& value) {
  int32_t key = attribute_name_key(name), kind = 3, e = n, length = int32_t(value.size());
  FixedText<256> t(value);
  PUTNGA(kind, e, key, t, length);
}

bool same_xy(dwgkit::Point3 p, double x, double y) { return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9; }

using CurveExportTest = AuditedExportTest;

// What each curve becomes: a POLYLINE of its generated points with its
// attributes, the closed flag for a closed fitted curve, arcs by their
// chords; removed, deleted and empty curves write nothing.
TEST_F(CurveExportTest, EachCurveBecomesOnePolylineOfItsGeneratedPoints) {
  const int32_t markup = layer("_MARKUP");
  const int32_t a = build::point(0, 0), b = build::point(10, 0), c = build::point(10, 10), d = build::point(0, 10);
  const int32_t straight = curve_record({a, b}, 6, markup);
  curve_text_attribute(straight, "LENGTH", "10");
  const int32_t closed = curve_record({a, b, c, d}, 1, markup);
  // A half turn from (20, 0) to (30, 0) by its bulge, then on to (30, 5).
  const int32_t arc_from = build::point(20, 0), arc_to = build::point(30, 0), after = build::point(30, 5);
  curve_record({arc_from, arc_to + kMarkedPointBase, kHalfTurnBulgeWord, after}, 6, markup);
  curve_record({a, c}, 6, markup, -9999);          // removed
  curve_record({a, c}, 6, markup, -(4 * 65536 + 1));  // deleted
  curve_record({}, 6, markup);                      // no vertices
  const int32_t circles_before = XJCIRC.highest;
  export_and_audit();
  EXPECT_EQ(XJCIRC.highest, circles_before) << "an arc of a curve made no circle entity";

  const std::vector<WrittenPolyline> p = polylines();
  ASSERT_EQ(p.size(), 3u);
  ASSERT_EQ(p[0].vertices.size(), 2u);
  EXPECT_TRUE(same_xy(p[0].vertices[0], 0, 0));
  EXPECT_TRUE(same_xy(p[0].vertices[1], 10, 0));
  EXPECT_EQ(p[0].header->integer(70) & 1, 0);
  EXPECT_EQ(p[0].header->entity.colour, 4);
  EXPECT_EQ(values(*p[0].header), std::vector<std::string>{"LENGTH=10"});

  EXPECT_EQ(p[1].header->integer(70) & 1, 1) << "curve type 1 is closed";
  EXPECT_TRUE(values(*p[1].header).empty());
  for (auto [x, y] : {std::pair{10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) {
    bool through = false;
    for (const dwgkit::Point3& v : p[1].vertices) through = through || same_xy(v, x, y);
    EXPECT_TRUE(through) << "the closed curve passes through " << x << " " << y;
  }
  (void)closed;

  const std::vector<dwgkit::Point3>& arc = p[2].vertices;
  ASSERT_GT(arc.size(), 8u) << "the arc goes by its chords";
  EXPECT_TRUE(same_xy(arc.front(), 20, 0));
  EXPECT_TRUE(same_xy(arc[arc.size() - 2], 30, 0));
  EXPECT_TRUE(same_xy(arc.back(), 30, 5));
  for (size_t i = 1; i + 1 < arc.size(); ++i) {
    EXPECT_NEAR(std::hypot(arc[i].x - 25, arc[i].y), 5, 1e-9) << i;
    EXPECT_LE(arc[i].y, 1e-9) << "counter-clockwise from (20, 0) runs below the chord";
  }
  for (const WrittenPolyline& w : p)
    for (size_t i = 1; i < w.vertices.size(); ++i)
      EXPECT_FALSE(same_xy(w.vertices[i], w.vertices[i - 1].x, w.vertices[i - 1].y)) << "a repeated vertex";
}

// A polyline whose pen lifts between its pieces (the words of a pen-up
// stretch negative: the pen goes up after the first of them and comes down
// at the next positive one) becomes one POLYLINE per piece drawn, the
// curve's attributes on the first: one POLYLINE drew the stretches passed
// over, and joined the pieces at the wrong points.
TEST_F(CurveExportTest, APolylineBrokenByPenLiftsBecomesOnePolylinePerPieceDrawn) {
  const int32_t markup = layer("_MARKUP");
  const int32_t a = build::point(0, 0), b = build::point(10, 0), c = build::point(10, 10), d = build::point(20, 10),
                e = build::point(20, 0), f = build::point(30, 0), g = build::point(30, 10), h = build::point(40, 10);
  const int32_t broken = curve_record({a, b, -c, -d, e, f, -g, h}, 6, markup);
  curve_text_attribute(broken, "LENGTH", "40");
  export_and_audit();
  const std::vector<WrittenPolyline> p = polylines();
  const std::vector<std::vector<std::pair<double, double>>> pieces = {{{0, 0}, {10, 0}, {10, 10}},
                                                                     {{20, 0}, {30, 0}, {30, 10}}};
  ASSERT_EQ(p.size(), pieces.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    ASSERT_EQ(p[k].vertices.size(), pieces[k].size()) << "piece " << k;
    for (size_t i = 0; i < pieces[k].size(); ++i)
      EXPECT_TRUE(same_xy(p[k].vertices[i], pieces[k][i].first, pieces[k][i].second)) << "piece " << k << " " << i;
    EXPECT_EQ(p[k].header->entity.colour, 4);
  }
  EXPECT_EQ(values(*p[0].header), std::vector<std::string>{"LENGTH=40"});
  EXPECT_TRUE(values(*p[1].header).empty());
}

// The segments as the generator hands them over: a repeated or barely moved
// point adds no vertex (nor a gathered point), written or collected alike.
TEST_F(CurveExportTest, RepeatedGeneratedPointsAddNoVertex) {
  struct Segment {
    double x1, y1, x2, y2;
  };
  struct Case {
    const char* what;
    std::vector<Segment> segments;
    std::vector<std::pair<double, double>> points;
  } const cases[] = {
      {"plain", {{0, 0, 1, 0}, {1, 0, 2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
      {"a zero-length segment", {{0, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
      {"within 1e-20", {{0, 0, 1, 0}, {1, 0, 1, 1e-21}, {1, 1e-21, 2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
      {"a first segment of no length", {{0, 0, 0, 0}, {0, 0, 3, 0}}, {{0, 0}, {3, 0}}},
  };
  const int32_t markup = layer("_MARKUP");
  const int32_t carrier = curve_record({build::point(0, 0), build::point(1, 1)}, 6, markup);
  for (const Case& c : cases) {
    for (int32_t collect : {0, 1}) {
      wdxf_reset();
      begin_test_output(tmp_.file("segments.vtm"));
      int32_t loaded = carrier;
      GSTCUR(loaded);
      XJCML.pen = 2;
      XJCML.thick = 1;
      XJCML.ltype = 0;
      DXFOUT.first_segment = 1;
      curve_output = CurveOutputState{};
      curve_output.collect = collect;
      const size_t entities_before = output.drawing->model_space()->entities.size();
      for (Segment s : c.segments) {
        double from[3] = {s.x1, s.y1, 0}, to[3] = {s.x2, s.y2, 0};
        int32_t flag = 1;
        DXFOUT_ADDPOL(from, to, flag);
      }
      dxfout_curve_done();
      if (collect == 1) {
        EXPECT_EQ(DXFOUT.first_segment, 0) << "a collection is not ended by the generator";
        ASSERT_EQ(curve_output.count, int32_t(c.points.size())) << c.what;
        for (size_t i = 0; i < c.points.size(); ++i) {
          EXPECT_EQ(XJTMP.xyz[i][0], c.points[i].first) << c.what << " " << i;
          EXPECT_EQ(XJTMP.xyz[i][1], c.points[i].second) << c.what << " " << i;
        }
        EXPECT_EQ(output.drawing->model_space()->entities.size(), entities_before) << "collect mode writes nothing";
        continue;
      }
      EXPECT_EQ(DXFOUT.first_segment, 1);
      ASSERT_EQ(wdxf_save_drawing(), 0);
      wdxf_end();
      drawing_ = read_back("segments.vtm");
      ASSERT_TRUE(drawing_);
      const std::vector<WrittenPolyline> p = polylines();
      ASSERT_EQ(p.size(), 1u) << c.what;
      ASSERT_EQ(p[0].vertices.size(), c.points.size()) << c.what;
      for (size_t i = 0; i < c.points.size(); ++i)
        EXPECT_TRUE(same_xy(p[0].vertices[i], c.points[i].first, c.points[i].second)) << c.what << " " << i;
      EXPECT_EQ(p[0].header->entity.colour, 2);
    }
  }
  curve_output = CurveOutputState{};
  DXFOUT.first_segment = 1;
}

// Collect mode over a whole curve: nothing is written, the generated points
// land in the work array from its first entry; counting only counts them.
TEST_F(CurveExportTest, CollectModeGathersTheGeneratedPoints) {
  const int32_t markup = layer("_MARKUP");
  const int32_t n = curve_record({build::point(1, 2), build::point(4, 2), build::point(4, 6)}, 6, markup);
  begin_test_output(tmp_.file("collect.vtm"));
  DXFOUT.writing_dxf = 1;
  const size_t entities_before = output.drawing->model_space()->entities.size();
  for (int32_t counting : {0, 1}) {
    XJTMP.xyz[0][0] = -7;
    curve_output = CurveOutputState{};
    curve_output.collect = 1;
    curve_output.counting = counting;
    int32_t curve = n;
    double step = 0;
    DXFOUT_CURVE(curve, step);
    EXPECT_EQ(curve_output.count, 3) << counting;
    if (counting == 0) {
      EXPECT_EQ(XJTMP.xyz[0][0], 1);
      EXPECT_EQ(XJTMP.xyz[0][1], 2);
      EXPECT_EQ(XJTMP.xyz[1][0], 4);
      EXPECT_EQ(XJTMP.xyz[2][1], 6);
    } else {
      EXPECT_EQ(XJTMP.xyz[0][0], -7) << "counting stores nothing";
    }
    EXPECT_EQ(output.drawing->model_space()->entities.size(), entities_before) << "collect mode writes nothing";
  }
  // The work array keeps its first 48,000 points.
  curve_output = CurveOutputState{};
  curve_output.collect = 1;
  DXFOUT.first_segment = 1;
  ScopedTraceCapture trace;
  for (int32_t i = 0; i < kMaxListVertices + 5; ++i) {
    double from[3] = {double(i), 0, 0}, to[3] = {double(i + 1), 0, 0};
    int32_t flag = 0;
    DXFOUT_ADDPOL(from, to, flag);
  }
  EXPECT_EQ(curve_output.count, kMaxListVertices);
  EXPECT_EQ(XJTMP.xyz[kMaxListVertices - 1][0], kMaxListVertices - 1);
  const std::string text = trace.take();
  EXPECT_NE(text.find("DXFOUT_ADDPOL: the work array holds 48000 points"), std::string::npos);
  EXPECT_EQ(text.find("DXFOUT_ADDPOL"), text.rfind("DXFOUT_ADDPOL")) << "told once";
  DXFOUT.writing_dxf = 0;
  DXFOUT.first_segment = 1;
  curve_output = CurveOutputState{};
}

// The layer filter and the message: a curve of a skipped layer writes
// nothing and queues nothing; "Outputting Curves" shows once for a range
// that holds a curve number, also when every curve is left out.
TEST_F(CurveExportTest, SkippedLayersAndTheMessage) {
  const int32_t markup = layer("_MARKUP"), walls = layer("Walls");
  {
    ScopedTraceCapture trace;
    export_and_audit();
    EXPECT_EQ(trace.take().find("Outputting Curves"), std::string::npos);
  }
  const int32_t hidden = curve_record({build::point(0, 0), build::point(1, 0)}, 6, walls);
  curve_text_attribute(hidden, "NOTE", "walls");
  {
    ScopedTraceCapture trace;
    export_and_audit();
    EXPECT_NE(trace.take().find("Outputting Curves"), std::string::npos);
    EXPECT_TRUE(polylines().empty());
  }
  curve_record({build::point(5, 0), build::point(6, 0)}, 6, markup);
  ScopedTraceCapture trace;
  export_and_audit();
  const std::string text = trace.take();
  EXPECT_EQ(text.find("Outputting Curves"), text.rfind("Outputting Curves")) << "once per range";
  const std::vector<WrittenPolyline> p = polylines();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(same_xy(p[0].vertices[0], 5, 0));
  EXPECT_TRUE(values(*p[0].header).empty()) << "the skipped curve queued its attributes";
}

// Hostile curves: a point of no number leaves its curve out with a trace
// line (and its attributes with it); a curve beyond the generator's 48,000
// points is written up to them.
TEST_F(CurveExportTest, PointsOfNoNumberAndCurvesBeyondTheGenerator) {
  const int32_t markup = layer("_MARKUP");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int32_t bad = curve_record({build::point(0, 0), build::point(nan, 1), build::point(2, 2)}, 6, markup);
  curve_text_attribute(bad, "NOTE", "lost");
  std::vector<int32_t> many;
  for (int32_t i = 0; i < 50000; ++i) many.push_back(build::point(i, i % 2));
  curve_record(many, 6, markup);
  ScopedTraceCapture trace;
  export_and_audit();
  EXPECT_NE(trace.take().find("DXFOUT_CURVES: curve " + std::to_string(bad) + " has a point that is not a finite number"),
            std::string::npos);
  const std::vector<WrittenPolyline> p = polylines();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(values(*p[0].header).empty());
  const std::vector<dwgkit::Point3>& v = p[0].vertices;
  EXPECT_GT(v.size(), 47000u);
  EXPECT_LE(v.size(), 48000u);
  for (size_t i = 0; i < v.size(); ++i)
    if (!same_xy(v[i], double(i), double(i % 2))) {
      ADD_FAILURE() << "vertex " << i << " is not the curve's point " << i + 1;
      break;
    }
}

}  // namespace

// A curve section of a hatch boundary: its generated points are gathered
// into the work array (one edge fewer than points), or only counted, and the
// curve writer's own state is as before.
TEST_F(CurveExportTest, ABoundaryCurveSectionGivesAnEdgeBetweenEachTwoGeneratedPoints) {
  const int32_t markup = layer("_MARKUP");
  std::vector<int32_t> vertices;
  for (int k = 0; k < 10; ++k) vertices.push_back(build::point(k, k % 2));
  int32_t curve = curve_record(vertices, 6, markup);
  begin_test_output(tmp_.file("boundary.vtm"));
  DXFOUT.writing_dxf = 1;
  curve_output.closed = 1;
  DXFOUT.first_segment = 0;
  EXPECT_EQ(ICOUNT_CURVE_EDGES(curve), 9);
  EXPECT_EQ(gather_curve_points(curve, 0.0, false), 10);
  for (int k = 0; k < 10; ++k) {
    EXPECT_DOUBLE_EQ(XJTMP.xyz[k][0], k) << k;
    EXPECT_DOUBLE_EQ(XJTMP.xyz[k][1], k % 2) << k;
  }
  EXPECT_EQ(curve_output.collect, 0);
  EXPECT_EQ(curve_output.closed, 1);
  EXPECT_EQ(DXFOUT.first_segment, 1);
  curve_output.closed = 0;
}

// Light-weight, 2-D and multi-line polylines read from small drawings and
// taken apart into pieces as the import's builder asks for them: closing
// copies, equal vertices, bulges at the threshold, runs, widths, filled and
// mitred segments, two-point traces and damaged counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/hatch.h"
#include "dwgread/reader_settings.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"

namespace {

std::string polyline_drawing(const std::string& tables, const std::string& entities) {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION",
                   "2", "TABLES"}) +
         tables + dxf_text({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) + entities +
         dxf_text({"0", "ENDSEC", "0", "EOF"});
}

struct V {
  double x, y, bulge = 0, start_width = -1, end_width = -1;
};

std::string exact_num(double v) {
  char buf[64];
  snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// A LWPOLYLINE of the vertices (flags 70, constant width 43 when given,
// extra groups after the header).
std::string lwpolyline(const std::vector<V>& vs, int flags = 0, double constant = -1, const std::string& extra = "") {
  std::string s = "0\nLWPOLYLINE\n8\n0\n" + extra + "90\n" + std::to_string(vs.size()) + "\n70\n" +
                  std::to_string(flags) + "\n";
  if (constant >= 0) s += "43\n" + exact_num(constant) + "\n";
  for (const V& v : vs) {
    s += "10\n" + exact_num(v.x) + "\n20\n" + exact_num(v.y) + "\n";
    if (v.start_width >= 0) s += "40\n" + exact_num(v.start_width) + "\n41\n" + exact_num(v.end_width) + "\n";
    if (v.bulge != 0) s += "42\n" + exact_num(v.bulge) + "\n";
  }
  return s;
}

struct Piece {
  int32_t kind = 0;
  std::vector<double> data;  // run: points (x, y, z); arc: centre, radius, angles; face: corners (x, y, z, edge)
};

std::vector<Piece> pieces_of(const WalkedItem& w) {
  std::vector<Piece> out;
  size_t i = 0;
  while (i < w.values.size()) {
    Piece p;
    p.kind = int32_t(w.values[i++]);
    size_t n = 0;
    if (p.kind == kPieceRun) n = 3 * size_t(w.values[i++]);
    else if (p.kind == kPieceArc) n = 6;
    else if (p.kind == kPieceFilledArc) n = 7 + size_t(w.values[i + 6]);
    else if (p.kind == kPieceFilledSegment) n = 4 * size_t(w.values[i++]);
    p.data.assign(w.values.begin() + long(i), w.values.begin() + long(i + n));
    i += n;
    out.push_back(p);
  }
  return out;
}

std::vector<int32_t> kinds(const std::vector<Piece>& ps) {
  std::vector<int32_t> out;
  for (const Piece& p : ps) out.push_back(p.kind);
  return out;
}

class PolylineReaders : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  // The model-space items of the drawing, with the settings changed after
  // the read set-up.
  std::vector<WalkedItem> walk(const std::string& entities, const std::function<void()>& settings = {},
                               const std::string& tables = "") {
    const std::string path = tmp_.write("poly.dxf", polyline_drawing(tables, entities));
    EXPECT_EQ(init(), 0);
    if (settings) settings();
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    std::vector<WalkedItem> items, all = walk_entities();
    bool model = false;
    for (WalkedItem& w : all) {
      if (w.item == ITYPE_ENDBLK && w.synthetic != 0) model = true;
      else if (model && w.item != ITYPE_ENDSEC) items.push_back(std::move(w));
    }
    return items;
  }
  // The pieces of the one polyline of the drawing.
  std::vector<Piece> pieces(const std::string& entities, const std::function<void()>& settings = {},
                            const std::string& tables = "") {
    const auto items = walk(entities, settings, tables);
    EXPECT_EQ(items.size(), 1u);
    if (items.empty()) return {};
    EXPECT_EQ(items[0].item, ITYPE_LWPOLYLINE);
    return pieces_of(items[0]);
  }
  // The staged buffer after the walk (its entries as x, y, bulge).
  static std::vector<double> buffer_xy_bulge() {
    std::vector<double> out;
    for (int32_t i = 0; i < vertex_buffer_count(); ++i) {
      const BufferVertex& v = vertex_buffer_data()[i];
      out.insert(out.end(), {v.x, v.y, v.bulge});
    }
    return out;
  }
};

TEST_F(PolylineReaders, ClosedLightWeightPolylineGetsItsClosingCopyOnce) {
  // Last vertex apart from the first: a copy of the first is appended.
  auto ps = pieces(lwpolyline({{0, 0}, {10, 0}, {10, 10, 0.5}}, 1));
  EXPECT_EQ(buffer_xy_bulge(), (std::vector<double>{0, 0, 0, 10, 0, 0, 10, 10, 0.5, 0, 0, 0}));
  ASSERT_EQ(kinds(ps), (std::vector<int32_t>{kPieceRun, kPieceArc}));
  EXPECT_EQ(ps[0].data, (std::vector<double>{0, 0, 0, 10, 0, 0, 10, 10, 0}));
  // Last vertex on the first: nothing appended, its bulge dropped.
  pieces(lwpolyline({{0, 0}, {10, 0}, {10, 10}, {0, 0, 0.7}}, 1));
  EXPECT_EQ(buffer_xy_bulge(), (std::vector<double>{0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 0, 0}));
}

TEST_F(PolylineReaders, EqualConsecutiveVerticesBothStayWithoutTheFirstsBulge) {
  const auto ps = pieces(lwpolyline({{0, 0}, {5, 5, 0.8}, {5, 5, 0.4}, {9, 5}}));
  EXPECT_EQ(buffer_xy_bulge(), (std::vector<double>{0, 0, 0, 5, 5, 0, 5, 5, 0.4, 9, 5, 0}));
  EXPECT_EQ(kinds(ps), (std::vector<int32_t>{kPieceRun, kPieceArc}));
}

TEST_F(PolylineReaders, BulgeAtTheThresholdIsStraightJustAboveItAnArc) {
  EXPECT_EQ(kinds(pieces(lwpolyline({{0, 0, 0.01}, {10, 0}}))), (std::vector<int32_t>{kPieceRun}));
  const auto ps = pieces(lwpolyline({{0, 0, 0.0100001}, {10, 0}}));
  EXPECT_EQ(kinds(ps), (std::vector<int32_t>{kPieceArc}));
  // A half circle counter-clockwise from (0, 0) to (2, 0): centre (1, 0),
  // radius 1, from angle pi to 0 turning through the lower half.
  const auto half = pieces(lwpolyline({{0, 0, 1}, {2, 0}}));
  ASSERT_EQ(kinds(half), (std::vector<int32_t>{kPieceArc}));
  const std::vector<double>& a = half[0].data;
  EXPECT_NEAR(a[0], 1, 1e-12);
  EXPECT_NEAR(a[1], 0, 1e-12);
  EXPECT_NEAR(a[3], 1, 1e-12);
  EXPECT_NEAR(std::fabs(a[4]), M_PI, 1e-9);
  EXPECT_NEAR(a[5], 0, 1e-9);
  // Clockwise (negative bulge): the arc runs from the second vertex back.
  const auto cw = pieces(lwpolyline({{0, 0, -1}, {2, 0}}));
  ASSERT_EQ(cw.size(), 1u);
  EXPECT_NEAR(cw[0].data[0], 1, 1e-12);
  EXPECT_NEAR(cw[0].data[4], 0, 1e-9);
  EXPECT_NEAR(std::fabs(cw[0].data[5]), M_PI, 1e-9);
}

TEST_F(PolylineReaders, WidthsAndWhenTheyGiveFilledPieces) {
  const std::string tables =
      dxf_text({"0", "TABLE", "2", "LTYPE", "70", "1", "0", "LTYPE", "2", "DASHED", "70", "0", "3", "", "72", "65",
                "73", "2", "40", "0.75", "49", "0.5", "49", "-0.25", "0", "ENDTAB"});
  const std::string wide = lwpolyline({{0, 0}, {10, 0, 0.5}, {20, 0}, {20, 10}}, 0, 1.0);
  const std::string varying = lwpolyline({{0, 0, 0, 1, 2}, {10, 0, 0.5, 2, 1}, {20, 0, 0, 0, 0}, {20, 10}});
  struct Case {
    const char* name;
    std::string entities;
    int32_t thick_polys;
    std::vector<int32_t> kinds;
  } cases[] = {
      {"constant width", wide, 1, {kPieceFilledSegment, kPieceFilledArc, kPieceFilledSegment}},
      {"constant width, ThickPolys 0", wide, 0, {kPieceRun, kPieceArc, kPieceRun}},
      {"varying widths", varying, 1, {kPieceFilledSegment, kPieceFilledArc, kPieceRun}},
      {"varying widths, ThickPolys 0", varying, 0, {kPieceRun, kPieceArc, kPieceRun}},
      {"width 0.0001", lwpolyline({{0, 0}, {10, 0, 0.5}, {20, 0}}, 0, 0.0001), 1, {kPieceRun, kPieceArc}},
      {"dashed", lwpolyline({{0, 0}, {10, 0, 0.5}, {20, 0}}, 0, 1.0, "6\nDASHED\n"), 1, {kPieceRun, kPieceArc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kinds(pieces(c.entities, [&] { dxfin_settings.thick_polys = c.thick_polys; }, tables)), c.kinds);
  }
}

TEST_F(PolylineReaders, WidthsWithinOneHundredthAreOneConstantWidthTheSmallest) {
  pieces(lwpolyline({{0, 0, 0, 0.5, 0.505}, {10, 0, 0, 0.509, 0.5}, {20, 0, 0, 0.502, 0.502}}));
  EXPECT_EQ(polyline_state.constant_width_mark, 1);
  EXPECT_EQ(polyline_state.constant_width, 0.5);
  pieces(lwpolyline({{0, 0, 0, 0.5, 0.52}, {10, 0, 0, 0.5, 0.5}, {20, 0, 0, 0.5, 0.5}}));
  EXPECT_EQ(polyline_state.varying_width_mark, 1);
  EXPECT_EQ(polyline_state.constant_width, 0.5);
}

TEST_F(PolylineReaders, LongPolylinesComeInRunsSharingTheirBoundaryVertex) {
  std::vector<V> vs;
  for (int i = 0; i < 40001; ++i) vs.push_back({double(i), double(i % 7)});
  const auto ps = pieces(lwpolyline(vs));
  ASSERT_EQ(kinds(ps), (std::vector<int32_t>{kPieceRun, kPieceRun, kPieceRun}));
  EXPECT_EQ(ps[0].data.size(), 3u * 16000);
  EXPECT_EQ(ps[1].data.size(), 3u * 16000);
  EXPECT_EQ(ps[2].data.size(), 3u * (40001 - 2 * 15999));
  EXPECT_EQ(ps[1].data[0], ps[0].data[3 * 15999]);
  EXPECT_EQ(ps[2].data[0], ps[1].data[3 * 15999]);
  EXPECT_EQ(ps[2].data[ps[2].data.size() - 3], 40000);
}

TEST_F(PolylineReaders, RemovingDuplicateVertices) {
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  struct Case {
    std::vector<const double*> in;
    std::vector<const double*> out;
    int32_t skip_once;
  } cases[] = {
      {{a, a, b, b}, {a, b, b}, 0},
      {{a, b, a}, {a, b, a}, 0},
      {{a, a, a}, {a, a}, 0},
      {{a}, {a}, 0},
      {{a, a, b, b}, {a, a, b, b}, 1},
  };
  for (const Case& c : cases) {
    std::vector<double> points;
    for (const double* p : c.in) points.insert(points.end(), p, p + 3);
    std::vector<double> expected;
    for (const double* p : c.out) expected.insert(expected.end(), p, p + 3);
    int32_t count = int32_t(c.in.size());
    polyline_state.skip_duplicates_once = c.skip_once;
    remove_duplicate_vertices(points.data(), count);
    points.resize(3 * size_t(count));
    EXPECT_EQ(points, expected);
    EXPECT_EQ(polyline_state.skip_duplicates_once, 0);
  }
}

// A wide segment's face corners as (x, y) pairs.
std::vector<double> corners(const Piece& p) {
  std::vector<double> out;
  for (size_t i = 0; i + 3 < p.data.size(); i += 4) out.insert(out.end(), {p.data[i], p.data[i + 1]});
  return out;
}

void polyline_expect_near(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

TEST_F(PolylineReaders, WideSegmentsMitreAtCornersButNotAtSharpTurnsOrInLine) {
  // East then north, width 2: both faces meet at (9, 1) inside and (11, -1)
  // outside.
  auto ps = pieces(lwpolyline({{0, 0}, {10, 0}, {10, 10}}, 0, 2.0));
  ASSERT_EQ(kinds(ps), (std::vector<int32_t>{kPieceFilledSegment, kPieceFilledSegment}));
  polyline_expect_near(corners(ps[0]), {0, 1, 0, -1, 11, -1, 9, 1});
  polyline_expect_near(corners(ps[1]), {9, 1, 11, -1, 11, 10, 9, 10});
  // The edge words are the edges' bits.
  EXPECT_EQ((std::vector<double>{ps[0].data[3], ps[0].data[7], ps[0].data[11], ps[0].data[15]}),
            (std::vector<double>{1, 2, 4, 8}));
  // In line: no corner moves.
  ps = pieces(lwpolyline({{0, 0}, {10, 0}, {20, 0}}, 0, 2.0));
  polyline_expect_near(corners(ps[0]), {0, 1, 0, -1, 10, -1, 10, 1});
  polyline_expect_near(corners(ps[1]), {10, 1, 10, -1, 20, -1, 20, 1});
  // Turning back by 170 degrees (a 10-degree spike): no mitre.
  const double x = 10 - 10 * std::cos(10 * M_PI / 180), y = 10 * std::sin(10 * M_PI / 180);
  ps = pieces(lwpolyline({{0, 0}, {10, 0}, {x, y}}, 0, 2.0));
  polyline_expect_near(corners(ps[0]), {0, 1, 0, -1, 10, -1, 10, 1});
}

// The mitre's bounds: a corner whose sides meet at 35 degrees or less, or
// at 325 or more (the same turn the other way), keeps its square ends.
TEST_F(PolylineReaders, MitresStopAtTheirAngleBoundsTurningEitherWay) {
  struct Case {
    double inner;  // degrees between the two segments at the corner
    double side;   // 1 turning left, -1 right
    bool mitred;
  } cases[] = {{34, 1, false}, {36, 1, true}, {34, -1, false}, {36, -1, true}, {90, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inner << (c.side > 0 ? " left" : " right"));
    const double a = c.inner * M_PI / 180;
    const double x = 10 - 10 * std::cos(a), y = c.side * 10 * std::sin(a);
    const auto ps = pieces(lwpolyline({{0, 0}, {10, 0}, {x, y}}, 0, 2.0));
    ASSERT_EQ(ps.size(), 2u);
    const std::vector<double> c0 = corners(ps[0]);
    // Both end corners move along their sides, or neither does.
    EXPECT_EQ(std::fabs(c0[4] - 10) > 1e-9, c.mitred);
    EXPECT_EQ(std::fabs(c0[6] - 10) > 1e-9, c.mitred);
  }
}

TEST_F(PolylineReaders, TwoPointTraceWithSpecialWidths) {
  const auto on = [] { dxfin_settings.use_spec_poly_widths = 1; };
  auto items = walk(lwpolyline({{0, 0, 0, 1, 0}, {10, 0}}), on);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].item, ITYPE_TRACE);
  // 3 corners, the third the second vertex.
  ASSERT_EQ(items[0].values[0], 3);
  polyline_expect_near({items[0].values[1], items[0].values[2], items[0].values[5], items[0].values[6], items[0].values[9],
               items[0].values[10]},
              {0, 0.5, 0, -0.5, 10, 0});
  // Equal small widths, or without the setting: a polyline.
  EXPECT_EQ(walk(lwpolyline({{0, 0}, {10, 0}}, 0, 0.2), on)[0].item, ITYPE_LWPOLYLINE);
  EXPECT_EQ(walk(lwpolyline({{0, 0, 0, 1, 0}, {10, 0}}), [] { dxfin_settings.use_spec_poly_widths = 0; })[0].item,
            ITYPE_LWPOLYLINE);
}

// The staged hatch's edges of the last piece: kind, start and end (x, y).
std::vector<double> hatch_edges() {
  std::vector<double> out;
  for (const HatchPath& p : staged_hatch.paths)
    for (const HatchEdge& e : p.edges) out.insert(out.end(), {double(e.kind), e.sx, e.sy, e.ex, e.ey});
  return out;
}

TEST_F(PolylineReaders, WideArcsBecomeSolidHatchesOfTwoArcsAndTwoLines) {
  // A half circle from (0, 0) to (10, 0) below its chord (centre (5, 0),
  // radius 5), width 2: inner arc of radius 4, outer of radius 6.
  walk(lwpolyline({{0, 0, 1}, {10, 0}}, 0, 2.0), {}, "");
  std::vector<int32_t> kinds;
  int32_t kind = 0, more = 1, error = 0;
  vertex_buffer_cursor() = 0;
  for (dxfin_next_polyline_piece(kind, more); more != 0; dxfin_next_polyline_piece(kind, more)) {
    kinds.push_back(kind);
    dxfin_get_polyline_arc(error);
    EXPECT_EQ(dxfin_get_thick_arc(), 0);
  }
  EXPECT_EQ(kinds, (std::vector<int32_t>{kPieceFilledArc}));
  EXPECT_EQ(staged_hatch.pattern, -1);
  EXPECT_EQ(staged_hatch.solid, 1);
  ASSERT_EQ(staged_hatch.paths.size(), 1u);
  // Inner arc counter-clockwise from pi to 2 pi, the line across the end,
  // the outer arc, the line across the start.
  polyline_expect_near(hatch_edges(), {2, 1, 0, 9, 0, 1, 9, 0, 11, 0, 2, -1, 0, 11, 0, 1, -1, 0, 1, 0});
  // Half the width equal to the radius: the inner arc vanishes, the outer
  // arc closes through the centre.
  walk(lwpolyline({{0, 0, 1}, {10, 0}}, 0, 10.0));
  vertex_buffer_cursor() = 0;
  dxfin_next_polyline_piece(kind, more);
  ASSERT_EQ(kind, kPieceFilledArc);
  dxfin_get_polyline_arc(error);
  dxfin_get_thick_arc();
  polyline_expect_near(hatch_edges(), {2, -5, 0, 15, 0, 1, 15, 0, 5, 0, 1, 5, 0, -5, 0});
  dxfin_hatch_done();
}

// A wide arc in a tilted plane is built in that plane: a half circle from
// (0, 0) to (10, 0) at elevation 3, 2 wide, gives arcs of radius 4 and 6
// about the plane's (5, 0, 3), their ends in the plane that far from it
// (before, the arcs were built in the world's x, y between the points'
// plan views, off the plane).
TEST_F(PolylineReaders, AWideArcInATiltedPlaneLiesInThatPlane) {
  const double n[3] = {0.36, -0.48, 0.8};
  reader_fakes = ReaderFakes{};
  walk(lwpolyline({{0, 0, 1}, {10, 0}}, 0, 2.0, "38\n3\n210\n0.36\n220\n-0.48\n230\n0.8\n"), {}, "");
  int32_t kind = 0, more = 1, error = 0;
  vertex_buffer_cursor() = 0;
  dxfin_next_polyline_piece(kind, more);
  ASSERT_EQ(kind, kPieceFilledArc);
  dxfin_get_polyline_arc(error);
  dxfin_get_thick_arc();
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const double unit[3] = {n[0] / length, n[1] / length, n[2] / length};
  double centre[3] = {5, 0, 3};
  ocs_to_wcs_point(unit, centre);
  const std::vector<double>& p = reader_fakes.point_xyz;
  ASSERT_GE(p.size(), 18u);
  std::vector<double> radii;
  for (size_t a = p.size() - 18; a < p.size(); a += 9) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[a + k], centre[k], 1e-9) << a;
    for (size_t q = a + 3; q < a + 9; q += 3) {
      const double d[3] = {p[q] - centre[0], p[q + 1] - centre[1], p[q + 2] - centre[2]};
      EXPECT_NEAR((d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / length, 0, 1e-9) << "in the plane";
      radii.push_back(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    }
  }
  std::sort(radii.begin(), radii.end());
  polyline_expect_near(radii, {4, 4, 6, 6});
  dxfin_hatch_done();
}

// A wide arc lies on the side of its chord that its bulge gives in the
// polyline's own plane: a half circle turning counter-clockwise from (0, 0)
// to (10, 0) lies below its chord, and so it does in the world when the
// plane's normal points down (x mirrored: from (0, 0) to (-10, 0)), the
// varying widths' arcs as the constant width's.
TEST_F(PolylineReaders, AWideArcLiesOnItsBulgesSideOfItsChordWhateverItsNormal) {
  struct Case {
    const char* what;
    const char* normal_z;
    std::vector<V> vertices;
    double constant;
  } cases[] = {
      {"normal up, constant width", "1", {{0, 0, 1}, {10, 0}}, 2.0},
      {"normal down, constant width", "-1", {{0, 0, 1}, {10, 0}}, 2.0},
      {"normal down, varying widths", "-1", {{0, 0, 1, 1, 3}, {10, 0}}, -1},
      {"normal down, clockwise bulge", "-1", {{0, 0, -1}, {10, 0}}, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reader_fakes = ReaderFakes{};
    const std::string normal = std::string("210\n0\n220\n0\n230\n") + c.normal_z + "\n";
    walk(lwpolyline(c.vertices, 0, c.constant, normal), {}, "");
    int32_t kind = 0, more = 1, error = 0;
    vertex_buffer_cursor() = 0;
    dxfin_next_polyline_piece(kind, more);
    ASSERT_EQ(kind, kPieceFilledArc);
    dxfin_get_polyline_arc(error);
    dxfin_get_thick_arc();
    // The two arcs the builder got last (the walk built them once too):
    // centre, start and end; counter-clockwise from start to end, the middle
    // of each lies below the chord (above it for the clockwise bulge).
    const std::vector<double>& p = reader_fakes.point_xyz;
    ASSERT_GE(p.size(), 18u);
    const double below = c.vertices[0].bulge > 0 ? 1.0 : -1.0;
    for (size_t a = p.size() - 18; a < p.size(); a += 9) {
      const double s = std::atan2(p[a + 4] - p[a + 1], p[a + 3] - p[a]);
      const double e = std::atan2(p[a + 7] - p[a + 1], p[a + 6] - p[a]);
      const double sweep = std::fmod(e - s + 4 * M_PI, 2 * M_PI);
      EXPECT_LT(below * std::sin(s + sweep / 2), -0.99) << a;
    }
    dxfin_hatch_done();
  }
}

TEST_F(PolylineReaders, DonutsWithSpecialWidths) {
  const auto on = [] { dxfin_settings.use_spec_poly_widths = 1; };
  // Two half circles between (0, 0) and (10, 0), width 2: a ring of radii
  // 6 and -4 about (5, 0).
  const std::string ring = lwpolyline({{0, 0, 1}, {10, 0, 1}}, 1, 2.0);
  auto items = walk(ring, on);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].item, ITYPE_HATCH);
  // Each circle: its centre, start and end points as the arc builder got them.
  const std::vector<double>& p = reader_fakes.point_xyz;
  ASSERT_EQ(p.size(), 18u);
  polyline_expect_near({p[0], p[1], p[3] - p[0], p[9], p[10], p[12] - p[9]}, {5, 0, 6, 5, 0, 4});
  // Width as large as the chord: one filled disc of radius the chord.
  reader_fakes = ReaderFakes{};
  items = walk(lwpolyline({{0, 0, 1}, {10, 0, 1}}, 1, 12.0), on);
  EXPECT_EQ(items[0].item, ITYPE_HATCH);
  ASSERT_EQ(reader_fakes.point_xyz.size(), 9u);
  EXPECT_NEAR(reader_fakes.point_xyz[3] - reader_fakes.point_xyz[0], 10, 1e-9);
  // Without the setting, a wide polyline.
  EXPECT_EQ(walk(ring, [] { dxfin_settings.use_spec_poly_widths = 0; })[0].item, ITYPE_LWPOLYLINE);
}

TEST_F(PolylineReaders, TwoDimensionalPolylineWithItsVertices) {
  auto vertex = [](const char* x, const char* y, const char* bulge) {
    return dxf_text({"0", "VERTEX", "8", "0", "10", x, "20", y, "30", "0", "42", bulge});
  };
  const std::string polyline = dxf_text({"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "30", "4",
                                         "70", "1", "40", "0.5", "41", "0.5"}) +
                               vertex("0", "0", "0") + vertex("10", "0", "0.3") + vertex("10", "0", "0.5") +
                               vertex("10", "10", "0") + dxf_text({"0", "SEQEND", "8", "0"});
  const auto items = walk(polyline, [] { dxfin_settings.thick_polys = 0; });
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].item, ITYPE_LWPOLYLINE);
  // The repeated vertex gives its bulge to the one before; closed: the first
  // comes again; every vertex at the elevation with the default widths.
  EXPECT_EQ(buffer_xy_bulge(), (std::vector<double>{0, 0, 0, 10, 0, 0.5, 10, 10, 0, 0, 0, 0}));
  for (int32_t i = 0; i < vertex_buffer_count(); ++i) {
    EXPECT_EQ(vertex_buffer_data()[i].z, 4);
    EXPECT_EQ(vertex_buffer_data()[i].start_width, 0.5);
  }
  EXPECT_EQ(kinds(pieces_of(items[0])), (std::vector<int32_t>{kPieceRun, kPieceArc, kPieceRun}));
}

// In a drawing of version code 7 a polyline's constant width stands for its
// line weight (the builder takes the thickness from the width: -4), in the
// old-style POLYLINE as in the LWPOLYLINE; without a width its own line
// weight stands.
TEST_F(PolylineReaders, ConstantWidthDecidesTheLineWeightOfBothPolylineForms) {
  auto polyline = [](const char* width) {
    auto vertex = [](const char* x) { return dxf_text({"0", "VERTEX", "8", "0", "10", x, "20", "0", "30", "0"}); };
    return dxf_text({"0", "POLYLINE", "8", "0", "370", "35", "66", "1", "10", "0", "20", "0", "30", "0", "70", "0",
                     "40", width, "41", width}) +
           vertex("0") + vertex("10") + vertex("20") + dxf_text({"0", "SEQEND", "8", "0"});
  };
  struct Case {
    const char* name;
    std::string entities;
    int32_t weight;
  } cases[] = {
      {"POLYLINE of width 0.53", polyline("0.53"), -4},
      {"POLYLINE without width", polyline("0"), 35},
      {"LWPOLYLINE of width 0.53", lwpolyline({{0, 0}, {10, 0}, {20, 0}}, 0, 0.53, "370\n35\n"), -4},
      {"LWPOLYLINE without width", lwpolyline({{0, 0}, {10, 0}, {20, 0}}, 0, -1, "370\n35\n"), 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto items = walk(c.entities, [] { dxfin_settings.thick_polys = 0; });
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].item, ITYPE_LWPOLYLINE);
    EXPECT_EQ(items[0].lineweight, c.weight);
    EXPECT_EQ(kinds(pieces_of(items[0])), (std::vector<int32_t>{kPieceRun}));
  }
}

TEST_F(PolylineReaders, ThreeDimensionalPolylineComesInRuns) {
  auto polyline = [](int32_t n, int32_t closed) {
    std::string s = dxf_text({"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "30", "0", "70"}) +
                    std::to_string(8 + closed) + "\n";
    for (int32_t i = 0; i < n; ++i)
      s += "0\nVERTEX\n8\n0\n10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 3) + "\n30\n" +
           std::to_string(i % 5) + "\n70\n32\n";
    return s + dxf_text({"0", "SEQEND", "8", "0"});
  };
  // Closed: the first point again at the end.
  auto items = walk(polyline(3, 1));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].item, ITYPE_3DPOLYLINE);
  EXPECT_EQ(items[0].values, (std::vector<double>{4, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0}));
  // Long: runs that share their boundary point, every vertex delivered.
  items = walk(polyline(40000, 0));
  ASSERT_EQ(items.size(), 1u);
  std::vector<double> xs;
  size_t i = 0;
  int runs = 0;
  while (i < items[0].values.size()) {
    const size_t count = size_t(items[0].values[i++]);
    ASSERT_LE(count, size_t(kPolylineBatch));
    for (size_t k = 0; k < count; ++k) {
      const double x = items[0].values[i + 3 * k];
      if (k == 0 && runs > 0) EXPECT_EQ(x, xs.back());
      else xs.push_back(x);
    }
    i += 3 * count;
    ++runs;
  }
  EXPECT_EQ(runs, 3);
  ASSERT_EQ(xs.size(), 40000u);
  for (size_t k = 0; k < xs.size(); ++k) ASSERT_EQ(xs[k], double(k));
}

// A multi-line gives one line per element of its style: each vertex moved
// along its miter by the element's first parameter (element 0 lies on the
// reference line here, element 1 a unit off it along the miters).
TEST_F(PolylineReaders, MultiLineGivesALinePerElement) {
  const std::string mline =
      dxf_text({"0", "MLINE", "8", "0", "2", "STANDARD", "40", "1", "70", "0", "71", "3", "72", "3", "73", "2", "10",
                "0", "20", "0", "30", "0"}) +
      dxf_text({"11", "0", "21", "0", "31", "0", "12", "1", "22", "0", "32", "0", "13", "0", "23", "1", "33", "0",
                "74", "2", "41", "0", "41", "0", "75", "0", "74", "2", "41", "-1", "41", "0", "75", "0"}) +
      dxf_text({"11", "5", "21", "0", "31", "0", "12", "0", "22", "1", "32", "0", "13", "-1", "23", "1", "33", "0",
                "74", "1", "41", "0", "75", "0", "74", "1", "41", "-1", "75", "0"}) +
      dxf_text({"11", "5", "21", "5", "31", "0", "12", "0", "22", "1", "32", "0", "13", "-1", "23", "0", "33", "0",
                "74", "1", "41", "0", "75", "0", "74", "1", "41", "-1", "75", "0"});
  const auto items = walk(mline);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].item, ITYPE_MLINE);
  EXPECT_EQ(items[1].item, ITYPE_MLINE);
  const auto ps = pieces_of(items[0]);
  ASSERT_EQ(kinds(ps), (std::vector<int32_t>{kPieceRun}));
  // Closed (71 bit 2): the first vertex again at the end.
  EXPECT_EQ(ps[0].data, (std::vector<double>{0, 0, 0, 5, 0, 0, 5, 5, 0, 0, 0, 0}));
  const auto off = pieces_of(items[1]);
  ASSERT_EQ(kinds(off), (std::vector<int32_t>{kPieceRun}));
  EXPECT_EQ(off[0].data, (std::vector<double>{0, -1, 0, 6, -1, 0, 6, 5, 0, 0, -1, 0}));
}

// A multi-line's element breaks where its element parameters say: after
// the offset along the miter, each segment's parameters are where the
// element starts along the segment (from where it meets the miter), then
// where it stops and starts again in turn; the last stretch runs to the
// next vertex and on into the next segment when that starts at its vertex.
// The open multi-line runs (0, 0), (5, 0), (5, 5); element 0 on the
// reference line, element 1 a unit off it along the miters: (0, -1),
// (6, -1), (6, 5). Each case gives the runs of both elements, worked by
// hand. Before, every element was one unbroken line.
TEST_F(PolylineReaders, MultiLineElementsBreakWhereTheirParametersSay) {
  // Per vertex, element 0's parameters and element 1's (space apart).
  using Params = std::vector<std::string>;
  const auto mline = [](const Params& p) {
    const char* at[3][2] = {{"0", "0"}, {"5", "0"}, {"5", "5"}};
    const char* direction[3][2] = {{"1", "0"}, {"0", "1"}, {"0", "1"}};
    const char* miter[3][2] = {{"0", "1"}, {"-1", "1"}, {"-1", "0"}};
    std::string s = dxf_text({"0", "MLINE", "8", "0", "2", "STANDARD", "40", "1", "70", "0", "71", "1", "72", "3",
                              "73", "2", "10", "0", "20", "0", "30", "0"});
    for (size_t i = 0; i < 3; ++i) {
      s += dxf_text({"11", at[i][0], "21", at[i][1], "31", "0", "12", direction[i][0], "22", direction[i][1], "32",
                     "0", "13", miter[i][0], "23", miter[i][1], "33", "0"});
      for (size_t k = 0; k < 2; ++k) {
        const std::string& values = p[2 * i + k];
        std::vector<std::string> groups;
        for (size_t from = 0; from < values.size();) {
          const size_t to = std::min(values.find(' ', from), values.size());
          groups.push_back(values.substr(from, to - from));
          from = to + 1;
        }
        s += "74\n" + std::to_string(groups.size()) + "\n";
        for (const std::string& g : groups) s += "41\n" + g + "\n";
        s += "75\n0\n";
      }
    }
    return s;
  };
  using Runs = std::vector<std::vector<double>>;
  struct Case {
    const char* what;
    std::vector<const char*> params;  // vertex 0 element 0, vertex 0 element 1, vertex 1 ..., vertex 2 ...
    Runs runs;
  };
  const std::vector<double> whole1 = {0, -1, 0, 6, -1, 0, 6, 5, 0};
  const Case cases[] = {
      {"unbroken", {"0 0", "-1 0", "0 0", "-1 0", "0 0", "-1 0"}, {{0, 0, 0, 5, 0, 0, 5, 5, 0}, whole1}},
      {"offset alone", {"0", "-1", "0", "-1", "0", "-1"}, {{0, 0, 0, 5, 0, 0, 5, 5, 0}, whole1}},
      {"a gap from 1 to 3 on the first segment",
       {"0 0 1 3", "-1 0", "0 0", "-1 0", "0 0", "-1 0"},
       {{0, 0, 0, 1, 0, 0}, {3, 0, 0, 5, 0, 0, 5, 5, 0}, whole1}},
      {"starting 2 along", {"0 2", "-1 0", "0 0", "-1 0", "0 0", "-1 0"}, {{2, 0, 0, 5, 0, 0, 5, 5, 0}, whole1}},
      {"stopping at 4: the next segment starts anew",
       {"0 0 4", "-1 0", "0 0", "-1 0", "0 0", "-1 0"},
       {{0, 0, 0, 4, 0, 0}, {5, 0, 0, 5, 5, 0}, whole1}},
      {"a gap over the corner",
       {"0 0 4", "-1 0", "0 1", "-1 0", "0 0", "-1 0"},
       {{0, 0, 0, 4, 0, 0}, {5, 1, 0, 5, 5, 0}, whole1}},
      {"two gaps in the other element",
       {"0 0", "-1 0 2 3 4 5", "0 0", "-1 0", "0 0", "-1 0"},
       {{0, 0, 0, 5, 0, 0, 5, 5, 0}, {0, -1, 0, 2, -1, 0}, {3, -1, 0, 4, -1, 0}, {5, -1, 0, 6, -1, 0, 6, 5, 0}}},
      {"a gap past the segment's end",
       {"0 0 4 99", "-1 0", "0 0", "-1 0", "0 0", "-1 0"},
       {{0, 0, 0, 4, 0, 0}, {5, 0, 0, 5, 5, 0}, whole1}},
      {"a gap on the second segment",
       {"0 0", "-1 0", "0 0 1.5 2.5", "-1 0 3 4", "0 0", "-1 0"},
       {{0, 0, 0, 5, 0, 0, 5, 1.5, 0}, {5, 2.5, 0, 5, 5, 0}, {0, -1, 0, 6, -1, 0, 6, 2, 0}, {6, 3, 0, 6, 5, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto items = walk(mline(Params(c.params.begin(), c.params.end())));
    Runs runs;
    for (const WalkedItem& w : items) {
      EXPECT_EQ(w.item, ITYPE_MLINE);
      const auto ps = pieces_of(w);
      ASSERT_EQ(kinds(ps), (std::vector<int32_t>{kPieceRun}));
      runs.push_back(ps[0].data);
    }
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t r = 0; r < runs.size(); ++r) polyline_expect_near(runs[r], c.runs[r]);
  }
}

// A filled multi-line in a tilted plane is filled in that plane: the
// multi-line runs (0, 5, 0), (10, 5, 0), (10, 5, 10) in the plane y = 5
// (normal (0, -1, 0)), its elements a unit either side along the miters;
// the fill's outline points, as given to the builder, are the lower
// element's (0, 5, -1), (11, 5, -1), (11, 5, 10) and the upper one's
// (9, 5, 10), (9, 5, 1), (0, 5, 1), worked by hand. Before, the outline was
// staged flat at the first point's height, off the plane.
TEST_F(PolylineReaders, ATiltedMultiLinesFillLiesInItsPlane) {
  const std::string mline =
      dxf_text({"0", "MLINE", "8", "0", "2", "FILLED", "340", "1F", "40", "1", "70", "1", "71", "1", "72", "3", "73",
                "2", "10", "0", "20", "5", "30", "0", "210", "0", "220", "-1", "230", "0"}) +
      dxf_text({"11", "0", "21", "5", "31", "0", "12", "1", "22", "0", "32", "0", "13", "0", "23", "0", "33", "1",
                "74", "2", "41", "1", "41", "0", "75", "0", "74", "2", "41", "-1", "41", "0", "75", "0"}) +
      dxf_text({"11", "10", "21", "5", "31", "0", "12", "0", "22", "0", "32", "1", "13", "-1", "23", "0", "33", "1",
                "74", "1", "41", "1", "75", "0", "74", "1", "41", "-1", "75", "0"}) +
      dxf_text({"11", "10", "21", "5", "31", "10", "12", "0", "22", "0", "32", "1", "13", "-1", "23", "0", "33", "0",
                "74", "1", "41", "1", "75", "0", "74", "1", "41", "-1", "75", "0"});
  const std::string style =
      dxf_text({"0", "ENDSEC", "0", "SECTION", "2", "OBJECTS", "0", "MLINESTYLE", "5", "1F", "100", "AcDbMlineStyle",
                "2", "FILLED", "70", "1", "62", "2", "51", "90", "52", "90", "71", "2", "49", "1", "62", "5", "6",
                "BYLAYER", "49", "-1", "62", "5", "6", "BYLAYER"});
  reader_fakes = ReaderFakes{};
  const auto items = walk(mline + style);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].item, ITYPE_HATCH);
  const std::vector<double> want = {0, 5, -1, 11, 5, -1, 11, 5, 10, 9, 5, 10, 9, 5, 1, 0, 5, 1};
  const std::vector<double>& p = reader_fakes.point_xyz;
  ASSERT_GE(p.size(), want.size());
  polyline_expect_near(std::vector<double>(p.begin(), p.begin() + long(want.size())), want);
}

TEST_F(PolylineReaders, MirroredPlaneAndDamagedCounts) {
  // Extrusion (0, 0, -1): x turns round.
  auto ps = pieces(lwpolyline({{1, 2}, {3, 4}}, 0, -1, "210\n0\n220\n0\n230\n-1\n"));
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].data, (std::vector<double>{-1, 2, 0, -3, 4, 0}));
  // A vertex count far beyond the vertices there: only those are read.
  const std::string damaged = "0\nLWPOLYLINE\n8\n0\n90\n2000000000\n70\n0\n10\n1\n20\n1\n10\n2\n20\n2\n";
  ps = pieces(damaged);
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].data, (std::vector<double>{1, 1, 0, 2, 2, 0}));
  // No vertex at all: no piece.
  EXPECT_TRUE(pieces("0\nLWPOLYLINE\n8\n0\n90\n5\n70\n1\n").empty());
}

}  // namespace

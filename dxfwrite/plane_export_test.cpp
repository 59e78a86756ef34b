// The engine's planes in the edit file: SOLIDs, 3DFACEs and solid HATCHes
// with their extended data, the boundary walks that count and write a
// plane's loops, and the boundary points of the inquiries' vertex list;
// read back from the DWG file written and audited by ezdxf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "display/bulge_words.h"
#include "dwgkit/testing/ezdxf_audit.h"
#include "dwgkit/writer.h"
#include "dxfwrite/plane_writers.h"
#include "dxfwrite/testing/engine_export_fixture.h"
#include "inquiry/upcalls.h"
#include "inquiry/vertex_list.h"
#include "markup/markup_blocks.h"
#include "markup/qa_tags.h"
#include "runtime/testing/trace_capture.h"

namespace {

using dwgkit::Kind;
using dwgkit::Record;

// The edges of one HATCH path as read back: 1 line, 2 arc.
struct HatchPathRead {
  std::vector<int64_t> kinds;
};

class PlaneExportTest : public EngineExportTest {
 protected:
  void TearDown() override {
    plane_export = PlaneExportState{};
    XJLAY0.page_number_key = 0;
    XJTMP.count = 0;
    EngineExportTest::TearDown();
  }
  // A plane on the layer over the words, with its fill and hatch codes and
  // pen (thickness 1).
  static int32_t plane(const std::vector<int32_t>& words, int32_t layer, int32_t fill, int32_t hatch = 0,
                       int32_t pen = 5) {
    const int32_t n = build::plane_over(words, pen * 65536 + 1, layer);
    int32_t p = n;
    GSTPLA(p);
    XJPLAN.rec.word(plane_word::kFill) = hatch * 65536 + (fill & 0xFFFF);
    XJPLAN.rec.set_dbl(plane_word::kPatternScale, 2.5);
    PSTPLA(p);
    return n;
  }
  // Exports, reads back and audits the DXF form with ezdxf.
  void export_read_and_audit() {
    ASSERT_EQ(export_to(), 0);
    written_ = read_back("out.vtm");
    ASSERT_TRUE(written_);
    ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*written_, tmp_.file("out.dxf")));
  }
  std::vector<const Record*> written_of(Kind kind, const char* block = nullptr) const {
    std::vector<const Record*> out;
    const dwgkit::Block* b = block ? written_->block_by_name(block) : written_->model_space();
    if (b == nullptr) return out;
    for (uint32_t i : b->entities)
      if (written_->at(i).kind == kind) out.push_back(&written_->at(i));
    return out;
  }
  static std::vector<std::string> xdata_values(const Record& r) {
    std::vector<std::string> out;
    for (const dwgkit::Group& g : r.xdata)
      if (g.code == 1000 || g.code == 1004) out.emplace_back(r.text_of(g));
    return out;
  }
  // The paths of a HATCH: the kinds of their edges.
  static std::vector<HatchPathRead> hatch_paths(const Record& h) {
    std::vector<HatchPathRead> out;
    for (const dwgkit::Group& g : h.groups) {
      if (g.code == 93) out.emplace_back();
      if (g.code == 72 && !out.empty()) out.back().kinds.push_back(dwgkit::group_integer(g));
    }
    return out;
  }
  // The area entities of model space, by DXF name.
  std::vector<std::string> areas_written() const {
    std::vector<std::string> out;
    for (Kind k : {Kind::Solid, Kind::Face3d, Kind::Hatch})
      for (const Record* r : written_of(k)) out.emplace_back(r->type);
    return out;
  }
  std::unique_ptr<dwgkit::Drawing> written_;
};

// Which entity a plane becomes, by fill and hatch code, size and pen; a
// wipe-out is marked as one whichever entity it becomes, and a polygon fill
// that neither the entity nor a wipe-out string gives goes with it as "FILL=".
TEST_F(PlaneExportTest, PlanesBecomeSolidsFacesOrHatches) {
  layer("_MARKUP");
  const int32_t a = build::point(0, 0), b = build::point(10, 0), c = build::point(10, 10), d = build::point(0, 10),
                e = build::point(-5, 5), f = build::point(5, -5);
  const std::vector<int32_t> triangle = {a, b, c}, hexagon = {a, f, b, c, d, e};
  struct Case {
    const char* what;
    std::vector<int32_t> words;
    int32_t fill, hatch, pen;
    const char* kind;
    int32_t corners_or_edges;
    std::vector<std::string> values;
  } const cases[] = {
      {"a filled triangle", triangle, 1, 0, 5, "SOLID", 3, {}},
      {"a triangle of another fill", triangle, 5, 0, 5, "SOLID", 3, {"FILL=5"}},
      {"a highlight", {a, b, c, d}, 13, 0, 5, "SOLID", 4, {"FILL=13"}},
      {"a triangle without fill", triangle, 0, 0, 5, "3DFACE", 3, {}},
      {"a filled plane of six vertices", hexagon, 1, 0, 5, "HATCH", 6, {}},
      {"a highlight of six vertices", hexagon, 13, 0, 5, "HATCH", 6, {"FILL=13"}},
      {"fill 1 in pen 256", triangle, 1, 0, 256, "SOLID", 3, {"WIPEOUT=1"}},
      {"fill 1 in another pen", triangle, 1, 0, 7, "SOLID", 3, {}},
      {"a wipe-out", triangle, 12, 0, 5, "SOLID", 3, {"WIPEOUT=1"}},
      {"a blot-out", {a, b, c, d}, 15, 0, 5, "SOLID", 4, {"WIPEOUT=2"}},
      {"a wipe-out of six edges", hexagon, 12, 0, 5, "HATCH", 6, {"WIPEOUT=1"}},
      {"a blot-out of six edges", hexagon, 15, 0, 5, "HATCH", 6, {"WIPEOUT=2"}},
      {"fill 1 in pen 256, six edges", hexagon, 1, 0, 256, "HATCH", 6, {"WIPEOUT=1"}},
      {"hatch code 2 without fill", triangle, 0, 2, 5, "3DFACE", 3, {"M_HATSCA=2.5"}},
      {"hatch code 2 without fill, six edges", hexagon, 0, 2, 5, "HATCH", 6, {"M_HATSCA=2.5"}},
      {"the closing point repeats the first", {a, b, c, a}, 1, 0, 5, "SOLID", 3, {}},
      {"a solid fill with hatch code 2 shows solid", triangle, 1, 2, 5, "SOLID", 3, {}},
      {"a polygon fill with hatch code 3 shows that fill", hexagon, 5, 3, 5, "HATCH", 6, {"FILL=5"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    end_empty_database();
    start_empty_database();
    const int32_t m = layer("_MARKUP");
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {-5.0, 5.0}, {5.0, -5.0}})
      build::point(x, y);
    plane(k.words, m, k.fill, k.hatch, k.pen);
    export_read_and_audit();
    ASSERT_EQ(areas_written(), std::vector<std::string>{k.kind});
    if (std::string(k.kind) == "HATCH") {
      const Record& h = *written_of(Kind::Hatch)[0];
      EXPECT_EQ(h.text(2), "SOLID");
      const std::vector<HatchPathRead> paths = hatch_paths(h);
      ASSERT_EQ(paths.size(), 1u);
      EXPECT_EQ(paths[0].kinds, std::vector<int64_t>(size_t(k.corners_or_edges), 1));
      EXPECT_EQ(xdata_values(h), k.values);
      continue;
    }
    const Kind kind = std::string(k.kind) == "SOLID" ? Kind::Solid : Kind::Face3d;
    const Record& r = *written_of(kind)[0];
    EXPECT_EQ(xdata_values(r), k.values);
    if (k.pen < 256) {
      EXPECT_EQ(r.entity.colour, k.pen);
    }
    // Three corners repeat the third (SOLID) or the first (3DFACE).
    const dwgkit::Point3 third = r.point(12), fourth = r.point(13);
    if (k.corners_or_edges == 3) {
      const dwgkit::Point3 repeated = kind == Kind::Solid ? third : r.point(10);
      EXPECT_EQ(fourth.x, repeated.x);
      EXPECT_EQ(fourth.y, repeated.y);
    } else {
      EXPECT_FALSE(fourth.x == third.x && fourth.y == third.y);
    }
    if (kind == Kind::Face3d) {
      EXPECT_EQ(r.integer(70), 15);
    }
  }
}

// A point within 1e-8 of the one before adds no corner; a QA leader carries
// its symbol and no wipe-out string; a plane on a page carries its page.
TEST_F(PlaneExportTest, CornersOwnersAndPages) {
  const int32_t markup = layer("_MARKUP");
  const int32_t a = build::point(0, 0), b = build::point(10, 0), c = build::point(10, 10),
                near_c = build::point(10, 10 + 1e-9), far_c = build::point(10, 10 + 1e-7);
  QA.key[5] = attribute_name_key("ID_OWNER");
  XJLAY0.page_number_key = attribute_name_key("V_PAGE");
  const int32_t close = plane({a, b, c, near_c}, markup, 1);
  const int32_t apart = plane({a, b, c, far_c}, markup, 1);
  const int32_t leader = plane({a, b, c}, markup, 12);
  int32_t kind = 6, key = QA.key[5], owner = 123, page_key = XJLAY0.page_number_key, page = 2, p = leader;
  IPUTNGA(kind, p, key, owner);
  p = apart;
  IPUTNGA(kind, p, page_key, page);
  export_read_and_audit();
  const std::vector<const Record*> solids = written_of(Kind::Solid);
  ASSERT_EQ(solids.size(), 3u);
  EXPECT_EQ(solids[0]->point(12).y, solids[0]->point(13).y) << "three corners: " << close;
  EXPECT_NE(solids[1]->point(12).y, solids[1]->point(13).y) << "a point 1e-7 away is a fourth corner";
  EXPECT_EQ(xdata_values(*solids[1]), (std::vector<std::string>{"V_PAGE=2"}));
  EXPECT_EQ(xdata_values(*solids[2]), (std::vector<std::string>{"ID_OWNER=123", "V_PAGE=0"}));
}

// Planes with a hatch pattern are drawn into the file as lines; no area
// entity stands for them.
TEST_F(PlaneExportTest, HatchPatternsBecomeLines) {
  struct Case {
    int32_t fill, hatch;
  } const cases[] = {{0, 3}, {60, 2}, {0, 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.fill) + " " + std::to_string(k.hatch));
    end_empty_database();
    start_empty_database();
    const int32_t m = layer("_MARKUP");
    plane({build::point(0, 0), build::point(40, 0), build::point(40, 40), build::point(0, 40)}, m, k.fill, k.hatch);
    export_read_and_audit();
    EXPECT_TRUE(areas_written().empty());
    const std::vector<const Record*> lines = written_of(Kind::Line);
    ASSERT_FALSE(lines.empty());
    for (const Record* l : lines) {
      EXPECT_EQ(layer_name(*written_, l->entity.layer), "_MARKUP");
      EXPECT_EQ(l->entity.colour, 5);
    }
  }
}

// A plane with a curve edge (of straight pieces through a bend, or of an arc), written as
// a solid HATCH or drawn as the lines of its hatch pattern: the curve's
// generated points become the HATCH path's line edges or the drawn lines,
// and no POLYLINE goes into the file (the curve itself lies on a layer the
// save leaves out, so any POLYLINE would be one the boundary left behind).
TEST_F(PlaneExportTest, CurveEdgesOfPlanesWriteNoPolyline) {
  constexpr int32_t kMarkedPointBase = 60000000, kHalfTurnBulgeWord = 380000000;
  struct Case {
    const char* what;
    bool arc;
    int32_t fill, hatch;
  } const cases[] = {
      {"a bent curve edge, solid fill", false, 5, 0},
      {"a bent curve edge, hatch pattern", false, 0, 3},
      {"an arc curve edge, solid fill", true, 5, 0},
      {"an arc curve edge, hatch pattern", true, 0, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    end_empty_database();
    start_empty_database();
    const int32_t m = layer("_MARKUP"), walls = layer("Walls");
    const int32_t p1 = build::point(0, 0), p2 = build::point(40, 0), p3 = build::point(40, 40),
                  p4 = build::point(0, 40), bend = build::point(50, 20);
    // From p2 to p3 bulging east: through (50, 20), or one half turn
    // counter-clockwise about (40, 20).
    const int32_t curve = k.arc ? build::curve({p2, p3 + kMarkedPointBase, kHalfTurnBulgeWord}, 4 * 65536 + 1, walls)
                                : build::curve({p2, bend, p3}, 4 * 65536 + 1, walls);
    int32_t c = curve;
    GSTCUR(c);
    XJCURV.rec.word(curve_word::kType) = 6;
    PSTCUR(c);
    plane({p1, p2, -p3, -curve, p4}, m, k.fill, k.hatch);
    export_read_and_audit();
    EXPECT_TRUE(written_of(Kind::Polyline).empty());
    EXPECT_TRUE(written_of(Kind::Vertex).empty());
    if (k.hatch == 0) {
      const std::vector<const Record*> hatches = written_of(Kind::Hatch);
      ASSERT_EQ(hatches.size(), 1u);
      const std::vector<HatchPathRead> paths = hatch_paths(*hatches[0]);
      ASSERT_EQ(paths.size(), 1u);
      EXPECT_GE(paths[0].kinds.size(), 5u) << "the curve gives at least two line edges";
      for (int64_t kind : paths[0].kinds) EXPECT_EQ(kind, 1);
      double east = 0;
      for (const dwgkit::Group& g : hatches[0]->groups)
        if (g.code == 10 || g.code == 11) east = std::max(east, dwgkit::group_real(g));
      EXPECT_GT(east, 45) << "the edges follow the curve";
    } else {
      EXPECT_TRUE(areas_written().empty());
      const std::vector<const Record*> lines = written_of(Kind::Line);
      ASSERT_FALSE(lines.empty());
      double east = 0;
      for (const Record* l : lines) east = std::max({east, l->point(10).x, l->point(11).x});
      EXPECT_GT(east, 45) << "the boundary drawn follows the curve";
    }
  }
}

// Inside a block definition no page, hatch-scale or attribute data go with
// a plane, the wipe-out string does, and the reference's own pen is written
// by block.
TEST_F(PlaneExportTest, PlanesOfABlockDefinition) {
  open_block_file_at(tmp_.file("work/PANEL.DF3"));
  const int32_t a = build::point(0, 0), b = build::point(1, 0), c = build::point(1, 1);
  int32_t by_block = 4023 * 65536 + 1;
  for (const int32_t fill : {12, 5}) {
    const int32_t n = build::plane_over({a, b, c}, fill == 12 ? by_block : 3 * 65536 + 1, 1);
    int32_t p = n;
    GSTPLA(p);
    XJPLAN.rec.word(plane_word::kFill) = fill;
    PSTPLA(p);
  }
  const int32_t face = build::plane_over({a, b, c}, 3 * 65536 + 1, 1);
  int32_t p = face;
  GSTPLA(p);
  XJPLAN.rec.word(plane_word::kFill) = 2 * 65536;
  PSTPLA(p);
  int32_t kind = 6, key = attribute_name_key("COLOUR"), length = 3;
  FixedText<256> red("red");
  PUTNGA(kind, p, key, red, length);
  ASSERT_EQ(close_markup_block(), 0);
  build::PlacedSymbol s;
  s.code = kCodeInsert;
  s.layer = layer("_MARKUP");
  s.pen = 7 * 65536 + 1;
  build::placed_symbol(tmp_.file("work/PANEL|"), s);
  export_read_and_audit();
  const std::vector<const Record*> solids = written_of(Kind::Solid, "PANEL");
  ASSERT_EQ(solids.size(), 2u);
  EXPECT_EQ(solids[0]->entity.colour, 0);
  EXPECT_EQ(xdata_values(*solids[0]), (std::vector<std::string>{"WIPEOUT=1"}));
  EXPECT_EQ(solids[1]->entity.colour, 3);
  const std::vector<const Record*> faces = written_of(Kind::Face3d, "PANEL");
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_TRUE(xdata_values(*faces[0]).empty());
}

// The boundary walks, one table: the edges of each path of the HATCH a
// filled plane of the words becomes.
TEST_F(PlaneExportTest, BoundaryLoopsBecomeHatchPaths) {
  const int32_t markup = layer("_MARKUP");
  const int32_t p1 = build::point(0, 0), p2 = build::point(10, 0), p3 = build::point(10, 10),
                p4 = build::point(0, 10), p2_near = build::point(10, 1e-9), q1 = build::point(20, 0),
                q2 = build::point(30, 0), q3 = build::point(30, 10), q4 = build::point(20, 10), q5 = build::point(25, 15);
  const int32_t bulge = kBulgeOffset + 4142136;  // a quarter turn counter-clockwise
  const int32_t circle = build::circle(build::point(5, 5), p1, 1);
  constexpr int32_t kGap = -32000, kSkip = -32300;
  struct Case {
    const char* what;
    std::vector<int32_t> words;
    std::vector<std::vector<int64_t>> paths;
  } const cases[] = {
      {"five points closed by the list's end", {p1, p2, p3, p4, q1}, {{1, 1, 1, 1, 1}}},
      {"a line, an arc and the closing line", {p1, p2, -p3, bulge}, {{1, 2, 1}}},
      {"a line and an arc back to the first", {p1, p2, -p1, bulge}, {{1, 2}}},
      {"an arc along a circle", {p1, p2, -p3, circle, p4}, {{1, 2, 1, 1}}},
      {"a gap leaves its edge out", {p1, p2, -p3, kGap, p4, q5}, {{1, 1, 1, 1}}},
      {"a point repeated or within 1e-8 adds no edge", {p1, p2, p2, p2_near, p3, p4, q5}, {{1, 1, 1, 1, 1}}},
      {"a two-edge loop is dropped, the next written", {p1, p2, p1, q1, q2, q3, q4, q5, q1},
       {{1, 1, 1, 1, 1}}},
      {"two loops are two paths", {p1, p2, p3, p4, q5, p1, q1, q2, q3, q4, q1}, {{1, 1, 1, 1, 1}, {1, 1, 1, 1}}},
      {"a skip run is passed over", {p1, p2, -p3, kSkip, q1, q2, -q3, p4, q5}, {{1, 1, 1, 1}}},
      {"a list beginning with a marked vertex leaves its edge out", {-p1, bulge, p2, p3, p4, q5}, {{1, 1, 1, 1}}},
      {"a second loop beginning with a marked vertex leaves its edge out",
       {p1, p2, p3, p4, q5, p1, -q1, bulge, q2, q3, q4, q1},
       {{1, 1, 1, 1, 1}, {1, 1, 1, 1}}},
  };
  for (const Case& k : cases) plane(k.words, markup, 5);
  export_read_and_audit();
  const std::vector<const Record*> hatches = written_of(Kind::Hatch);
  ASSERT_EQ(hatches.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const std::vector<HatchPathRead> paths = hatch_paths(*hatches[i]);
    ASSERT_EQ(paths.size(), cases[i].paths.size());
    for (size_t j = 0; j < paths.size(); ++j) EXPECT_EQ(paths[j].kinds, cases[i].paths[j]) << j;
  }
  // The arc of a circle entity turns about the circle's centre.
  const Record& on_circle = *hatches[3];
  const size_t arc = on_circle.index_of(72, on_circle.index_of(72) + 1);
  ASSERT_NE(on_circle.find(10, arc), nullptr);
  EXPECT_NEAR(dwgkit::group_real(*on_circle.find(10, arc)), 5, 1e-9);
}

// The counts that choose the entity: the walks start at each word of the
// list in turn until one finds no loop; a loop with an arc counts its arc; a
// list without a loop counts none; a walk of more than four edges ends the
// count.
TEST_F(PlaneExportTest, LoopCounts) {
  const int32_t p1 = build::point(0, 0), p2 = build::point(10, 0), p3 = build::point(10, 10),
                p4 = build::point(0, 10), p5 = build::point(-5, 5);
  const int32_t bulge = kBulgeOffset + 4142136;
  struct Case {
    std::vector<int32_t> words;
    int32_t walks, most, edges, arcs;
  } const cases[] = {
      {{p1, p2, p3, p4}, 2, 4, 4, 0},
      {{p1, p2, -p1, bulge}, 2, 2, 2, 1},
      {{p1, p2}, 0, 0, 0, 0},
      {{p1, p2, p3, p4, p5}, 1, 5, 5, 0},
  };
  for (const Case& k : cases) {
    const int32_t n = build::plane_over(k.words);
    int32_t plane = n, walks = -1, most = -1;
    COUNT_BOUNDARY_PATHS(plane, walks, most);
    EXPECT_EQ(walks, k.walks) << k.words.size();
    EXPECT_EQ(most, k.most) << k.words.size();
    int32_t cell = NSHIFT.plane_base + n, curves = -1, arcs = -1;
    EXPECT_EQ(ICOUNT_EDGES_THIS_LOOP(cell, curves, arcs), k.edges) << k.words.size();
    EXPECT_EQ(arcs, k.arcs) << k.words.size();
    EXPECT_EQ(curves, 0);
  }
}

// Hostile boundaries: a loop of at most four edges with an arc or a gap is
// written by the walks as a HATCH, never as corners of descriptor words; a
// skip run still open at the list's end ends the walk; a loop of 20,000
// edges is written whole.
TEST_F(PlaneExportTest, HostileBoundaries) {
  const int32_t markup = layer("_MARKUP");
  const int32_t p1 = build::point(0, 0), p2 = build::point(10, 0), p3 = build::point(10, 10),
                p4 = build::point(0, 10);
  const int32_t bulge = kBulgeOffset + 4142136;
  plane({p1, p2, -p3, bulge}, markup, 5);
  plane({p1, p2, -p3, 7, p1}, markup, 0);  // circle 7 does not exist
  plane({p1, p2, p3, -p4, -32300, p2}, markup, 5);
  std::vector<int32_t> long_loop;
  for (int32_t i = 0; i < 20000; ++i) {
    const double t = 2 * 3.141592653589793 * i / 20000;
    long_loop.push_back(build::point(100 * std::cos(t), 100 * std::sin(t)));
  }
  plane(long_loop, markup, 5);
  ScopedTraceCapture trace;
  export_read_and_audit();
  const std::vector<const Record*> hatches = written_of(Kind::Hatch);
  EXPECT_TRUE(written_of(Kind::Solid).empty());
  EXPECT_TRUE(written_of(Kind::Face3d).empty());
  ASSERT_EQ(hatches.size(), 3u) << "the walk ends in the open skip run with two edges: no loop";
  EXPECT_EQ(hatch_paths(*hatches[0])[0].kinds, (std::vector<int64_t>{1, 2, 1}));
  EXPECT_EQ(hatch_paths(*hatches[1])[0].kinds, (std::vector<int64_t>{1, 1, 1}));
  EXPECT_NE(trace.take().find("circle 7 is not there"), std::string::npos);
  EXPECT_EQ(hatch_paths(*hatches[2])[0].kinds.size(), 20000u);
}

TEST_F(PlaneExportTest, HatchVerticesTakeVertexWordsOnly) {
  const int32_t a = build::point(0, 0), b = build::point(10, 0, 1), c = build::point(10, 20), d = build::point(0, 20);
  const int32_t bulge = kBulgeOffset + 5000;
  struct Case {
    const char* what;
    std::vector<int32_t> words;
    std::vector<std::vector<double>> want;
  } const cases[] = {
      {"four corners and the first again: the closing corner is dropped",
       {a, b, c, d, a},
       {{0, 0, 0}, {10, 0, 1}, {10, 20, 0}, {0, 20, 0}}},
      {"three vertices keep a closing repeat", {a, b, a}, {{0, 0, 0}, {10, 0, 1}, {0, 0, 0}}},
      {"descriptors after marked vertices are no vertices",
       {-a, bulge, b, -c, -32000, d, -a, 5},
       {{0, 0, 0}, {10, 0, 1}, {10, 20, 0}, {0, 20, 0}}},
      {"a skip run is passed over up to its closing negative word",
       {a, -b, -32300, c, 999999, -d, c},
       {{0, 0, 0}, {10, 0, 1}, {10, 20, 0}}},
      {"a skip run open at the list's end ends the list", {a, b, -c, -32300, d, a}, {{0, 0, 0}, {10, 0, 1}, {10, 20, 0}}},
  };
  auto listed = [] {
    std::vector<std::vector<double>> v;
    for (int32_t i = 0; i < XJTMP.count; ++i) v.push_back({XJTMP.xyz[i][0], XJTMP.xyz[i][1], XJTMP.xyz[i][2]});
    return v;
  };
  for (const Case& k : cases) {
    int32_t plane = build::plane_over(k.words), count = 0;
    UNPACK_HATCH_VERTS(plane, count);
    EXPECT_EQ(count, static_cast<int32_t>(k.want.size())) << k.what;
    EXPECT_EQ(listed(), k.want) << k.what;
  }
}

}  // namespace

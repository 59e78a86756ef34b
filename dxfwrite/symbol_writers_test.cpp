// The kit writers of texts, inserts and solid hatches, and the QA symbol
// blocks: what they write, read back from the DWG file, and the file's DXF
// form audited by ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/testing/entity_builders.h"
#include "dwgkit/testing/ezdxf_audit.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/writer.h"
#include "dwgread/entity_coordinates.h"
#include "dxfwrite/export_settings.h"
#include "dxfwrite/output_drawing.h"
#include "dxfwrite/symbol_writers.h"
#include "dxfwrite/testing/engine_export_fixture.h"
#include "dxfwrite/testing/entity_writer_fixture.h"
#include "runtime/string_slots.h"

namespace {

using dwgkit::Kind;
using dwgkit::Record;

constexpr double kPiHere = 3.14159265358979323846;

// The writers take rotations in radians, but angle groups 50 and 51 read back in degrees, so
// expected values pass through here.
double deg(double radians) { return radians * 180.0 / kPiHere; }

// A test first writes through the static helpers, then calls save_and_audit, and after that looks
// at records through entities() and values(). The reading helpers depend on drawing_, which is
// empty until save_and_audit has filled it.
class SymbolWritersTest : public EngineExportTest {
 protected:
  void SetUp() override {
    EngineExportTest::SetUp();
    // The output name has to stay the same as the one save_and_audit reads back.
    begin_test_output(tmp_.file("out.vtm"));
  }
  // Saves, reads back, and has ezdxf audit the DXF form: no error, no fix.
  void save_and_audit() {
    ASSERT_EQ(wdxf_save_drawing(), 0);
    // The output is ended once the save has succeeded and before the file is read back, so what
    // the tests check comes from the file and not from the writers' state.
    wdxf_end();
    drawing_ = read_back("out.vtm");
    ASSERT_TRUE(drawing_);
    // A fatal assertion inside audit_dxf_form returns from that function alone; the wrapper makes
    // such a failure stop this helper too.
    ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*drawing_, tmp_.file("out.dxf")));
  }
  // The entities of a block (model space by default) but its BLOCK and ENDBLK.
  std::vector<const Record*> entities(const char* block = nullptr) const {
    // The result points into drawing_ and keeps file order, which lets tests match entities to
    // calls by index. A block that does not exist gives an empty list, so a test's size check
    // fails before anything is indexed.
    std::vector<const Record*> out;
    const dwgkit::Block* b = block ? drawing_->block_by_name(block) : drawing_->model_space();
    if (b == nullptr) return out;
    for (uint32_t i : b->entities) {
      const Record& r = drawing_->at(i);
      if (r.kind != Kind::Block && r.kind != Kind::EndBlk) out.push_back(&r);
    }
    return out;
  }
  // Collects the extended data strings of codes 1000 and 1004 in order. Other codes, such as the
  // application name under 1001, are skipped, so a comparison covers the payload alone.
  static std::vector<std::string> values(const Record& r) {
    std::vector<std::string> out;
    for (const dwgkit::Group& g : r.xdata)
      if (g.code == 1000 || g.code == 1004) out.emplace_back(r.text_of(g));
    return out;
  }
  // Writes one TEXT into model space. wdxf_text takes references, so the constants need named
  // variables, and the by-value parameters keep the caller's table out of the writer's reach. The
  // defaults of pen 5 and layer 2 and the fixed weight 25 are what the text test expects back as
  // colour 5, layer "Walls" and line weight 25.
  static void text(const char* s, int32_t underline, int32_t alignment, double length, double x, double y,
                   double rotation, std::vector<double> angles, double height, double width, double oblique,
                   int32_t pen = 5, int32_t layer = 2) {
    // The string must be in slot 1 before the call, because wdxf_text has no parameter for it.
    put_cstring(1, s);
    double point[3] = {x, y, 0}, unused = 0;
    int32_t style = 1, ltype = 0, lw = 25, slot = kModelSlot, ps = 0;
    wdxf_text(point, length, unused, underline, alignment, angles.data(), rotation, oblique, height, width, style,
              ltype, lw, pen, layer, slot, ps);
  }
  // Writes one INSERT into model space and returns its status. The status starts at -9, which is
  // neither of the documented results 0 and -3, so a call that left it unset would show up. The
  // extended data id is switched off through with_id, whatever entity number is passed.
  static int32_t insert(const char* block, double x, double y, double sx, int32_t flags, int32_t pen = 7,
                        std::vector<double> angles = {0, 0, 0}, int32_t entity = 0) {
    put_cstring(1, block);
    double point[3] = {x, y, 0}, rotation = 0, sy = 1, sz = 1;
    int32_t ltype = 0, lw = 0, layer = 2, slot = kModelSlot, ps = 0, with_id = 0, status = -9;
    int16_t follow = 0;
    wdxf_insert(point, rotation, angles.data(), sx, sy, sz, ltype, lw, pen, layer, slot, ps, follow, entity, flags,
                with_id, status);
    // sx is this helper's copy, passed on by reference: a caller's -2 must have become 2 here. A
    // non-fatal check is needed because ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(sx, std::fabs(sx)) << "the caller's scale is made positive too";
    return status;
  }
  // Owns the records that entities() points to, so those pointers are good as long as this drawing
  // is not replaced.
  std::unique_ptr<dwgkit::Drawing> drawing_;
};

// Traces the run counting. In "[[Bbold[[ plain" the first run takes the B with it and the second
// drops just its brackets, which keeps the space. In the longer case the third run opens again and
// takes the D. "x[[" has nothing after the run to drop, and a single "[" is no run at all.
TEST(CleanTextTest, CodedRunsAndCarets) {
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"plain", "plain"},
      {"A^B", "A^ B"},
      {"^^", "^ ^ "},
      {"[[Bbold[[ plain", "bold plain"},
      {"[[[Ccode[[[ and [[Dmore[[", "code and more"},
      {"x[[", "x"},
      {"[", "["},
  };
  for (const Case& c : cases) EXPECT_EQ(wdxf_clean_text(c.in), c.out) << c.in;
}

// Each row holds the arguments of one call followed by the values expected from the file. "Mid"
// has length 10 and centre alignment, so its first point is 100 - 10 / 2 = 95. "Right" has length
// 4 and is turned a quarter, so its first point lies 4 down the y axis, at (0, -4). "Turned" adds
// the plane angle of 30 degrees to its own 0.5 radians.
TEST_F(SymbolWritersTest, TextsTakeTheirAlignmentPointsJustificationAndStyle) {
  struct Case {
    const char* in;
    int32_t underline, alignment;
    double length, x, y, rotation;
    std::vector<double> angles;
    double height, width, oblique;
    // What is read back.
    const char* string;
    double first_x, first_y;
    // DXF numbers these differently from the alignment code: group 72 has 0 left, 1 centre, 2
    // right, and group 73 has 0 baseline, 2 middle, 3 top. Code 5, centre and middle, becomes 1
    // and 2; code 6, left and top, becomes 0 and 3. Generation is a bit sum: 2 backwards plus 4
    // upside down gives the 6 of "Mirrored".
    int32_t horizontal, vertical, generation;
    double rotation_degrees, height_out, width_out, oblique_degrees;
  } const cases[] = {
      {"A^B", 0, 0, 3, 1, 2, 0, {0, 0, 0}, 2, 1, 0, "A^ B", 1, 2, 0, 0, 0, 0, 2, 1, 0},
      {"Note", 1, 0, 3, 1, 2, 0, {0, 0, 0}, 2, 1, 0, "%%uNote%%u", 1, 2, 0, 0, 0, 0, 2, 1, 0},
      {"Mid", 0, 5, 10, 100, 50, 0, {0, 0, 0}, 2, 1, 0, "Mid", 95, 50, 1, 2, 0, 0, 2, 1, 0},
      {"Right", 0, 1, 4, 0, 0, kPiHere / 2, {0, 0, 0}, 2, 1, 0, "Right", 0, -4, 2, 0, 0, 90, 2, 1, 0},
      {"Top", 0, 6, 4, 3, 3, 0, {0, 0, 0}, 2, 1, 0, "Top", 3, 3, 0, 3, 0, 0, 2, 1, 0},
      {"Odd code", 0, 12, 4, 3, 3, 0, {0, 0, 0}, 2, 1, 0, "Odd code", 3, 3, 0, 0, 0, 0, 2, 1, 0},
      {"Turned", 0, 0, 4, 0, 0, 0.5, {30, 0, 0}, 2, 1, 0, "Turned", 0, 0, 0, 0, 0, 30 + deg(0.5), 2, 1, 0},
      {"Mirrored", 0, 0, 4, 0, 0, 0, {0, 0, 0}, -2, -1.5, 0, "Mirrored", 0, 0, 0, 0, 6, 0, 2, 1.5, 0},
      {"Slanted", 0, 0, 4, 0, 0, 0, {0, 0, 0}, 2, 0.8, 0.5, "Slanted", 0, 0, 0, 0, 0, 0, 2, 0.8,
       deg(std::atan(0.5))},
  };
  for (const Case& c : cases)
    text(c.in, c.underline, c.alignment, c.length, c.x, c.y, c.rotation, c.angles, c.height, c.width, c.oblique);
  save_and_audit();
  const std::vector<const Record*> e = entities();
  // Stops the test on a wrong count, since the loop below indexes the entities by row number.
  ASSERT_EQ(e.size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const Record& r = *e[k];
    ASSERT_EQ(r.kind, Kind::Text) << k;
    EXPECT_EQ(r.text(1), c.string) << k;
    EXPECT_NEAR(r.point(10).x, c.first_x, 1e-9) << k;
    EXPECT_NEAR(r.point(10).y, c.first_y, 1e-9) << k;
    EXPECT_EQ(r.integer(72), c.horizontal) << k;
    EXPECT_EQ(r.integer(73), c.vertical) << k;
    // DXF gives group 11 a meaning just when the text is justified, so left/baseline rows are not
    // checked for it.
    if (c.horizontal != 0 || c.vertical != 0) {
      EXPECT_NEAR(r.point(11).x, c.x, 1e-9) << k << ": the second point is the engine's";
      EXPECT_NEAR(r.point(11).y, c.y, 1e-9) << k;
    }
    EXPECT_EQ(r.integer(71), c.generation) << k;
    EXPECT_NEAR(r.real(50), c.rotation_degrees, 1e-9) << k;
    EXPECT_EQ(r.real(40), c.height_out) << k;
    EXPECT_EQ(r.real(41, 1), c.width_out) << k;
    // The shear becomes an angle through its arc tangent: 0.5 gives about 26.57 degrees.
    EXPECT_NEAR(r.real(51), c.oblique_degrees, 1e-9) << k;
    EXPECT_TRUE(dwgkit::equal_ignore_case(r.text(7), "ARIAL")) << k << " " << r.text(7);
    EXPECT_EQ(r.entity.colour, 5) << k;
    EXPECT_EQ(r.entity.lineweight, 25) << k;
    EXPECT_EQ(layer_name(*drawing_, r.entity.layer), "Walls") << k;
  }
}

// A text or insert in a tilted plane takes the plane's extrusion; its point,
// turned back to the world, is where the engine put it.
TEST_F(SymbolWritersTest, TiltedTextsAndInsertsLieInTheirPlane) {
  const std::vector<double> tilted = {20, 90, 0};
  text("Up", 0, 0, 4, 3, 4, 0.25, tilted, 2, 1, 0);
  ASSERT_EQ(insert("DOOR", 3, 4, 1, 0, 7, tilted), 0);
  double rotation = 0, extrusion[3], z_angle = 0, x_angle = 0;
  // The expected normal comes from the same angles, along with the rotation the plane itself adds
  // and the two angles turn_to_world needs to undo the tilt.
  angles_to_extrusion(tilted[0], tilted[1], tilted[2], extrusion, rotation, z_angle, x_angle);
  save_and_audit();
  const std::vector<const Record*> e = entities();
  ASSERT_EQ(e.size(), 2u);
  for (const Record* r : e) {
    EXPECT_TRUE(r->entity.rare().has_extrusion) << r->type;
    EXPECT_NEAR(r->entity.rare().extrusion.x, extrusion[0], 1e-12) << r->type;
    EXPECT_NEAR(r->entity.rare().extrusion.y, extrusion[1], 1e-12) << r->type;
    EXPECT_NEAR(r->entity.rare().extrusion.z, extrusion[2], 1e-12) << r->type;
    // Group 10 of a TEXT or INSERT is held in the entity's own plane system, so it must be turned
    // back before it can be compared with the point (3, 4, 0) that was passed in.
    double world[3] = {r->point(10).x, r->point(10).y, r->point(10).z};
    turn_to_world(world, z_angle, x_angle);
    EXPECT_NEAR(world[0], 3, 1e-9) << r->type;
    EXPECT_NEAR(world[1], 4, 1e-9) << r->type;
    EXPECT_NEAR(world[2], 0, 1e-9) << r->type;
  }
  // The text's own 0.25 radians are added to the plane's rotation, while the insert was written
  // with rotation 0 and shows the plane's part alone. The remainder by a full turn keeps the
  // expected angle below 360 degrees.
  EXPECT_NEAR(e[0]->real(50), deg(std::fmod(rotation + 0.25, 2 * kPiHere)), 1e-9);
  EXPECT_NEAR(e[1]->real(50), deg(std::fmod(rotation, 2 * kPiHere)), 1e-9);
}

TEST_F(SymbolWritersTest, InsertsMakePlaceHoldersTakePositiveScalesAndCarryTheirFlags) {
  const int32_t numbered = build::symbol(kCodeInsert, "C:/blocks/PUMP|");
  // Uses a negative scale, flags 3 and pen -1 together; they read back as scale 2, "FLAGS=3" and
  // colour 256, which is BYLAYER. The entity number is given, yet no "ID_ENT=" appears because the
  // helper leaves with_id at 0.
  ASSERT_EQ(insert("PUMP", 4, 5, -2, 3, -1, {0, 0, 0}, numbered), 0);
  ASSERT_EQ(insert("pump", 8, 5, 1, 0), 0);  // the same block
  ASSERT_EQ(insert("VALVE", 1, 1, 1, 0), 0);
  // The definition comes later and replaces the place holder's contents.
  put_cstring(1, "VALVE");
  // The base differs from VALVE's insertion point (1, 1), so the final check can tell the
  // definition's base from the place holder's.
  double base[3] = {0, 0, 0};
  int32_t slot = 2, status = -9;
  wdxf_begin_block(base, slot, status);
  ASSERT_EQ(status, 0);
  double at[3] = {0.5, 0, 0};
  int32_t ps = 0;
  wdxf_point(at, slot, ps);
  wdxf_end_block(slot);
  save_and_audit();
  const std::vector<const Record*> e = entities();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0]->name(), "PUMP");
  // "pump" was matched to the existing block without regard to case, so the reference carries the
  // first spelling.
  EXPECT_EQ(e[1]->name(), "PUMP");
  EXPECT_EQ(e[0]->real(41), 2);
  EXPECT_EQ(e[0]->entity.colour, 256);
  EXPECT_EQ(values(*e[0]), (std::vector<std::string>{"FLAGS=3"}));
  // Flags of 0 and no id leave nothing to write, so there is no extended data.
  EXPECT_TRUE(e[1]->xdata.empty());
  const dwgkit::Block* pump = drawing_->block_by_name("PUMP");
  ASSERT_NE(pump, nullptr);
  // The first record of a block is its BLOCK, whose group 10 is the base point. It stays at the
  // first insert's (4, 5); the second insert at (8, 5) does not move it.
  EXPECT_EQ(drawing_->at(pump->entities.front()).point(10).x, 4) << "a place holder's base is the insertion point";
  EXPECT_EQ(drawing_->at(pump->entities.front()).point(10).y, 5);
  const std::vector<const Record*> valve = entities("VALVE");
  ASSERT_EQ(valve.size(), 1u);
  EXPECT_EQ(valve[0]->point(10).x, 0.5);
  EXPECT_EQ(drawing_->at(drawing_->block_by_name("VALVE")->entities.front()).point(10).x, 0);
}

// The hatch stream: paths of line and arc edges, one seed point (0, 0).
TEST_F(SymbolWritersTest, ASolidHatchOfLineAndArcEdges) {
  // The path and edge counts are variables because the writers take references. They must agree
  // with the calls that follow: four edges, then two, in two paths.
  int32_t pen = -1, layer = 2, slot = kModelSlot, ps = 0, four = 4, two = 2, paths = 2;
  int16_t lw = 35;
  wdxf_begin_hatch(lw, pen, layer, slot, ps);
  // Five corners make four edges; the last repeats the first, which closes the rectangle.
  double corners[5][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
  wdxf_hatch_begin_path(four);
  for (int k = 0; k < 4; ++k) wdxf_hatch_line_edge(corners[k], corners[k + 1]);
  wdxf_hatch_end_path();
  // A quarter circle about (5, 0): the start (7, 0) gives radius 7 - 5 = 2 and angle 0, and the
  // end (5, 2) gives 90 degrees.
  double a[2] = {7, 0}, b[2] = {5, 2}, centre[2] = {5, 0}, back[2] = {5, 0};
  int16_t ccw = 1;
  wdxf_hatch_begin_path(two);
  wdxf_hatch_arc_edge(a, b, centre, ccw);
  wdxf_hatch_line_edge(b, back);
  wdxf_hatch_end_path();
  wdxf_end_hatch(paths, slot);
  save_and_audit();
  const std::vector<const Record*> e = entities();
  ASSERT_EQ(e.size(), 1u);
  const Record& h = *e[0];
  EXPECT_EQ(h.type, "HATCH");
  EXPECT_EQ(h.text(2), "SOLID");
  EXPECT_EQ(h.integer(70), 1);
  EXPECT_EQ(h.entity.colour, 256);
  EXPECT_EQ(h.entity.lineweight, 35);
  EXPECT_EQ(h.integer(91), 2);
  // Group 93 holds a path's edge count and group 72 an edge's kind, 1 for a line and 2 for a
  // circular arc. Both repeat through the record, so the whole group list is walked in order.
  std::vector<int64_t> edge_counts, edge_kinds;
  for (const dwgkit::Group& g : h.groups) {
    if (g.code == 93) edge_counts.push_back(dwgkit::group_integer(g));
    if (g.code == 72) edge_kinds.push_back(dwgkit::group_integer(g));
  }
  EXPECT_EQ(edge_counts, (std::vector<int64_t>{4, 2}));
  EXPECT_EQ(edge_kinds, (std::vector<int64_t>{1, 1, 1, 1, 2, 1}));
  EXPECT_EQ(h.real(40), 2) << "the arc's radius";
  EXPECT_NEAR(h.real(50), 0, 1e-12);
  EXPECT_NEAR(h.real(51), 90, 1e-12);
  EXPECT_EQ(h.integer(98), 1);
  // Group 10 also carries edge points, so the search for the seed point starts at the seed count
  // in group 98.
  const size_t seeds = h.index_of(98);
  const dwgkit::Group* seed = h.find(10, seeds);
  ASSERT_NE(seed, nullptr);
  EXPECT_EQ(dwgkit::group_real(*seed), 0);
}

TEST_F(SymbolWritersTest, TheQaSymbolBlocksHoldTheirFixedGeometry) {
  double origin[3] = {0, 0, 0};
  int32_t slot = 2, status = -9;
  put_cstring(1, "QASYM5");
  wdxf_begin_block(origin, slot, status);
  ASSERT_EQ(status, 0);
  // The block must be open in slot 2 before the symbol writer runs. The test calls no
  // wdxf_end_block after it, and opening the next block must still give status 0.
  wdxf_hatch_symbol_block();
  EXPECT_FALSE(symbol_block_mode);
  put_cstring(1, "QACIRC");
  wdxf_begin_block(origin, slot, status);
  ASSERT_EQ(status, 0);
  wdxf_ring_symbol_block();
  EXPECT_FALSE(symbol_block_mode);
  save_and_audit();

  const std::vector<const Record*> balloon = entities("QASYM5");
  ASSERT_EQ(balloon.size(), 3u);
  const Record& h = *balloon[0];
  ASSERT_EQ(h.type, "HATCH");
  EXPECT_EQ(h.text(2), "SOLID");
  EXPECT_EQ(h.integer(91), 2);
  struct Arc {
    double radius, from, to;
  };
  std::vector<Arc> arcs;
  std::vector<std::vector<double>> lines;
  // From each group 72, the following groups are searched for that edge's own values: radius and
  // two angles for an arc, two points for a line.
  for (size_t i = 0; i < h.groups.size(); ++i) {
    const dwgkit::Group& g = h.groups[i];
    if (g.code == 72 && dwgkit::group_integer(g) == 2)
      arcs.push_back({dwgkit::group_real(*h.find(40, i)), dwgkit::group_real(*h.find(50, i)),
                      dwgkit::group_real(*h.find(51, i))});
    if (g.code == 72 && dwgkit::group_integer(g) == 1) {
      const dwgkit::Group* a = h.find(10, i);
      const dwgkit::Group* b = h.find(11, i);
      lines.push_back({a->point[0], a->point[1], b->point[0], b->point[1]});
    }
  }
  ASSERT_EQ(arcs.size(), 2u);
  // The first path is the full disc, from 0 to 360 degrees. The second is the ring's outline: its
  // arc runs from about 62.9 to 297.1 degrees, leaving a gap towards positive x.
  EXPECT_NEAR(arcs[0].radius, 0.4352821393896988, 1e-15);
  EXPECT_NEAR(arcs[0].from, 0, 1e-12);
  EXPECT_NEAR(arcs[0].to, deg(6.283185307179586), 1e-12);
  EXPECT_NEAR(arcs[1].radius, 0.5, 1e-15);
  EXPECT_NEAR(arcs[1].from, deg(1.0973151101850898), 1e-12);
  EXPECT_NEAR(arcs[1].to, deg(5.185870196994496), 1e-12);
  // The two lines fill the gap and form the point. They leave the arc's end, meet at the tip on
  // the x axis and return to the arc's start, for example 0.5 * cos(62.87 degrees) = 0.228.
  EXPECT_EQ(lines, (std::vector<std::vector<double>>{{0.2279936386058551, -0.4449931468632554, 1.09652182196271, 0},
                                                     {1.09652182196271, 0, 0.2279936386058551, 0.4449931468632554}}));
  ASSERT_EQ(balloon[1]->type, "LINE");
  ASSERT_EQ(balloon[2]->type, "LINE");
  // The LINEs hold the same corners to nine decimals, so they are compared with those literals and
  // not with the hatch's longer values.
  EXPECT_EQ(balloon[1]->point(10).x, 0.227993639);
  EXPECT_EQ(balloon[1]->point(10).y, 0.444993147);
  EXPECT_EQ(balloon[1]->point(11).x, 1.096521822);
  EXPECT_EQ(balloon[2]->point(10).y, -0.444993147);
  const std::vector<const Record*> ring = entities("QACIRC");
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_EQ(ring[0]->type, "LWPOLYLINE");
  // Bit 1 of group 70 is the closed flag; without it the second half of the circle would be
  // missing.
  EXPECT_EQ(ring[0]->integer(70) & 1, 1);
  EXPECT_EQ(ring[0]->real(43), 0.05);
  std::vector<double> vertices;
  for (const dwgkit::Group& g : ring[0]->groups) {
    if (g.code == 10) {
      vertices.push_back(g.point[0]);
      vertices.push_back(g.point[1]);
    }
    if (g.code == 42) vertices.push_back(dwgkit::group_real(g));
  }
  // Reads as x, y, bulge for each vertex. A bulge is the tangent of a quarter of the arc's angle,
  // so 1 is a half circle, and two of them between (0.5, 0) and (-0.5, 0) make the circle.
  EXPECT_EQ(vertices, (std::vector<double>{0.5, 0, 1, -0.5, 0, 1}));
  for (const std::vector<const Record*>& block : {balloon, ring})
    for (const Record* r : block) {
      // Colour 0 is BYBLOCK and layer "0" inside a block follows the reference, so a symbol takes
      // on the colour and layer of its INSERT.
      EXPECT_EQ(r->entity.colour, 0) << r->type;
      EXPECT_EQ(layer_name(*drawing_, r->entity.layer), "0") << r->type;
      if (r->kind != Kind::Hatch) {
        EXPECT_TRUE(dwgkit::equal_ignore_case(drawing_->find(r->entity.linetype)->name(), "CONTINUOUS")) << r->type;
      }
      if (r->kind == Kind::Line) {
        EXPECT_EQ(r->entity.lineweight, 0);
      }
    }
  for (const char* name : {"QASYM5", "QACIRC"}) {
    const dwgkit::Block* b = drawing_->block_by_name(name);
    ASSERT_NE(b, nullptr);
    const Record& begin = drawing_->at(b->entities.front());
    EXPECT_EQ(begin.point(10).x, 0);
    EXPECT_EQ(begin.point(10).y, 0);
  }
}

// Block names of inserts: characters a name cannot hold become "$", a name
// longer than a 2000 file holds is cut to 255 characters, and two that cut
// alike stay two blocks.
TEST_F(SymbolWritersTest, InsertBlockNamesAreCleanedAndCut) {
  // They differ in their 256th character: the string slot holds 256.
  const std::string long_a = std::string(255, 'B') + std::string(45, 'a');
  // Both names are 300 characters long and share their first 255, so a plain cut would make them
  // equal.
  const std::string long_b = std::string(255, 'B') + std::string(45, 'b');
  ASSERT_EQ(insert("Door&Frame/2<x>", 0, 0, 1, 0), 0);
  ASSERT_EQ(insert(long_a.c_str(), 0, 0, 1, 0), 0);
  ASSERT_EQ(insert(long_b.c_str(), 0, 0, 1, 0), 0);
  // Repeats the first long name, to show that it finds its own block again and does not get a
  // third one.
  ASSERT_EQ(insert(long_a.c_str(), 0, 0, 1, 0), 0);
  save_and_audit();
  const std::vector<const Record*> e = entities();
  ASSERT_EQ(e.size(), 4u);
  // Each of "&", "/", "<" and ">" is replaced by one "$", so the length is unchanged.
  EXPECT_EQ(e[0]->name(), "Door$Frame$2$x$");
  EXPECT_EQ(e[1]->name(), std::string(255, 'B'));
  // The suffix takes the place of the last two characters, 253 + 2 = 255, so the distinct name
  // still fits the limit.
  EXPECT_EQ(e[2]->name(), std::string(253, 'B') + "$2");
  EXPECT_EQ(e[3]->name(), e[1]->name());
}

}  // namespace

// Solids, faces, meshes and wide pieces as planes: from whole DXF drawings,
// and from polygons staged as the reader stages them (plot-file mode, which
// no drawing read keeps on, and the marks the extended data leaves).
#include "import/planes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/pen_words.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_walk.h"
#include "dwgread/staged_entities.h"
#include "dwgread/testing/dxf_groups.h"
#include "geometry/half_words.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/testing/curve_records.h"
#include "import/testing/read_fixture.h"
#include "import/testing/staged_planes.h"

namespace {

int32_t lines() { return XJCONT.highest[kLine - 1]; }
int32_t planes() { return XJCONT.highest[kPlane - 1]; }




struct Corner {
  double x, y;
};

// A SOLID, TRACE or 3DFACE with corners 10..13 and, for a face, its
// invisible-edge bits.
std::string four_corners(const std::string& kind, const std::vector<Corner>& c, int edges = 0) {
  std::string out = groups({{0, kind}, {8, "0"}});
  for (int i = 0; i < 4; ++i)
    out += groups({{10 + i, num(c[size_t(i)].x)}, {20 + i, num(c[size_t(i)].y)}, {30 + i, "0"}});
  if (kind == "3DFACE") out += groups({{70, std::to_string(edges)}});
  return out;
}

using ImportPlanes = ImportReadTest;

// Each item read from a drawing: the lines its edges add and the plane's
// vertex entries.
TEST_F(ImportPlanes, SolidsFacesAndTracesBecomePlanesWithTheirVisibleEdges) {
  const std::vector<Corner> square = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};  // a solid's corner order
  const std::vector<Corner> face = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    const char* what;
    std::string entity;
    int32_t lines, entries;
    bool closed;
    int32_t fill;  // solids and traces are filled (the drawing's fill switch is on)
  } cases[] = {
      {"solid", four_corners("SOLID", square), 4, 4, false, 1},
      {"solid triangle (third and fourth corners equal)", four_corners("SOLID", {{0, 0}, {10, 0}, {5, 8}, {5, 8}}), 3,
       3, false, 1},
      {"3-D face, all edges visible", four_corners("3DFACE", face), 4, 5, true, 0},
      {"3-D face, all edges invisible", four_corners("3DFACE", face, 15), 0, 5, true, 0},
      {"3-D face, two edges invisible", four_corners("3DFACE", face, 1 | 4), 2, 5, true, 0},
      {"trace", four_corners("TRACE", square), 4, 5, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_empty_database();
    DXF.plot_file_mode = 1;  // left on by a plot file read before: the drawing's read clears it
    ASSERT_EQ(read_text("face.dxf", entities_dxf(c.entity)), 0);
    EXPECT_EQ(lines(), c.lines);
    ASSERT_EQ(planes(), 1);
    const std::vector<int32_t> pts = plane_words(1);
    ASSERT_EQ(int32_t(pts.size()), c.entries);
    EXPECT_EQ(pts.front() == pts.back(), c.closed);
    const PlaneRecord r = plane_record(1);
    EXPECT_EQ(r.word(plane_word::kFill), c.fill);
    EXPECT_EQ(r.word(plane_word::kSpare), 0);
    EXPECT_EQ(r.dbl(plane_word::kPatternScale), 1.0);
    EXPECT_DOUBLE_EQ(r.dbl(plane_word::kExtents), 10.0) << "x max";
    EXPECT_DOUBLE_EQ(r.dbl(plane_word::kExtents + 2), 0.0) << "x min";
    for (int32_t p : pts) {
      bool listed = false;
      for (int32_t user : build::list_of(p)) listed |= user == kPlaneIdBase + 1;
      EXPECT_TRUE(listed) << "point " << p << " lists the plane";
    }
  }
}

// The drawing's fill switch ($FILLMODE) decides whether its solids, traces
// and the wide segments of its polylines are filled: a filled arrowhead of a
// dimension block is a solid, a 2-unit wide polyline a filled band.
TEST_F(ImportPlanes, SolidsTracesAndWideSegmentsAreFilledWhileTheDrawingsFillSwitchIsOn) {
  const std::vector<Corner> arrow = {{0, 0}, {-3, 1}, {-3, -1}, {-3, -1}};
  const std::string wide = groups({{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {70, "0"}, {43, "2"}, {10, "0"},
                                   {20, "0"}, {10, "10"}, {20, "0"}});
  struct Case {
    const char* kind;
    const char* fillmode;  // nullptr: not in the header (on)
    int32_t fill;
  } cases[] = {{"SOLID", nullptr, 1},     {"SOLID", "1", 1},      {"SOLID", "0", 0},     {"TRACE", "1", 1},
               {"TRACE", "0", 0},         {"3DFACE", "1", 0},     {"LWPOLYLINE", nullptr, 1},
               {"LWPOLYLINE", "1", 1},    {"LWPOLYLINE", "0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " $FILLMODE " << (c.fillmode ? c.fillmode : "absent"));
    start_empty_database();
    std::string header = groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}});
    if (c.fillmode != nullptr) header += groups({{9, "$FILLMODE"}, {70, c.fillmode}});
    const bool polyline = std::string(c.kind) == "LWPOLYLINE";
    const std::string dxf = header + groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) +
                            (polyline ? wide : four_corners(c.kind, arrow)) + groups({{0, "ENDSEC"}, {0, "EOF"}});
    ASSERT_EQ(read_text("arrow.dxf", dxf), 0);
    ASSERT_EQ(planes(), 1);
    int32_t fill = plane_record(1).word(plane_word::kFill), type = 0, second = 0;
    BREAKF(fill, type, second);
    EXPECT_EQ(type, c.fill);
    EXPECT_EQ(second, 0);
    if (!polyline) {
      EXPECT_GE(lines(), 2) << "the edges stay lines";
    }
  }
}

// A polygon left with fewer than 3 distinct points is no plane: its number
// is given back and its edge stays a line.
TEST_F(ImportPlanes, AFaceOfFewerThanThreeDistinctPointsKeepsOnlyItsEdges) {
  ASSERT_EQ(read_text("flat.dxf", entities_dxf(four_corners("3DFACE", {{0, 0}, {10, 0}, {10, 0}, {0, 0}}))), 0);
  EXPECT_EQ(lines(), 1);
  ASSERT_EQ(planes(), 1);
  EXPECT_TRUE(plane_removed(1));
}

std::string polyface_mesh(const std::vector<Corner>& vertices, const std::vector<std::vector<int>>& faces) {
  std::string out = groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "64"},
                            {71, std::to_string(vertices.size())}, {72, std::to_string(faces.size())}});
  for (const Corner& v : vertices)
    out += groups({{0, "VERTEX"}, {8, "0"}, {10, num(v.x)}, {20, num(v.y)}, {30, "0"}, {70, "192"}});
  for (const std::vector<int>& f : faces) {
    out += groups({{0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}});
    for (size_t i = 0; i < f.size(); ++i) out += groups({{71 + int(i), std::to_string(f[i])}});
  }
  return out + groups({{0, "SEQEND"}, {8, "0"}});
}

// One plane per face; a face that builds nothing gives its number back even
// when more faces follow, and its edge stays.
TEST_F(ImportPlanes, APolyfaceMeshGivesOnePlanePerFace) {
  const std::vector<Corner> v = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}};
  ASSERT_EQ(read_text("mesh.dxf", entities_dxf(polyface_mesh(v, {{1, 2, 3, 4}, {2, 5}, {2, 5, 3}}))), 0);
  ASSERT_EQ(planes(), 3);
  EXPECT_EQ(plane_words(1).size(), 5u);
  EXPECT_TRUE(plane_removed(2)) << "the two-point face";
  EXPECT_FALSE(plane_removed(3));
  EXPECT_EQ(plane_words(3).size(), 4u);
  EXPECT_EQ(lines(), 4 + 1 + 2) << "shared edges are one line";
}

// A wide straight segment of a polyline is a plane tagged as a wide line.
TEST_F(ImportPlanes, AWideSegmentIsAPlaneTaggedAsAWideLine) {
  const std::string lw = groups({{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {70, "0"}, {43, "2"}, {10, "0"}, {20, "0"},
                                 {10, "10"}, {20, "0"}});
  ASSERT_EQ(read_text("wide.dxf", entities_dxf(lw)), 0);
  ASSERT_EQ(planes(), 1);
  EXPECT_EQ(plane_words(1).size(), 5u);
  FixedText<kNgaNameSize> name("VW_TL");
  int32_t length = 5;
  int32_t key = INIT_NGA(name, length);
  ASSERT_GT(key, 0);
  int32_t kind = kPlane, n = 1, got = 0;
  FixedText<256> value;
  GETNGA(kind, n, key, value, got);
  EXPECT_EQ(std::string(value.view().substr(0, size_t(got))), "1");
}

// Polygons staged as the reader stages them, built straight by the builder.
class StagedPlanes : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    DXF = DxfBlock{};
    DXF.tolerance = 0.000001;
    xdata_plane_marks = XdataPlaneMarks{};
    stage_plain_entity();
  }
  void TearDown() override {
    DXF = DxfBlock{};
    staged_entity = StagedEntity{};
    entity_walk = EntityWalkState{};
    xdata_plane_marks = XdataPlaneMarks{};
    end_empty_database();
  }
  static int32_t build(int32_t item, const std::vector<Corner>& corners, int32_t edge = 0) {
    entity_walk.item = item;
    staged.face_count = int32_t(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) staged.face[i] = {corners[i].x, corners[i].y, 0.0, edge};
    int32_t status = 0;
    DXFIN_PLANES(item, status);
    return status;
  }
};

const std::vector<Corner> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// From a plot file solids, traces and wide pieces are fills without edges.
TEST_F(StagedPlanes, PlotFilePiecesAreFillsWithoutEdgeLines) {
  struct Case {
    int32_t item, fill, lines;
  } cases[] = {
      {ITYPE_SOLID, 1, 0}, {ITYPE_TRACE, 1, 0}, {kPlaneWideSegment, 1, 0}, {kPlaneWideSplinePiece, 1, 0},
      {ITYPE_3DFACE, 0, 4},  // faces keep their visible edges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    start_empty_database();
    DXF.plot_file_mode = 1;
    ASSERT_EQ(build(c.item, kSquare), 0);
    EXPECT_EQ(lines(), c.lines);
    ASSERT_EQ(planes(), 1);
    int32_t fill = plane_record(1).word(plane_word::kFill), type = 0, second = 0;
    BREAKF(fill, type, second);
    EXPECT_EQ(type, c.fill);
    EXPECT_EQ(second, 0);
  }
}

// The record takes the staged layer and pen, and the converter's mesh mark.
TEST_F(StagedPlanes, TheRecordTakesTheStagedPropertiesAndMeshMark) {
  staged_entity.mpolygon = 1;
  staged_entity.mpolygon_value = 3;
  int32_t layer = 2, pen = 5;
  set_entity_layer(layer);
  set_entity_pen(pen);
  ASSERT_EQ(build(ITYPE_3DFACE, kSquare), 0);
  PlaneRecord r = plane_record(1);
  EXPECT_EQ(r.word(plane_word::kSpare), 7);
  int32_t pen_word = r.word(plane_word::kPen), layer_word = r.word(plane_word::kLayer);
  EXPECT_EQ(NNNPEN(pen_word), 5);
  EXPECT_EQ(IGETLAY(layer_word), 2);
}

// The extended data's marks: a wipe-out fill, or pattern 2 at the given scale.
TEST_F(StagedPlanes, ExtendedDataMarksMakeWipeoutsAndScaledHatches) {
  xdata_plane_marks.wipeout = 2;
  ASSERT_EQ(build(ITYPE_SOLID, kSquare), 0);
  EXPECT_EQ(plane_record(1).word(plane_word::kFill), 15);
  EXPECT_EQ(xdata_plane_marks.wipeout, 0) << "cleared once applied";

  xdata_plane_marks.hatch_scale_set = 1;
  xdata_plane_marks.hatch_scale = 2.5;
  ASSERT_EQ(build(ITYPE_SOLID, kSquare), 0);
  const PlaneRecord r = plane_record(2);
  int32_t fill = r.word(plane_word::kFill), option = 0, pattern = 0;
  BREAKF(fill, option, pattern);
  EXPECT_EQ(pattern, 2);
  EXPECT_EQ(r.word(plane_word::kHatch), 450);
  EXPECT_EQ(r.dbl(plane_word::kPatternScale), 2.5);
  EXPECT_EQ(xdata_plane_marks.hatch_scale_set, 0);
}

// Entities of a model-space block definition keep no attributes; the key is
// found again after the attribute names were cleared.
TEST_F(StagedPlanes, TheWideLineTagFollowsTheAttributeRules) {
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
  DXF.in_block = 1;
  ASSERT_EQ(build(kPlaneWideSegment, kSquare, 1), 0);
  EXPECT_EQ(XJLPTX.name_count, 0) << "no key made for an untagged plane";
  DXF.in_block = 0;
  ASSERT_EQ(build(kPlaneWideSegment, kSquare, 1), 0);
  ASSERT_EQ(XJLPTX.name_count, 1);
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
  FixedText<kNgaNameSize> other("OTHER");
  int32_t length = 5;
  ASSERT_EQ(INIT_NGA(other, length), 1);
  ASSERT_EQ(build(kPlaneWideSegment, kSquare, 1), 0);
  int32_t kind = kPlane, n = 3, key = 2;
  EXPECT_EQ(IGETNGA0(kind, n, key), 1) << "tagged under the new key, not OTHER";
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
}

}  // namespace

// Hatched and filled planes: the fill word and hatch angle of patterns and
// fill densities, plot-file hatches built from staged boundary paths (their
// loops, the hatches outside the drawing), and a drawing's HATCH entities
// and wide arcs read whole.
#include "import/hatches.h"
#include "import/header_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/pen_words.h"
#include "database/upcalls.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "dwgread/entity_props.h"
#include "dwgread/hatch.h"
#include "dwgread/testing/hatch_entities.h"
#include "geometry/half_words.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/testing/read_fixture.h"
#include "import/testing/staged_planes.h"
#include "text/packed_words.h"

namespace {

int32_t hatches_lines() { return XJCONT.highest[kLine - 1]; }
int32_t hatches_planes() { return XJCONT.highest[kPlane - 1]; }


// The two halves of a plane's fill word: fill option (or pattern above
// 1000) and pattern number.
std::pair<int32_t, int32_t> fill_halves(const PlaneRecord& r) {
  int32_t word = r.word(plane_word::kFill), low = 0, high = 0;
  BREAKF(word, low, high);
  return {low, high};
}

TEST(HatchFills, FillPercentagesGiveTheirFillOptions) {
  const std::pair<int32_t, int32_t> cases[] = {{100, 1}, {90, 2}, {50, 5}, {3, 11}, {0, 12}, {-1, 15}, {-5, 0}};
  for (auto [percent, expected] : cases) {
    int32_t option = -7;
    FILL_PERCENT_TO_FLOPT(percent, option);
    EXPECT_EQ(option, expected) << percent;
  }
}

TEST(HatchFills, PatternsGiveTheirFillWordAndAngle) {
  struct Case {
    int32_t pattern;
    double angle;
    int32_t percent, low, high, tenths;
    double scale;
  } cases[] = {
      {2, 0, 0, 0, 2, 450, 3.0},           // base angle 45
      {10, 15, 0, 0, 10, 600, 3.0},        // 150 + 450
      {5, 300, 0, 0, 5, 600, 3.0},         // 3000 + 1200, less a turn
      {1500, 22.25, 0, 1500, 0, 223, 3.0}, // 222.5 rounded away from zero
      {-1, 33, 50, 5, 0, 0, 1.0},          // solid fill: no angle, scale 1
      {-3, 10, 0, 0, -3, 100, 3.0},        // no base angle below 0
      {1200, 1e300, 0, 1200, 0, 0, 3.0},   // a damaged angle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    XJPLAN.rec = PlaneRecord{};
    XJPLAN.rec.set_dbl(plane_word::kPatternScale, 3.0);
    int32_t pattern = c.pattern, percent = c.percent, option = -7;
    double angle = c.angle;
    SET_HATCH_PAT(pattern, angle, percent, option);
    EXPECT_EQ(fill_halves(XJPLAN.rec), std::make_pair(c.low, c.high));
    EXPECT_EQ(option, c.low);
    EXPECT_EQ(XJPLAN.rec.word(plane_word::kHatch), c.tenths);
    EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kPatternScale), c.scale);
  }
}

// Boundary paths staged as polyline words, built in plot-file mode.
class PlotHatches : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    DXF = DxfBlock{};
    DXF.plot_file_mode = 1;
    DXF.entities_section = 1;
    xdata_plane_marks = XdataPlaneMarks{};
    stage_plain_entity();
    // The drawing so far: 0..10 both ways.
    const double extents[6] = {10, 0, 10, 0, 0, 0};
    std::copy(extents, extents + 6, XJCONT.extents);
  }
  void TearDown() override {
    reset_staged_hatch();
    DXF = DxfBlock{};
    staged_entity = StagedEntity{};
    end_empty_database();
  }
  // A square path of four new points (x0, y0)..(x0 + size, y0 + size); its
  // first point.
  static int32_t square(int32_t flags, double x0, double y0, double size) {
    HatchPath& path = add_hatch_path(flags | kPathPolyline);
    const double xy[4][2] = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    int32_t first = 0;
    for (const auto& p : xy) {
      HatchEdge e;
      e.kind = kHatchPolyWord;
      e.start = build::point(p[0], p[1]);
      if (first == 0) first = e.start;
      path.edges.push_back(e);
    }
    return first;
  }
  static void pattern(int32_t number, double angle = 0) {
    staged_hatch.pattern = number;
    staged_hatch.angle = angle;
    staged_hatch.solid = number == -1 ? 1 : 0;
  }
  static int32_t build_hatch() {
    int32_t mode = 1, flag = 0, status = 0;
    DXFIN_HATCH(mode, flag, status);
    return status;
  }
};

// An outer square with a hole: each loop closed, the hole introduced by its
// first point negated and the loop marker, and the way back to the outer
// loop's start after it.
TEST_F(PlotHatches, LoopsFollowOneAnotherInTheVertexList) {
  reset_staged_hatch();
  pattern(2, 30);
  const int32_t o = square(kPathExternal, 0, 0, 10);
  const int32_t i = square(0, 2, 2, 4);
  ASSERT_EQ(build_hatch(), 0);
  ASSERT_EQ(hatches_planes(), 1);
  const std::vector<int32_t> expected = {o, o + 1, o + 2, o + 3, o,  -i,     kHatchLoopMark, i + 1,
                                         i + 2, i + 3, i, -o, kHatchLoopMark};
  EXPECT_EQ(plane_words(1), expected);
  const PlaneRecord r = plane_record(1);
  EXPECT_EQ(fill_halves(r), std::make_pair(0, 2));
  EXPECT_EQ(r.word(plane_word::kHatch), 750);
  int32_t pen_word = r.word(plane_word::kPen), layer_word = r.word(plane_word::kLayer);
  EXPECT_EQ(NNNPEN(pen_word), 3);
  EXPECT_EQ(IGETLAY(layer_word), 1);
  EXPECT_EQ(IGETOPA(layer_word), 1) << "a hatch hides what lies under it";
  EXPECT_DOUBLE_EQ(r.dbl(plane_word::kExtents), 10.0);
  EXPECT_EQ(DXF.last_kind, kPlane);
  EXPECT_EQ(DXF.last_entity, 1);
  EXPECT_TRUE(staged_hatch.paths.empty()) << "the staged hatch is freed";
}

// Outside the drawing a pattern hatch is dropped; a fill stays.
TEST_F(PlotHatches, APatternHatchOutsideTheDrawingIsRemoved) {
  struct Case {
    int32_t pattern;
    double x0;
    bool kept;
  } cases[] = {{2, 100, false}, {-1, 100, true}, {2, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    start_empty_database();
    const double extents[6] = {10, 0, 10, 0, 0, 0};
    std::copy(extents, extents + 6, XJCONT.extents);
    reset_staged_hatch();
    pattern(c.pattern);
    square(kPathExternal, c.x0, c.x0, 10);
    ASSERT_EQ(build_hatch(), 0);
    ASSERT_EQ(hatches_planes(), 1);
    EXPECT_EQ(!plane_removed(1), c.kept);
  }
}

// The outline of a wide arc: a filled plane from a plot file, or from a
// drawing whose fill switch is on; its straight edges as lines from a
// drawing whose switch is off.
TEST_F(PlotHatches, AWideArcOutlineIsAPlaneInAPlotFileOrWhileFillIsOn) {
  struct Case {
    int32_t plot, fillmode, planes, lines;
  } cases[] = {{1, 0, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plot << " " << c.fillmode);
    start_empty_database();
    DXF.plot_file_mode = c.plot;
    DXFHDR.fillmode = c.fillmode;
    reset_staged_hatch();
    pattern(-1);
    square(kPathExternal, 0, 0, 10);
    int32_t mode = 1, thick_arc = 1, status = 0;
    DXFIN_HATCH(mode, thick_arc, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(hatches_planes(), c.planes);
    EXPECT_EQ(hatches_lines(), c.lines);
    EXPECT_TRUE(staged_hatch.paths.empty());
  }
  DXFHDR = DxfHeaderBlock{};
}

TEST_F(PlotHatches, ABoundaryOfTwoPointsBuildsNothing) {
  reset_staged_hatch();
  pattern(-1);
  HatchPath& path = add_hatch_path(kPathExternal | kPathPolyline);
  for (double x : {0.0, 5.0}) {
    HatchEdge e;
    e.kind = kHatchPolyWord;
    e.start = build::point(x, 0);
    path.edges.push_back(e);
  }
  ASSERT_EQ(build_hatch(), 0);
  ASSERT_EQ(hatches_planes(), 1);
  EXPECT_TRUE(plane_removed(1)) << "its number given back";
  EXPECT_EQ(hatches_lines(), 0);
}

using ImportHatches = ImportReadTest;

// A drawing's hatches are planes too: a solid fill, and an ANSI31 pattern
// (the program's pattern 2) whose boundary has an arc edge that widens the
// plane beyond its points.
TEST_F(ImportHatches, HatchEntitiesBecomeFilledAndHatchedPlanes) {
  const std::string solid =
      hatch("SOLID", 1, 1, polyline_path(kPathExternal, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 10, 0}}, {{0, 10, 0}}}, false));
  const std::string arc_square = line_edge(20, 0, 30, 0) + arc_edge(30, 5, 5, -90, 90) + line_edge(30, 10, 20, 10) +
                                 line_edge(20, 10, 20, 0);
  const std::string ansi = hatch("ANSI31", 0, 1, edge_path(kPathExternal, 4, arc_square), kAnsi31Line);
  ASSERT_EQ(read_text("hatches.dxf", entities_dxf(solid + ansi)), 0);
  ASSERT_EQ(hatches_planes(), 2);
  const PlaneRecord fill = plane_record(1);
  EXPECT_EQ(fill_halves(fill), std::make_pair(1, 0)) << "a full solid fill";
  EXPECT_EQ(fill.dbl(plane_word::kPatternScale), 1.0);
  EXPECT_EQ(plane_words(1).size(), 5u);
  const PlaneRecord hatched = plane_record(2);
  EXPECT_EQ(fill_halves(hatched), std::make_pair(0, 2));
  EXPECT_EQ(hatched.word(plane_word::kHatch), 450);
  EXPECT_NEAR(hatched.dbl(plane_word::kPatternScale), 3.175 / 2, 1e-6) << "half the pattern's spacing";
  EXPECT_NEAR(hatched.dbl(plane_word::kExtents), 35.0, 1e-6) << "x max: the arc's far side";
  EXPECT_NEAR(hatched.dbl(plane_word::kExtents + 2), 20.0, 1e-6);
  EXPECT_EQ(XJCONT.highest[kCircle - 1], 1) << "the arc edge built once, by the reader";
}

// Outside a plot file a wide arc is a filled plane while the drawing's fill
// switch is on (as its solids are), and with the switch off its outline
// keeps only its two straight edges as lines; its arcs are the reader's.
TEST_F(ImportHatches, AWideArcIsFilledOrItsOutlineByTheFillSwitch) {
  const std::string wide_arc = groups({{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {70, "0"}, {43, "1"}, {10, "0"},
                                       {20, "0"}, {42, "1"}, {10, "10"}, {20, "0"}});
  struct Case {
    const char* fillmode;  // nullptr: not in the header (on)
    int32_t planes, lines;
  } cases[] = {{nullptr, 1, 0}, {"1", 1, 0}, {"0", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fillmode ? c.fillmode : "absent");
    start_empty_database();
    std::string header = groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}});
    if (c.fillmode != nullptr) header += groups({{9, "$FILLMODE"}, {70, c.fillmode}});
    const std::string dxf = header + groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + wide_arc +
                            groups({{0, "ENDSEC"}, {0, "EOF"}});
    ASSERT_EQ(read_text("arc.dxf", dxf), 0);
    EXPECT_EQ(hatches_planes(), c.planes);
    EXPECT_EQ(hatches_lines(), c.lines);
    EXPECT_EQ(XJCONT.highest[kCircle - 1], 2);
    if (c.planes == 1) {
      EXPECT_EQ(fill_halves(plane_record(1)), std::make_pair(1, 0)) << "a full solid fill";
    }
  }
}

}  // namespace

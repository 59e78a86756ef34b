/*
 * Drives the polyline import from end to end: a test fills the reader's vertex buffer, runs the
 * piece loop, or the hatch spline edge builder, over it, and reads the result back from the entity
 * counters and stored records. The fixture opens a fresh database for each test, and tests that
 * loop over cases open another one per case so that the numbers start at 1 again. Reader and
 * database state is global, so marks and limits must be set before the processing call.
 */
#include "import/polylines.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/reader_settings.h"
#include "dwgread/splines.h"
#include "dwgread/staged_entities.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "dwgread/vertex_buffer.h"
#include "geometry/point_transforms.h"
#include "import/circles.h"
#include "import/dxf_state.h"
#include "import/testing/curve_records.h"
#include "import/testing/staged_planes.h"

namespace {

// Bulge and width belong to the segment that starts at this vertex, so those of the last vertex of
// an open polyline shape nothing.
struct V {
  double x, y, bulge = 0, width = 0;
};

// These read the highest number given out, not the number of live entities: a curve removed after
// a refused point still counts.
int32_t polylines_curves() { return XJCONT.highest[kCurve - 1]; }
int32_t circles() { return XJCONT.highest[kCircle - 1]; }
int32_t polylines_lines() { return XJCONT.highest[kLine - 1]; }
int32_t points() { return XJCONT.highest[kPoint - 1]; }

// Shared setup and helpers. The setup does not reset spline_state, so a test that changes it has
// to put it back itself.
class Polylines : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    DXF.tolerance = 0.000001;
    stage_plain_entity();
    // The width and spline marks steer how the reader cuts the buffer into pieces, so marks left
    // by one test would change the next.
    polyline_state = PolylineState{};
    // With no mark-up layer, a two-vertex run becomes a line.
    markup_layer_index() = 0;
  }
  void TearDown() override {
    markup_layer_index() = 0;
    vertex_buffer_free();
    staged_entity = StagedEntity{};
    end_empty_database();
  }
  // Replaces the buffer's content with the given vertices, all at one height, and rewinds the
  // cursor so that processing starts at the first one.
  static void stage(const std::vector<V>& vs, double z = 0) {
    vertex_buffer_free();
    vertex_buffer_count() = 0;
    for (const V& v : vs) {
      ASSERT_NE(vertex_buffer_reserve(), 0);
      // The new slot is the one at index count, so the count is raised only after the slot is
      // filled.
      BufferVertex& b = vertex_buffer_data()[vertex_buffer_count()];
      b = BufferVertex{};
      b.x = v.x;
      b.y = v.y;
      b.z = z;
      b.bulge = v.bulge;
      b.start_width = b.end_width = v.width;
      ++vertex_buffer_count();
    }
    vertex_buffer_cursor() = 0;
  }
  // Returns the status of the last piece only, since the loop overwrites it for each piece. The
  // arguments are local copies because the import takes them by reference.
  static int32_t process(int32_t kind = 6, int32_t spline = 0) {
    int32_t status = 0;
    PROCESS_LWPOLYLINE(kind, spline, status);
    return status;
  }
};

TEST_F(Polylines, TwoVerticesMakeALineExceptOnTheMarkupLayer) {
  stage({{0, 0}, {10, 0}});
  EXPECT_EQ(process(), 0);
  EXPECT_EQ(polylines_lines(), 1);
  EXPECT_EQ(polylines_curves(), 0);
  EXPECT_EQ(DXF.last_kind, kLine);

  start_empty_database();
  // The staged entity lies on layer 1, so making that the mark-up layer keeps the same two
  // vertices a curve.
  markup_layer_index() = 1;
  stage({{0, 0}, {10, 0}});
  EXPECT_EQ(process(), 0);
  EXPECT_EQ(polylines_lines(), 0);
  ASSERT_EQ(polylines_curves(), 1);
  EXPECT_EQ(curve_type(1), 6);
  EXPECT_EQ(vertices_of(1).size(), 2u);
}

TEST_F(Polylines, ABulgedSegmentBetweenStraightOnesSharesItsJoiningPoints) {
  for (double bulge : {1.0, -0.5}) {
    start_empty_database();
    // The pieces have 3, 2 and 3 vertices. Two joints are shared, which leaves 6 points, and the
    // arc's centre makes 7.
    stage({{0, 0}, {5, 5}, {10, 0, bulge}, {20, 0}, {25, 5}, {30, 0}});
    EXPECT_EQ(process(), 0);
    ASSERT_EQ(polylines_curves(), 2) << bulge;
    ASSERT_EQ(circles(), 1);
    const std::vector<int32_t> first = vertices_of(1), second = vertices_of(2);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    int32_t one = 1;
    GSTCIR(one);
    const int32_t a = XJCIRC.rec.word(circle_word::kStart), b = XJCIRC.rec.word(circle_word::kEnd);
    // A negative bulge turns clockwise: its arc runs from the segment's end.
    const int32_t from = bulge > 0 ? a : b, to = bulge > 0 ? b : a;
    EXPECT_EQ(first.back(), from);
    EXPECT_EQ(second.front(), to);
    EXPECT_EQ(xyz_of(from), (std::vector<double>{10, 0, 0}));
    EXPECT_EQ(XJCIRC.rec.word(circle_word::kFourth), 0) << "a polyline arc has no fourth point";
    EXPECT_EQ(points(), 7) << "six vertices and the arc's centre";
  }
}

TEST_F(Polylines, LongRunsBecomeConsecutiveCurvesSharingTheirBoundaryPoint) {
  std::vector<V> vs;
  // A batch holds 16000 vertices and the next starts on its last one, so the curves begin at
  // vertices 0, 15999 and 31998, and the third keeps 40001 - 31998 = 8003.
  for (int32_t i = 0; i < 40001; ++i) vs.push_back({double(i), double(i % 7)});
  stage(vs);
  EXPECT_EQ(process(), 0);
  ASSERT_EQ(polylines_curves(), 3);
  const std::vector<int32_t> a = vertices_of(1), b = vertices_of(2), c = vertices_of(3);
  EXPECT_EQ(a.size(), 16000u);
  EXPECT_EQ(b.size(), 16000u);
  EXPECT_EQ(c.size(), 40001u - 2 * 15999);
  EXPECT_EQ(b.front(), a.back());
  EXPECT_EQ(c.front(), b.back());
  EXPECT_EQ(xyz_of(c.back())[0], 40000);
  EXPECT_EQ(points(), 40001);
  int32_t third = 3;
  GSTCUR(third);
  // The first extent is the highest x and the next double, two words on, the lowest.
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents), 40000) << "extents widened by every vertex";
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents + 2), 2 * 15999) << "from the shared first vertex";
}

TEST_F(Polylines, WideSegmentsAreFollowedByTheStraightRunAfterThem) {
  polyline_state.varying_width_mark = 1;
  // The segments from x 0 to 10 and 10 to 20 are wide and become planes, which leaves a run of
  // three vertices starting at x 20.
  stage({{0, 0, 0, 1}, {10, 0, 0, 1}, {20, 0}, {30, 5}, {40, 0}});
  EXPECT_EQ(process(), 0);
  ASSERT_EQ(polylines_curves(), 1) << "the straight run after two wide segments";
  const std::vector<int32_t> run = vertices_of(1);
  ASSERT_EQ(run.size(), 3u);
  EXPECT_EQ(xyz_of(run.front()), (std::vector<double>{20, 0, 0}));
}

TEST_F(Polylines, ARunOfOneVertexBuildsNothing) {
  stage({{3, 3}});
  // Cleared so that a builder storing anything would show up as a changed last kind.
  DXF.last_kind = 0;
  EXPECT_EQ(process(), 0);
  EXPECT_EQ(polylines_curves() + polylines_lines() + points(), 0);
  EXPECT_EQ(DXF.last_kind, 0);
}

TEST_F(Polylines, PlaneAnglesAboveTheirThresholdMapVerticesIntoTheLocalAxes) {
  // Local axes turned a quarter about z at (100, 0, 0).
  double ox = 100, oy = 0, oz = 0, a = 90, b = 0, c = 0;
  int32_t code = 0;
  // The expected position comes from the same axes and the same GLOLOC call that the builder uses.
  SETLAX(ox, oy, oz, a, b, c, code);
  double px = 100, py = 10, pz = 0;
  GLOLOC(px, py, pz);
  const std::vector<double> mapped = {px, py, pz};
  for (double angle : {0.0, -30.0, 0.00005, 0.0002}) {
    start_empty_database();
    // This angle only decides whether the vertices are transformed. The mapping itself follows the
    // axes set above, which stay in force when the database is restarted.
    staged_entity.ocs_angles[1] = angle;
    stage({{0, 0}, {50, 0}, {100, 10}});
    process();
    ASSERT_EQ(polylines_curves(), 1);
    const std::vector<double> last = xyz_of(vertices_of(1).back());
    if (angle > 0.0001) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(last[k], mapped[k], 1e-9) << angle;
    } else {
      EXPECT_EQ(last, (std::vector<double>{100, 10, 0})) << angle;
    }
  }
  code = -99;
  SETLAX(ox, oy, oz, a, b, c, code);
}

TEST_F(Polylines, ExhaustedCountersEndTheBuildAsTheirRulesSay) {
  // With no curve number left the builder returns before it adds a point, hence status 1 and no
  // points.
  XJLIMT.limit[kCurve - 1] = 0;
  stage({{0, 0}, {1, 1}, {2, 0}});
  EXPECT_EQ(process(), 1);
  EXPECT_EQ(points(), 0);

  // The point counter runs out within the curve: the curve is removed and the
  // builder's status stays 0.
  start_empty_database();
  // Two vertices fit and the third is refused, so the curve's number stays counted while its
  // record is marked removed.
  XJLIMT.limit[kPoint - 1] = 2;
  stage({{0, 0}, {1, 1}, {2, 0}});
  EXPECT_EQ(process(), 0);
  ASSERT_EQ(polylines_curves(), 1);
  int32_t first_curve = 1;
  GSTCUR(first_curve);
  EXPECT_EQ(XJCURV.rec.word(curve_word::kPen), -9999);

  // A bulged segment is an arc: with no circle number left, or no room for
  // its centre (nor for the line after it), the status is 1 and no arc is
  // stored.
  for (const int32_t circle_limit : {0, 5}) {
    start_empty_database();
    XJLIMT.limit[kCircle - 1] = circle_limit;
    // The straight run before the bulge takes 3 points; the arc's centre
    // finds no room when the point counter stops there.
    if (circle_limit != 0) XJLIMT.limit[kPoint - 1] = 3;
    stage({{0, 0}, {5, 5}, {10, 0, 1.0}, {20, 0}, {25, 5}});
    EXPECT_EQ(process(), 1) << circle_limit;
    // The circle counter includes removed records, so built arcs are recognised by their centre
    // word.
    int32_t built = 0;
    for (int32_t n = 1; n <= circles(); ++n) {
      GSTCIR(n);
      if (XJCIRC.rec.word(circle_word::kCentre) != 0) ++built;
    }
    EXPECT_EQ(built, 0) << circle_limit << ": a number taken is given back as a removed record";
    EXPECT_EQ(circles(), circle_limit == 0 ? 0 : 1) << circle_limit;
  }
}

TEST_F(Polylines, FitPointRunsAreStoredAsFittedSplines) {
  // The fit-point flag of the run replaces the degree's type with -1.
  polyline_state.spline_mark = 1;
  stage({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
  process(34, 1);
  ASSERT_EQ(polylines_curves(), 1);
  EXPECT_EQ(curve_type(1), -1);
}

// A uniform B-spline's type is of its degree within 3..9; a chain of Bezier
// pieces keeps its own degree and is marked in the type word's second half.
TEST_F(Polylines, ASplineIsStoredWithTheTypeOfItsDegree) {
  // The type is 10 x degree + 4: without a chain, degree 2 is raised to 3 and gives 34, and 12 is
  // lowered to 9 and gives 94. With a chain, degree 1 stays and gives 14, and 65536 is a 1 in the
  // upper half of the word.
  struct Case {
    int32_t chain, degree, type;
  } cases[] = {{0, 2, 34},         {0, 3, 34},         {0, 5, 54},         {0, 9, 94}, {0, 12, 94},
               {1, 1, 14 + 65536}, {1, 2, 24 + 65536}, {1, 3, 34 + 65536}};
  for (const Case& c : cases) {
    start_empty_database();
    spline_state.degree = c.degree;
    spline_state.bezier_chain = c.chain;
    stage({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    process(34, 1);
    ASSERT_EQ(polylines_curves(), 1) << c.degree;
    EXPECT_EQ(curve_type(1), c.type) << c.degree;
  }
  spline_state = SplineState{};
}

// A hatch's spline edge is built from the whole buffer as one thin curve,
// even where an earlier polyline left its cursor and width marks, and the
// hatch keeps its extended data.
TEST_F(Polylines, AHatchSplineEdgeIsOneCurveOfItsDegreeOverTheWholeBuffer) {
  stage({{0, 0}, {1, 2}, {2, -2}, {3, 2}, {4, 0}});
  // Read from this cursor, only two vertices would remain and the edge would become a line.
  vertex_buffer_cursor() = 3;
  polyline_state.constant_width_mark = 1;
  polyline_state.constant_width = 2;
  staged_entity.xdata_flags = 1;
  spline_state.degree = 5;
  int32_t curve = -1;
  DXFIN_SPLINE_EDGE(curve);
  ASSERT_EQ(polylines_curves(), 1);
  EXPECT_EQ(curve, 1);
  EXPECT_EQ(curve_type(1), 54);
  EXPECT_EQ(vertex_xs(1), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(staged_entity.xdata_flags, 1) << "the hatch's own";
  EXPECT_EQ(polyline_state.constant_width_mark, 1);
  spline_state = SplineState{};
}

// A two-point edge is built as a line, which is no curve of the edge.
TEST_F(Polylines, AHatchSplineEdgeOfTwoPointsNamesNoCurve) {
  stage({{0, 0}, {4, 0}});
  // Starts at -1 so that the expected 0 must have been written by the call.
  int32_t curve = -1;
  DXFIN_SPLINE_EDGE(curve);
  EXPECT_EQ(curve, 0);
  EXPECT_EQ(polylines_curves(), 0);
  EXPECT_EQ(polylines_lines(), 1);
}

}  // namespace

#include "display/plane_boundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "database/counters.h"
#include "database/fakes/views_fakes_tolerance.h"
#include "database/local_axes.h"
#include "database/testing/entity_builders.h"
#include "display/bulge_words.h"
#include "display/curves.h"
#include "display/fakes/display_services_fakes.h"
#include "geometry/fakes/views_fakes_view.h"
#include "text/line_pipeline.h"
#include "text/upcalls.h"
#include "display/testing/display_fixture.h"

namespace {

struct P3 {
  double x, y, z;
};

class PlaneBoundary : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    IROTL0();
  }
  void TearDown() override {
    XJM11.view_mode = 0;
    XJM11.has_3d_points = 0;
    IROTL0();
    PipelineTest::TearDown();
  }
  static int32_t pt(double x, double y, double z = 0.0) { return test_point(x, y, z); }
  static int32_t plane(const std::vector<int32_t>& words) { return build::plane_over(words, 1 << 16, 1); }
  static int32_t bulge(double b) {
    int32_t mode = 1, word = 0;
    CONV_BULGE(mode, b, word);
    return word;
  }
  static std::vector<P3> boundary(int32_t n, int32_t mode = 0) {
    int32_t count = 0, status = -1;
    XJWP_2(n, mode, count, status);
    EXPECT_EQ(status, 0);
    std::vector<P3> out;
    for (int32_t i = 0; i < count; ++i) {
      const double* e = shared_point_buffer() + 3 * i;
      out.push_back({e[0], e[1], e[2]});
    }
    return out;
  }
  // The boundary as the indices of the given points it passes (0 for a
  // separator, -1 for any other point).
  static std::vector<int32_t> as_points(const std::vector<P3>& b, const std::vector<P3>& pts) {
    std::vector<int32_t> out;
    for (const P3& e : b) {
      int32_t k = -1;
      if (e.x <= -1e18) k = 0;
      for (size_t i = 0; i < pts.size() && k < 0; ++i)
        if (e.x == pts[i].x && e.y == pts[i].y && e.z == pts[i].z) k = static_cast<int32_t>(i) + 1;
      out.push_back(k);
    }
    return out;
  }
  static double extent(int32_t n, int32_t i) {
    GSTPLA(n);
    return XJPLAN.rec.dbl(plane_word::kExtents + 2 * i);
  }
};

TEST_F(PlaneBoundary, StraightBoundariesAreClosedOnce) {
  const int32_t a = pt(0, 0), b = pt(4, 0), c = pt(4, 3), d = pt(0, 3);
  const std::vector<P3> pts{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
  EXPECT_EQ(as_points(boundary(plane({a, b, c, d, a})), pts), (std::vector<int32_t>{1, 2, 3, 4, 1}));
  EXPECT_EQ(as_points(boundary(plane({a, b, c, d})), pts), (std::vector<int32_t>{1, 2, 3, 4, 1}))
      << "the closing copy of the first point is appended";
  EXPECT_EQ(as_points(boundary(plane({a, b, b, c, d})), pts), (std::vector<int32_t>{1, 2, 3, 4, 1}))
      << "a repeated vertex is stored once";
  int32_t dead = pt(9, 9), deleted = -32000, zero = 0;
  LPTPCK(dead, deleted, zero);
  EXPECT_EQ(as_points(boundary(plane({a, b, dead, c, d})), pts), (std::vector<int32_t>{1, 2, 3, 4, 1}))
      << "an inactive vertex is skipped";
  const int32_t n = plane({a, b, c, d});
  boundary(n);
  EXPECT_EQ(extent(n, 0), 4.0);
  EXPECT_EQ(extent(n, 1), 0.0);
  EXPECT_EQ(extent(n, 2), 3.0);
  EXPECT_TRUE(boundary(plane({})).empty());
}

TEST_F(PlaneBoundary, LoopsAreJoinedForFillsAndKeptApartForTheArea) {
  const std::vector<P3> pts{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 0}, {10, 0, 0}, {14, 0, 0}, {10, 4, 0}};
  const int32_t p1 = pt(0, 0), p2 = pt(4, 0), p3 = pt(0, 4), p5 = pt(10, 0), p6 = pt(14, 0), p7 = pt(10, 4);
  const int32_t n = plane({p1, p2, p3, p1, -p5, -32000, p6, p7, p5, -p1, -32000});
  EXPECT_EQ(as_points(boundary(n), pts), (std::vector<int32_t>{1, 2, 3, 1, 5, 6, 7, 5, 1}));
  EXPECT_EQ(as_points(boundary(n, kWalkForArea), pts), (std::vector<int32_t>{1, 2, 3, 1, 0, 5, 6, 7, 5, 0, 1}));
  // A stretch opened by -32300 or less is left out of the area only.
  const int32_t m = plane({p1, p2, p3, -p5, -32300, p6, -32300, p7});
  EXPECT_EQ(as_points(boundary(m, kWalkForArea), pts), (std::vector<int32_t>{1, 2, 3, 7, 1}));
}

TEST_F(PlaneBoundary, SeparatorsAreRemovedInOrder) {
  double* b = shared_point_buffer();
  const double xs[] = {1, -1e19, 2, 3, -1e19, -1e19, 4};
  for (int i = 0; i < 7; ++i) b[3 * i] = xs[i], b[3 * i + 1] = 0, b[3 * i + 2] = 0;
  int32_t start = 0, count = 7;
  ELIM18(start, count);
  ASSERT_EQ(count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b[3 * i], i + 1);
}

TEST_F(PlaneBoundary, BulgeEdgesAddArcPoints) {
  // A half circle of radius 5 about (5, 0) from (10, 0) to (0, 0), counter-clockwise.
  const int32_t a = pt(0, 0), b = pt(10, 0);
  const std::vector<P3> half = boundary(plane({a, b, -a, bulge(1.0)}));
  ASSERT_GE(half.size(), 2u + 24u);
  EXPECT_EQ(half.front().x, 0.0);
  EXPECT_EQ(half[1].x, 10.0);
  double top = -1e9;
  for (size_t i = 2; i < half.size(); ++i) {
    EXPECT_NEAR(std::hypot(half[i].x - 5.0, half[i].y), 5.0, 1e-9);
    top = std::max(top, half[i].y);
  }
  EXPECT_NEAR(top, 5.0, 0.05) << "the arc runs counter-clockwise, above the chord";
  EXPECT_NEAR(half.back().x, 0.0, 1e-9);
  EXPECT_NEAR(half.back().y, 0.0, 1e-9);

  // However short, an arc edge adds at least 24 points.
  const int32_t c = pt(0.01, 0);
  const std::vector<P3> tiny = boundary(plane({a, -c, bulge(0.2)}));
  EXPECT_GE(tiny.size(), 1u + 24u);
  // A negative bulge runs clockwise, below the chord.
  const std::vector<P3> below = boundary(plane({a, b, -a, bulge(-1.0)}));
  double low = 1e9;
  for (const P3& p : below) low = std::min(low, p.y);
  EXPECT_NEAR(low, -5.0, 0.05);
}

TEST_F(PlaneBoundary, CircleEdgesFollowTheCircle) {
  // An arc of radius 5 about the origin from (5, 0) to (0, 5).
  const int32_t c = pt(0, 0), s = pt(5, 0), e = pt(0, 5), far = pt(-8, -8);
  const int32_t arc = test_circle(c, s, e);
  const std::vector<P3> out = boundary(plane({far, s, -e, arc}));
  ASSERT_GE(out.size(), 2u + 24u);
  for (size_t i = 2; i + 1 < out.size(); ++i) EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 5.0, 1e-9);
  EXPECT_NEAR(out[out.size() - 2].x, 0.0, 1e-9);
  EXPECT_NEAR(out[out.size() - 2].y, 5.0, 1e-9);
  // Run backwards from the arc's end, the edge comes back the same way.
  const std::vector<P3> back = boundary(plane({far, e, -s, arc}));
  EXPECT_NEAR(back[back.size() - 2].x, 5.0, 1e-9);
  for (size_t i = 2; i + 1 < back.size(); ++i) EXPECT_GE(back[i].x, -1e-9) << "not the long way round";

  // A closed circle entered at its axis point gives a full turn.
  const int32_t ring = test_circle(c, s);
  const std::vector<P3> turn = boundary(plane({s, -s, ring}));
  ASSERT_GE(turn.size(), 24u);
  double left = 0.0;
  for (const P3& p : turn) left = std::min(left, p.x);
  EXPECT_NEAR(left, -5.0, 0.2);
  // A circle that does not pass through the previous vertex adds nothing,
  // and the walk goes on from that vertex.
  EXPECT_EQ(boundary(plane({far, -e, ring})).size(), 1u);
}

TEST_F(PlaneBoundary, RightAngleArcsWithUnequalRadiiAreQuarterEllipses) {
  // From (4, 0) to (0, 2) about the origin: a quarter of the ellipse with
  // semi-axes 4 along x and 2 along y.
  const int32_t a = pt(4, 0), b = pt(0, 2), o = pt(0, 0);
  const int32_t arc = test_circle(o, a, b);
  const std::vector<P3> out = boundary(plane({o, a, -b, arc}));
  ASSERT_GE(out.size(), 26u);
  for (size_t i = 2; i + 1 < out.size(); ++i) {
    const double x = out[i].x, y = out[i].y;
    EXPECT_NEAR(x * x / 16.0 + y * y / 4.0, 1.0, 1e-9);
  }
}

TEST_F(PlaneBoundary, CurveEdgesTakeTheStretchBetweenTheVertices) {
  const int32_t a = pt(0, 0), b = pt(5, 0), c = pt(10, 0), d = pt(10, 5), far = pt(0, 10);
  const int32_t curve = test_curve({a, b, c, d}, 1 << 16);
  int32_t nn = curve;
  GSTCUR(nn);
  XJCURV.rec.word(curve_word::kType) = 6;
  PSTCUR(nn);
  // From b to d along the curve.
  const std::vector<P3> along = boundary(plane({far, b, -d, -curve}));
  const std::vector<P3> pts{{0, 10, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 0, 0}};
  EXPECT_EQ(as_points(along, pts), (std::vector<int32_t>{1, 2, 2, 3, 4, 1}));
  // Against the curve's direction: from d back to b.
  const std::vector<P3> against = boundary(plane({far, d, -b, -curve}));
  EXPECT_EQ(as_points(against, pts), (std::vector<int32_t>{1, 4, 4, 3, 2, 1}));
  // Neither vertex on the curve: the whole curve, from the end nearer to P.
  const int32_t p = pt(12, 6), q = pt(-1, 0);
  const std::vector<P3> whole = boundary(plane({far, p, -q, -curve}));
  const std::vector<P3> pts2{{0, 10, 0}, {12, 6, 0}, {10, 5, 0}, {10, 0, 0}, {5, 0, 0}, {0, 0, 0}, {-1, 0, 0}};
  EXPECT_EQ(as_points(whole, pts2), (std::vector<int32_t>{1, 2, 2, 3, 4, 5, 6, 7, 1}));
}

TEST_F(PlaneBoundary, ThePixelPolygonStopsAtItsLimit) {
  int32_t count = 0, full = 0, x = 1, y = 2;
  count = 47995;
  STOREI_I(count, x, y, full);
  EXPECT_EQ(full, 0);
  STOREI_I(count, x, y, full);
  EXPECT_EQ(count, 47997);
  EXPECT_EQ(full, 0);
  EXPECT_EQ(XJTMP_PL.x[47996], 1);
  STOREI_I(count, x, y, full);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(count, 47997);
}

TEST_F(PlaneBoundary, TiltedPlanesAreFlattenedInThreeDViews) {
  XJM11.view_mode = 1;
  // A square tilted about the x axis: its boundary lies in its own frame at z = 0.
  const int32_t a = pt(0, 0, 0), b = pt(4, 0, 0), c = pt(4, 3, 3), d = pt(0, 3, 3);
  int32_t n = plane({a, b, c, d}), status = -1;
  VTPLA(n, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(XJLOCA.plane_in_use, 1);
  const std::vector<P3> out = boundary(n);
  ASSERT_EQ(out.size(), 5u);
  for (const P3& p : out) EXPECT_NEAR(p.z, 0.0, 1e-12);
  EXPECT_NEAR(std::hypot(out[2].x, out[2].y), std::sqrt(16.0 + 18.0), 1e-9);
  // Flat straight planes get no frame; collinear ones are reported.
  int32_t flat = plane({pt(0, 0), pt(1, 0), pt(1, 1)});
  VTPLA(flat, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(XJLOCA.plane_in_use, 0);
  int32_t line = plane({pt(0, 0, 1), pt(1, 1, 1), pt(2, 2, 1)});
  VTPLA(line, status);
  EXPECT_EQ(status, 1);
  // Outside 3-D views the frame stays clear.
  XJM11.view_mode = 0;
  XJM11.has_3d_points = 0;
  VTPLA(n, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(XJLOCA.plane_in_use, 0);
}

}  // namespace

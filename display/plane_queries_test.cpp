/*
 * Checks signed areas, moments, vertex lists and ray crossings on shapes whose values can be
 * worked out by hand. The plane tests store points and a plane over them, then have INQPL1 or
 * PLAVER read the plane back by its number. The polygon test needs no plane: it writes the shared
 * point buffer directly and lets PTIN count on it.
 */
#include "display/plane_queries.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/counters.h"
#include "database/fakes/views_fakes_tolerance.h"
#include "database/local_axes.h"
#include "database/testing/entity_builders.h"
#include "display/plane_boundary.h"
#include "geometry/fakes/views_fakes_view.h"
#include "text/upcalls.h"
#include "display/testing/display_fixture.h"

namespace {

struct Measure {
  double area, perimeter, sx, sy, ixx, iyy, cx, cy, cz, unit, volume;
  int32_t vertices, status;
};

class PlaneQueries : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    IROTL0();
  }
  static int32_t pt(double x, double y, double z = 0.0) { return test_point(x, y, z); }
  static int32_t plane(const std::vector<int32_t>& words) { return build::plane_over(words, 1 << 16, 0); }
  static Measure measure(int32_t n) {
    Measure m{};
    INQPL1(n, m.area, m.vertices, m.perimeter, m.sx, m.sy, m.ixx, m.iyy, m.cx, m.cy, m.cz, m.unit, m.volume,
           m.status);
    return m;
  }
  // Adds no closing point: the caller must repeat the first one, or PTIN never sees the last edge.
  static void fill(const std::vector<std::pair<double, double>>& pts) {
    double* b = shared_point_buffer();
    for (size_t i = 0; i < pts.size(); ++i) {
      b[3 * i] = pts[i].first;
      b[3 * i + 1] = pts[i].second;
      b[3 * i + 2] = 0.0;
    }
  }
};

TEST_F(PlaneQueries, TheUnitSquare) {
  const int32_t a = pt(0, 0), b = pt(1, 0), c = pt(1, 1), d = pt(0, 1);
  const Measure ccw = measure(plane({a, b, c, d, a}));
  EXPECT_EQ(ccw.status, 0);
  EXPECT_EQ(ccw.vertices, 4);
  EXPECT_DOUBLE_EQ(ccw.area, -1.0);
  EXPECT_DOUBLE_EQ(ccw.perimeter, 4.0);
  EXPECT_DOUBLE_EQ(ccw.sx, -0.5);
  EXPECT_DOUBLE_EQ(ccw.sy, -0.5);
  EXPECT_DOUBLE_EQ(ccw.cx, 0.5);
  EXPECT_DOUBLE_EQ(ccw.cy, 0.5);
  EXPECT_NEAR(ccw.ixx, -1.0 / 12.0, 1e-15);
  EXPECT_NEAR(ccw.iyy, -1.0 / 12.0, 1e-15);
  EXPECT_NEAR(ccw.volume, M_PI, 1e-12) << "2 pi times the first moment";
  EXPECT_EQ(ccw.unit, 1.0);

  // Run the other way, and without repeating a at the end, the square changes just the sign of its
  // area and moments.
  const Measure cw = measure(plane({a, d, c, b}));
  EXPECT_DOUBLE_EQ(cw.area, 1.0);
  EXPECT_DOUBLE_EQ(cw.cx, 0.5);
  EXPECT_DOUBLE_EQ(cw.cy, 0.5);
  EXPECT_NEAR(cw.ixx, 1.0 / 12.0, 1e-15);
}

TEST_F(PlaneQueries, HolesAreSubtractedAndInvisibleLinksAddNothing) {
  // A 4 x 4 square counter-clockwise with a 2 x 2 hole run clockwise.
  const int32_t a = pt(0, 0), b = pt(4, 0), c = pt(4, 4), d = pt(0, 4);
  const int32_t h1 = pt(1, 1), h2 = pt(1, 3), h3 = pt(3, 3), h4 = pt(3, 1);
  // Each negative word takes the -32000 after it as its edge: the links from a to h1 and back.
  // They add no length; the areas give -16 + 4 = -12, and the repeated a and h1 count once,
  // leaving 8 vertices.
  const Measure m = measure(plane({a, b, c, d, a, -h1, -32000, h2, h3, h4, h1, -a, -32000}));
  EXPECT_DOUBLE_EQ(m.area, -12.0);
  EXPECT_DOUBLE_EQ(m.perimeter, 16.0 + 8.0);
  EXPECT_DOUBLE_EQ(m.cx, 2.0);
  EXPECT_DOUBLE_EQ(m.cy, 2.0);
  EXPECT_EQ(m.vertices, 8);
}

TEST_F(PlaneQueries, RemovedAndDegeneratePlanes) {
  const int32_t n = plane({pt(0, 0), pt(1, 0), pt(1, 1)});
  int32_t k = n;
  GSTPLA(k);
  // The change is made in the shared record and must be written back by PSTPLA, since INQPL1 loads
  // the plane again.
  XJPLAN.rec.word(plane_word::kPen) = -9999;
  PSTPLA(k);
  const Measure removed = measure(n);
  EXPECT_EQ(removed.status, 1);
  EXPECT_EQ(removed.area, static_cast<double>(static_cast<float>(-1e20)));

  // A boundary without area: the centroid is the mean of its vertices.
  const Measure flat = measure(plane({pt(0, 0), pt(4, 0), pt(2, 0)}));
  EXPECT_EQ(flat.status, 0);
  EXPECT_EQ(flat.area, 0.0);
  EXPECT_DOUBLE_EQ(flat.cx, 2.0);
  EXPECT_DOUBLE_EQ(flat.cy, 0.0);
  EXPECT_EQ(flat.ixx, 0.0);
  EXPECT_EQ(flat.iyy, 0.0);

  // Collinear in a 3-D view: status 1, nothing summed.
  XJM11.view_mode = 1;
  const Measure line = measure(plane({pt(0, 0, 1), pt(1, 1, 1), pt(2, 2, 1)}));
  XJM11.view_mode = 0;
  EXPECT_EQ(line.status, 1);
  EXPECT_EQ(line.area, 0.0);
  EXPECT_EQ(line.perimeter, 0.0);
  IROTL0();
}

TEST_F(PlaneQueries, PlaneVerticesCountWordsAndCircleCentres) {
  const int32_t a = pt(0, 0), b = pt(1, 0), c = pt(1, 1);
  int32_t n = plane({a, b, c, a}), words = 0, vertices = 0, mode = 0;
  PLAVER(n, words, vertices, mode);
  EXPECT_EQ(words, 4);
  EXPECT_EQ(vertices, 3);
  // Mode 1 keeps the repeated a in the vertex list: still 4 words, but now 4 vertices.
  mode = 1;
  PLAVER(n, words, vertices, mode);
  EXPECT_EQ(words, 4);
  EXPECT_EQ(vertices, 4);

  const int32_t o = pt(5, 5), s = pt(6, 5), e = pt(5, 6);
  const int32_t arc = test_circle(o, s, e);
  // The boundary runs straight from a to s, then along the arc to e, so the centre o follows e in
  // the list; the a appended to close the words adds no second entry.
  int32_t m = -plane({a, s, -e, arc});
  mode = 0;
  PLAVER(m, words, vertices, mode);
  const int32_t* v = plaver_vertices();
  EXPECT_EQ(std::vector<int32_t>(v, v + vertices), (std::vector<int32_t>{a, s, e, o}));
  m = -m;
  PLAVER(m, words, vertices, mode);
  EXPECT_EQ(vertices, 3) << "the centre only for a negative plane number";
}

TEST_F(PlaneQueries, PointInPolygon) {
  fill({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  int32_t n = 5, crossings = 0;
  struct Case {
    double x, y;
    int32_t inside;
  };
  // Points on the upright sides pin the tie rule: at (0, 0.5) both sides count, giving 2 and
  // outside; at (1, 0.5) the right one alone counts, giving 1 and inside.
  for (const Case& c : {Case{0, 0.5, 0}, Case{1, 0.5, 1}, Case{0.5, 0, 1}, Case{0.5, 0.5, 1}, Case{1.5, 0.5, 0},
                        Case{-0.5, 0.5, 0}, Case{0.5, 1.5, 0}}) {
    double x = c.x, y = c.y;
    EXPECT_EQ(PTIN(n, x, y, crossings), c.inside) << c.x << ", " << c.y;
  }
  double x = -0.5, y = 0.5;
  PTIN(n, x, y, crossings);
  EXPECT_EQ(crossings, 2);
}

}  // namespace

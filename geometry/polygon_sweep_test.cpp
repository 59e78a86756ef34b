/*
 * Checks poly_clip by comparing its results with independent ways of knowing the answer: table
 * areas, exact vertex lists, and a point-by-point even-odd test of the inputs. Inputs are written
 * as rings and turned into polygons by make_polygon; run clips fresh ones, and the sampling tests
 * keep a second pair to ask where each point lies. The tests differ in the input they stress, from
 * hand-made boxes to stars and random figures. Polygons are released by hand with poly_free,
 * results included, so a new test has to do the same.
 */
#include "geometry/polygon_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/testing/polygon_build.h"

namespace {

// Corners run anticlockwise (y up) when x1 < x2 and y1 < y2, the opposite of the external contours
// poly_clip returns. Expected lists therefore can't reuse a box as it stands.
Ring box(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}; }

// Gives the contours as text for failure messages. %g rounds to six significant digits, so two
// vertices that print alike can still differ in the exact comparisons.
std::string describe(const poly_polygon& p) {
  std::string s;
  for (int32_t i = 0; i < p.num_contours; ++i) {
    const poly_contour& c = p.contour[i];
    s += c.flg_is_hole ? "hole" : "outer";
    for (int32_t j = 0; j < c.num_vertices; ++j) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, " (%g,%g)", c.vertex[j].x, c.vertex[j].y);
      s += buffer;
    }
    s += "; ";
  }
  return s;
}

// Shoelace sum over the closed ring, the modulo joining the last vertex to the first. Positive
// means anticlockwise: box(0, 0, 1, 1) gives (0 + 1 + 1 + 0) / 2 = 1, and the same ring reversed
// gives -1.
double signed_area(const poly_contour& c) {
  double a = 0;
  for (int32_t i = 0; i < c.num_vertices; ++i) {
    const poly_vertex& p = c.vertex[i];
    const poly_vertex& q = c.vertex[(i + 1) % c.num_vertices];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Even-odd inside test over every contour of the polygon.
bool inside(const poly_polygon& p, double x, double y) {
  bool in = false;
  for (int32_t i = 0; i < p.num_contours; ++i) {
    const poly_contour& c = p.contour[i];
    for (int32_t j = 0, k = c.num_vertices - 1; j < c.num_vertices; k = j++) {
      const poly_vertex& a = c.vertex[j];
      const poly_vertex& b = c.vertex[k];
      // Flips once for each edge crossed by the ray going from the point towards larger x. The
      // strict comparison on both ends counts a vertex level with the point for one side only, so
      // a ray through it isn't counted twice. It also skips horizontal edges, which keeps the
      // divisor b.y - a.y from being zero.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
  }
  return in;
}

// True when (x, y) lies within 1e-9 of an edge of the polygon: whether such a
// point is inside depends on rounding, so samples there prove nothing.
bool near_edge(const poly_polygon& p, double x, double y) {
  for (int32_t i = 0; i < p.num_contours; ++i) {
    const poly_contour& c = p.contour[i];
    for (int32_t j = 0, k = c.num_vertices - 1; j < c.num_vertices; k = j++) {
      const poly_vertex& a = c.vertex[k];
      const poly_vertex& b = c.vertex[j];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double length2 = dx * dx + dy * dy;
      // Position along the edge of the point's foot, 0 at a and 1 at b. A repeated vertex makes an
      // edge of length zero; t = 0 then measures the distance to that vertex instead of dividing
      // by zero.
      double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
      // Without the clamp the distance would be to the endless line, and samples far beyond the
      // edge's ends would be skipped too.
      t = std::max(0.0, std::min(1.0, t));
      if (std::hypot(a.x + t * dx - x, a.y + t * dy - y) < 1e-9) return true;
    }
  }
  return false;
}

// The expected answer at a single point, from whether it is inside the subject (s) and the clip
// (c). Any code other than the first three counts as union.
bool combine(int32_t op, bool s, bool c) {
  switch (op) {
    case kPolyDifference: return s && !c;
    case kPolyIntersection: return s && c;
    case kPolyExclusiveOr: return s != c;
    default: return s || c;
  }
}

// Indexed by operation code, so the order has to follow the values 0 to 3 of the kPoly constants.
const char* kOpNames[] = {"difference", "intersection", "exclusive or", "union"};

// One row of the area table. The areas follow the even-odd rule; in the first row the subject
// covers 100 - 16 = 84 and the clip 60. They share 30 - 8 = 22, which gives 84 - 22 = 62, 22, 62 +
// 38 = 100 and 100 + 22 = 122.
struct Case {
  const char* name;
  std::vector<Ring> subject;
  std::vector<Ring> clip;
  double area[4];  // difference, intersection, exclusive or, union
};

// Runs op on fresh copies of the case's inputs.
poly_polygon run(int32_t op, const std::vector<Ring>& subject, const std::vector<Ring>& clip) {
  poly_polygon s = make_polygon(subject);
  poly_polygon c = make_polygon(clip);
  // Has to start out empty, because poly_clip frees whatever its result held before. The caller of
  // run owns the returned polygon and releases it with poly_free.
  poly_polygon r;
  poly_clip(op, s, c, r);
  poly_free(s);
  poly_free(c);
  return r;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"square with a hole against a box over its right half",
       {box(0, 0, 10, 10), box(3, 3, 7, 7)},
       {box(5, 2, 15, 8)},
       {62, 22, 100, 122}},
      {"hole inside the other polygon's hole",
       {box(0, 0, 10, 10), box(2, 2, 8, 8)},
       {box(1, 1, 9, 9), box(3, 3, 7, 7)},
       {36, 28, 56, 84}},
      {"edge-to-edge neighbours", {box(0, 0, 1, 1)}, {box(1, 0, 2, 1)}, {1, 0, 2, 2}},
      {"corner-to-corner neighbours", {box(0, 0, 1, 1)}, {box(1, 1, 2, 2)}, {1, 0, 2, 2}},
      {"box sharing part of an edge", {box(0, 0, 4, 4)}, {box(4, 1, 6, 3)}, {16, 0, 20, 20}},
      {"notch from a straddling box", {box(0, 0, 10, 10)}, {box(8, 4, 12, 6)}, {96, 4, 100, 104}},
      {"self-crossing bow tie against a box",
       {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
       {box(0, 0, 1, 2)},
       {1, 1, 2, 3}},
      {"identical squares", {box(0, 0, 1, 1)}, {box(0, 0, 1, 1)}, {0, 1, 0, 1}},
      {"duplicate contour cancels under even-odd", {box(0, 0, 2, 2), box(0, 0, 2, 2)},
       {box(1, 1, 3, 3)}, {0, 0, 4, 4}},
      {"contour that runs back over an edge",
       {{{0, 0}, {2, 0}, {2, 1}, {3, 1.5}, {2, 1}, {2, 2}, {0, 2}}},
       {box(1, -1, 5, 3)},
       {2, 2, 16, 18}},
      {"overlapping diamonds",
       {{{0, 2}, {2, 0}, {4, 2}, {2, 4}}},
       {{{2, 2}, {4, 0}, {6, 2}, {4, 4}}},
       {6, 2, 12, 14}},
      {"empty clip", {box(0, 0, 3, 2)}, {}, {6, 0, 6, 6}},
  };
  return table;
}

}  // namespace

// Every case and operation is checked three ways: the area of the contours,
// the orientation of externals (clockwise) and holes, and the inside of the
// result against the inside of the inputs on a grid of sample points.
TEST(PolygonSweep, OperationsByAreaOrientationAndSampling) {
  for (const Case& c : cases()) {
    // Reference inputs for the sampling only. run builds its own from the same rings, so status
    // marks left by the pre-test never reach these.
    const poly_polygon subject = make_polygon(c.subject);
    const poly_polygon clip = make_polygon(c.clip);
    for (int32_t op = 0; op < 4; ++op) {
      poly_polygon r = run(op, c.subject, c.clip);
      SCOPED_TRACE(std::string(c.name) + ", " + kOpNames[op] + ": " + describe(r));
      double area = 0;
      for (int32_t i = 0; i < r.num_contours; ++i) {
        const double a = signed_area(r.contour[i]);
        EXPECT_GE(r.contour[i].num_vertices, 3);
        if (r.contour[i].flg_is_hole) {
          EXPECT_GT(a, 0) << "hole " << i << " runs anticlockwise";
        } else {
          EXPECT_LT(a, 0) << "external " << i << " runs clockwise";
        }
        // Externals have negative area and holes positive, so subtracting adds the first and takes
        // off the second: an external of -100 with a hole of +4 gives 96.
        area -= a;
      }
      EXPECT_NEAR(area, c.area[op], 1e-9);
      int wrong = 0;
      for (int i = 0; i < 80; ++i) {
        for (int j = 0; j < 80; ++j) {
          // The grid reaches from about -3 to beyond 20 on both axes, past every figure in the
          // table. The offsets have seven decimals and the steps four, so no sample lands on the
          // whole-number sides of the boxes, and this test can do without near_edge.
          const double x = -3.1234567 + 0.2937 * i;
          const double y = -3.0712345 + 0.3121 * j;
          if (inside(r, x, y) != combine(op, inside(subject, x, y), inside(clip, x, y))) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0);
      poly_free(r);
    }
    poly_polygon s = subject;
    poly_polygon k = clip;
    poly_free(s);
    poly_free(k);
  }
}

namespace {
// A contour exactly as poly_clip should return it: the hole flag, then the vertices in order from
// the first one stored. The same ring started at another corner doesn't match.
struct Expected {
  int32_t hole;
  Ring vertices;
};

void expect_contours(const poly_polygon& r, const std::vector<Expected>& expected) {
  SCOPED_TRACE(describe(r));
  // Fatal, since the loop below indexes r.contour by the expected size. It leaves only this
  // function, so the caller still gets to free r.
  ASSERT_EQ(r.num_contours, static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const poly_contour& c = r.contour[i];
    EXPECT_EQ(c.flg_is_hole, expected[i].hole) << "contour " << i;
    // Results don't link holes to their externals: there is no parent index and no hole count, and
    // flg_is_hole alone tells the two apart.
    EXPECT_EQ(c.idx_parent, -1);
    EXPECT_EQ(c.num_holes, 0);
    EXPECT_EQ(c.istatus, 1);
    ASSERT_EQ(c.num_vertices, static_cast<int32_t>(expected[i].vertices.size())) << "contour " << i;
    for (int32_t j = 0; j < c.num_vertices; ++j) {
      // Compared without tolerance, which works because the inputs are chosen so that corners and
      // crossings come out as exact doubles, such as (1,1) in the bow tie.
      EXPECT_EQ(c.vertex[j].x, expected[i].vertices[j].x) << "contour " << i << " vertex " << j;
      EXPECT_EQ(c.vertex[j].y, expected[i].vertices[j].y) << "contour " << i << " vertex " << j;
    }
  }
}
}  // namespace

// Pins down the order of contours and their starting vertices as well as their shape. The contour
// whose lowest point is higher comes first, so inner_hole (lowest y 4) stands before big_out
// (lowest y 0). A change in the sweep that returns the same region in another order fails here
// though the area and sampling tests pass.
TEST(PolygonSweep, ContourLists) {
  const Ring unit = box(0, 0, 1, 1);
  const Ring unit_out = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  const Ring big = box(0, 0, 10, 10);
  const Ring inner = {{4, 4}, {4, 6}, {6, 6}, {6, 4}};
  const Expected big_out = {0, {{10, 0}, {0, 0}, {0, 10}, {10, 10}}};
  const Expected inner_hole = {1, {{6, 6}, {4, 6}, {4, 4}, {6, 4}}};

  struct ListCase {
    const char* name;
    int32_t op;
    std::vector<Ring> subject, clip;
    std::vector<Expected> expected;
  };
  // The vertices of big from last to first. The expected list is the same as for big, so the
  // direction of an input ring must not affect the result.
  const Ring reversed_big = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
  // The self-crossing case expects one contour that passes through (1,1) twice, not two triangles.
  // Input that encloses no area, such as the flat and two-vertex contours, must give no contour at
  // all.
  const std::vector<ListCase> list = {
      {"union with an empty clip", kPolyUnion, {unit}, {}, {{0, unit_out}}},
      {"intersection with itself", kPolyIntersection, {unit}, {unit}, {{0, unit_out}}},
      {"difference with a hole", kPolyDifference, {big}, {inner}, {inner_hole, big_out}},
      {"difference, subject anticlockwise", kPolyDifference, {reversed_big}, {inner}, {inner_hole, big_out}},
      {"exclusive or with a hole", kPolyExclusiveOr, {big}, {inner}, {inner_hole, big_out}},
      {"intersection with an inner box", kPolyIntersection, {big}, {inner},
       {{0, {{6, 4}, {4, 4}, {4, 6}, {6, 6}}}}},
      {"union with an inner box", kPolyUnion, {big}, {inner}, {big_out}},
      {"difference with a corner box", kPolyDifference, {big}, {box(8, 8, 12, 12)},
       {{0, {{8, 8}, {10, 8}, {10, 0}, {0, 0}, {0, 10}, {8, 10}}}}},
      {"notch", kPolyDifference, {big}, {box(8, 4, 12, 6)},
       {{0, {{10, 6}, {8, 6}, {8, 4}, {10, 4}, {10, 0}, {0, 0}, {0, 10}, {10, 10}}}}},
      {"self-crossing union", kPolyUnion, {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, {},
       {{0, {{2, 0}, {1, 1}, {0, 0}, {0, 2}, {1, 1}, {2, 2}}}}},
      {"disjoint union, higher lowest point first", kPolyUnion, {unit}, {box(5, 5, 6, 6)},
       {{0, {{6, 5}, {5, 5}, {5, 6}, {6, 6}}}, {0, unit_out}}},
      {"two identical squares cancel", kPolyUnion, {unit, unit}, {}, {}},
      {"difference of identical squares", kPolyDifference, {unit}, {unit}, {}},
      {"exclusive or of identical squares", kPolyExclusiveOr, {unit}, {unit}, {}},
      {"union of identical squares", kPolyUnion, {unit}, {unit}, {{0, unit_out}}},
      {"flat contour", kPolyUnion, {{{0, 0}, {1, 0}, {2, 0}}}, {}, {}},
      {"two-vertex contour", kPolyUnion, {{{0, 0}, {1, 1}}}, {}, {}},
  };
  for (const ListCase& c : list) {
    SCOPED_TRACE(c.name);
    poly_polygon r = run(c.op, c.subject, c.clip);
    expect_contours(r, c.expected);
    poly_free(r);
  }
}

TEST(PolygonSweep, TrivialAndPretestResults) {
  // Intersection of boxes whose extents do not touch: the pre-test marks both,
  // nothing is swept and the result is empty with no active contours.
  poly_polygon s = make_polygon({box(0, 0, 1, 1)});
  poly_polygon c = make_polygon({box(2, 2, 3, 3)});
  poly_polygon r = make_polygon({box(0, 0, 5, 5)});  // previous contents are freed
  poly_clip(kPolyIntersection, s, c, r);
  EXPECT_EQ(r.num_contours, 0);
  EXPECT_EQ(r.num_active_contours, 0);
  EXPECT_EQ(r.contour, nullptr);
  // The mark is added to the caller's own records and the 1 stays set beside it. An input reused
  // after a difference or intersection may therefore carry it into the next call.
  EXPECT_EQ(s.contour[0].istatus, 1 | 16);
  EXPECT_EQ(c.contour[0].istatus, 1 | 16);
  poly_free(s);
  poly_free(c);

  // A clip with no active contours gives an empty intersection at once.
  s = make_polygon({box(0, 0, 1, 1)});
  poly_polygon empty;
  poly_clip(kPolyIntersection, s, empty, r);
  EXPECT_EQ(r.num_contours, 0);
  EXPECT_EQ(r.num_active_contours, 0);
  // Still plain 1: with an empty clip the call ends without marking the subject.
  EXPECT_EQ(s.contour[0].istatus, 1);

  // A sweep result counts no active contours; the result may be an input.
  poly_clip(kPolyUnion, s, empty, s);
  EXPECT_EQ(s.num_contours, 1);
  // The -1 sets a swept result apart from the 0 of the two unswept results above.
  EXPECT_EQ(s.num_active_contours, -1);
  poly_free(s);

  // A contour that is not active, or has a coordinate that is not a number,
  // takes no part.
  s = make_polygon({box(0, 0, 1, 1), box(5, 5, 6, 6), box(7, 7, 8, 8)});
  s.contour[1].istatus = 2;
  // A single bad coordinate is enough to drop the whole contour, not just that vertex.
  s.contour[2].vertex[1].x = std::nan("");
  poly_clip(kPolyUnion, s, empty, r);
  EXPECT_EQ(r.num_contours, 1);
  // The unit box starts at (1,0), while the other two would start at x = 6 or 8, so this shows
  // which contour survived.
  EXPECT_EQ(r.contour[0].vertex[0].x, 1);
  poly_free(s);

  // Coordinates near the largest double overflow in the slopes and crossings;
  // the sweep still ends normally.
  s = make_polygon({{{-1e308, -1e308}, {1e308, -1e308}, {1e308, 1e308}, {-1e308, 1e308}}});
  poly_polygon c2 = make_polygon({{{0, -1.7e308}, {1.7e308, 0}, {0, 1.7e308}, {-1.7e308, 0}}});
  // Even a side of the square overflows, as 1e308 - (-1e308) is beyond the largest double. The
  // contents of r aren't checked, only that each call returns; each call also frees the result of
  // the one before.
  for (int32_t op = 0; op < 4; ++op) poly_clip(op, s, c2, r);
  poly_free(s);
  poly_free(c2);
  poly_free(r);
}

TEST(PolygonSweep, ResultHasRoomForClosing) {
  poly_polygon r = run(kPolyUnion, {box(0, 0, 1, 1)}, {});
  ASSERT_EQ(r.num_contours, 1);
  // The spare slot after the last vertex is writable (ASan checks the size).
  r.contour[0].vertex[r.contour[0].num_vertices] = r.contour[0].vertex[0];
  poly_free(r);
}

TEST(PolygonSweep, ManyCrossingsStayConsistent) {
  // Two 60-point stars rotated against each other cross at many points inside
  // single beams; the result must still agree with the inputs everywhere.
  auto star = [](double phase) {
    Ring ring;
    for (int i = 0; i < 60; ++i) {
      const double a = phase + i * 2 * M_PI / 60;
      // The radius alternates between 9 and 4 every 6 degrees, giving 30 spikes around (10,10).
      // The second star's phase of 0.05 is nearly half a step (about 0.105), so its long spikes
      // cross the flanks of the first star's.
      const double radius = i % 2 ? 4.0 : 9.0;
      ring.push_back({10 + radius * std::cos(a), 10 + radius * std::sin(a)});
    }
    return ring;
  };
  const poly_polygon subject = make_polygon({star(0)});
  const poly_polygon clip = make_polygon({star(0.05)});
  for (int32_t op = 0; op < 4; ++op) {
    SCOPED_TRACE(kOpNames[op]);
    poly_polygon r = run(op, {star(0)}, {star(0.05)});
    int wrong = 0;
    for (int i = 0; i < 100; ++i) {
      for (int j = 0; j < 100; ++j) {
        // Samples run from about 0 to 20 on both axes, enclosing stars that reach from 1 to 19.
        const double x = 0.123 + 0.2011 * i;
        const double y = 0.071 + 0.1987 * j;
        if (inside(r, x, y) != combine(op, inside(subject, x, y), inside(clip, x, y))) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    poly_free(r);
  }
  poly_polygon s = subject;
  poly_polygon c = clip;
  poly_free(s);
  poly_free(c);
}

TEST(PolygonSweep, RandomFiguresOnAGrid) {
  // Random self-crossing figures with vertices on a coarse grid meet every
  // degenerate case at once: shared vertices, collinear and coinciding edges,
  // horizontal runs, many crossings in one beam.
  unsigned seed = 12345;
  auto next = [&seed](int range) {
    // The fixed seed and the defined wrap-around of unsigned arithmetic give the same figures on
    // every run, so a reported figure number can be reproduced. The high bits are used because the
    // low bits of such a generator repeat after short periods. An extra call to next changes every
    // figure after it.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
  };
  int wrong_figures = 0;
  for (int figure = 0; figure < 500; ++figure) {
    std::vector<Ring> rings[2];
    for (auto& rs : rings) {
      const int contours = 1 + next(2);
      for (int c = 0; c < contours; ++c) {
        Ring ring;
        const int n = 3 + next(6);
        // Whole coordinates from 0 to 7 give only 64 positions, which makes coinciding vertices
        // and edges frequent. Braces evaluate left to right, so x is drawn before y with any
        // compiler.
        for (int i = 0; i < n; ++i) ring.push_back({double(next(8)), double(next(8))});
        rs.push_back(ring);
      }
    }
    const poly_polygon subject = make_polygon(rings[0]);
    const poly_polygon clip = make_polygon(rings[1]);
    for (int32_t op = 0; op < 4; ++op) {
      poly_polygon r = run(op, rings[0], rings[1]);
      int wrong = 0;
      for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
          const double x = -0.5123 + 0.2137 * i;
          const double y = -0.4871 + 0.2093 * j;
          // Checking the inputs is enough, since the edges of a result run along edges of the
          // inputs.
          if (near_edge(subject, x, y) || near_edge(clip, x, y)) continue;
          if (inside(r, x, y) != combine(op, inside(subject, x, y), inside(clip, x, y))) ++wrong;
        }
      }
      if (wrong) {
        // Counts one per operation, so a single figure can add up to four. The failure isn't
        // fatal, and the remaining figures still run.
        ++wrong_figures;
        ADD_FAILURE() << "figure " << figure << " " << kOpNames[op] << ": " << wrong << " points; "
                      << describe(r);
      }
      poly_free(r);
    }
    poly_polygon s = subject;
    poly_polygon c = clip;
    poly_free(s);
    poly_free(c);
  }
  EXPECT_EQ(wrong_figures, 0);
}

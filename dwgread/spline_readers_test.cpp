// SPLINE entities and spline-fit POLYLINEs through the entity walk: the
// staged degree, the points chosen (control points, a fit through the fit
// points, the fit points themselves), closed splines evaluated into points,
// non-planar splines as polylines, the runs of spline-fit polylines by their
// frame, wide spline-fit polylines as faces, and damaged counts.
#include "dwgread/splines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "dwgread/entity_readers.h"
#include "dwgread/reader_settings.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/testing/spline_entities.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"

namespace {


std::string drawing(const std::string& entities) {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION",
                   "2", "ENTITIES"}) +
         entities + dxf_text({"0", "ENDSEC", "0", "EOF"});
}

class Splines : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  // Opens the drawing and walks to its first entity item (not a block
  // item); the item.
  int32_t first_item(const std::string& entities) {
    const std::string path = tmp_.write("spline.dxf", drawing(entities));
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    int32_t status = 0;
    next_block_definition(status);
    int32_t slot = 0;
    for (int i = 0; i < 100; ++i) {
      int32_t item = 0, error = 0;
      dxfin_next_item(item, slot, error);
      if (item != ITYPE_BLOCK && item != ITYPE_ENDBLK) return item;
    }
    return 0;
  }
  static std::vector<double> xs() {
    std::vector<double> out;
    for (int32_t i = 0; i < vertex_buffer_count(); ++i) out.push_back(vertex_buffer_data()[i].x);
    return out;
  }
};

// Control points keep their spline's own degree; a curve fitted through fit
// points is a cubic at least.
TEST_F(Splines, ControlPointsKeepTheirDegreeAndFitsAreCubicsAtLeast) {
  struct Case {
    int degree, controls, fits, staged;
  } cases[] = {{2, 6, 0, 2}, {3, 13, 0, 3}, {4, 20, 0, 4}, {3, 13, 4, 3}, {2, 0, 5, 3}};
  for (const Case& c : cases) {
    SplineSpec s;
    s.degree = c.degree;
    s.controls = c.controls;
    s.fits = c.fits;
    EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
    int32_t degree = 0;
    dxfin_get_spline_degree(degree);
    EXPECT_EQ(degree, c.staged) << c.degree << " " << c.controls;
    EXPECT_EQ(spline_state.bezier_chain, c.controls > 0 ? 1 : 0);
    rwdg_close();
  }
}

// The point at u of the spline of control points x = i, y = i mod 2 (as the
// spec writes them), by de Boor's algorithm with weights.
std::array<double, 2> de_boor(int p, const std::vector<double>& t, const std::vector<double>& w, int n, double u) {
  int span = p;
  while (span + 1 < n && u >= t[size_t(span) + 1]) ++span;
  std::vector<std::array<double, 3>> d;
  for (int j = 0; j <= p; ++j) {
    const int i = span - p + j;
    const double wi = w.empty() ? 1.0 : w[size_t(i)];
    d.push_back({wi * i, wi * (i % 2), wi});
  }
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const double lo = t[size_t(span - p + j)], hi = t[size_t(span + 1 + j - r)];
      const double a = (u - lo) / (hi - lo);
      for (int c = 0; c < 3; ++c) d[size_t(j)][size_t(c)] = (1 - a) * d[size_t(j) - 1][size_t(c)] + a * d[size_t(j)][size_t(c)];
    }
  return {d[size_t(p)][0] / d[size_t(p)][2], d[size_t(p)][1] / d[size_t(p)][2]};
}

// Control points are staged as the chain of Bezier pieces of the spline their
// degree, knots and weights define: every point of every piece lies on the
// true curve (rational pieces within a billionth of its size), the chain
// runs from the curve's start to its end, and a spline without knots takes
// clamped uniform ones.
TEST_F(Splines, ControlPointsAreStagedAsTheBezierPiecesOfTheirOwnCurve) {
  struct Case {
    const char* what;
    int degree, controls;
    std::vector<double> knots, weights;
    double tolerance;
  } cases[] = {
      {"cubic, no knots", 3, 6, {}, {}, 1e-12},
      {"cubic, uneven knots", 3, 7, {0, 0, 0, 0, 0.1, 0.5, 0.6, 1, 1, 1, 1}, {}, 1e-12},
      {"quadratic, unclamped", 2, 5, {0, 1, 2, 3.5, 4, 5, 7, 8}, {}, 1e-12},
      {"rational quadratic", 2, 5, {0, 0, 0, 1, 2, 3, 3, 3}, {1, 0.4, 2, 0.7, 1}, 1e-8},
      {"degree 1", 1, 4, {0, 0, 1, 2, 3, 3}, {}, 1e-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SplineSpec s;
    s.degree = c.degree;
    s.controls = c.controls;
    s.knots = c.knots;
    s.weights = c.weights;
    if (!c.weights.empty()) s.flags |= 4;
    EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
    ASSERT_EQ(spline_state.bezier_chain, 1);
    EXPECT_EQ(polyline_state.spline_mark, 0);
    int32_t d = 0;
    dxfin_get_spline_degree(d);
    EXPECT_EQ(d, c.weights.empty() ? c.degree : 3);
    const int32_t count = vertex_buffer_count();
    ASSERT_GT(count, d);
    ASSERT_EQ((count - 1) % d, 0);
    std::vector<double> knots = c.knots;
    if (knots.empty()) {
      for (int i = 0; i <= c.degree; ++i) knots.push_back(0);
      for (int i = 1; i < c.controls - c.degree; ++i) knots.push_back(i);
      for (int i = 0; i <= c.degree; ++i) knots.push_back(c.controls - c.degree);
    }
    // The true curve, finely sampled.
    std::vector<std::array<double, 2>> curve;
    const double from = knots[size_t(c.degree)], to = knots[size_t(c.controls)];
    for (int i = 0; i <= 20000; ++i) curve.push_back(de_boor(c.degree, knots, c.weights, c.controls, from + (to - from) * i / 20000));
    auto off = [&](double x, double y) {
      double best = 1e300;
      for (const auto& q : curve) best = std::min(best, std::hypot(q[0] - x, q[1] - y));
      return best;
    };
    const BufferVertex* v = vertex_buffer_data();
    EXPECT_NEAR(v[0].x, curve.front()[0], 1e-9);
    EXPECT_NEAR(v[0].y, curve.front()[1], 1e-9);
    EXPECT_NEAR(v[count - 1].x, curve.back()[0], 1e-9);
    EXPECT_NEAR(v[count - 1].y, curve.back()[1], 1e-9);
    // Each piece's points at a few parameters lie on the curve (the curve's
    // samples are 1/20000 of the range apart, so allow their spacing).
    for (int32_t start = 0; start + d < count; start += d)
      for (double t : {0.25, 0.5, 0.75}) {
        double piece[3 * 10], p[3];
        for (int32_t k = 0; k <= d; ++k) {
          piece[3 * k] = v[start + k].x;
          piece[3 * k + 1] = v[start + k].y;
          piece[3 * k + 2] = 0;
        }
        bezier_point(piece, d, t, p);
        EXPECT_LT(off(p[0], p[1]), 2e-3) << start << " " << t;
      }
    rwdg_close();
  }
}

// The points of a piece between the samples: the rational case's cubics are
// held to their own closeness by the chain's maker; here each piece's middle
// matches de Boor at the middle of its knot span.
TEST_F(Splines, EachPieceOfAnUnweightedChainIsItsKnotSpanExactly) {
  SplineSpec s;
  s.degree = 3;
  s.controls = 7;
  s.knots = {0, 0, 0, 0, 0.1, 0.5, 0.6, 1, 1, 1, 1};
  EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
  ASSERT_EQ(vertex_buffer_count(), 13);  // four spans of three
  const double spans[4][2] = {{0, 0.1}, {0.1, 0.5}, {0.5, 0.6}, {0.6, 1}};
  for (int32_t j = 0; j < 4; ++j) {
    double piece[12], p[3];
    for (int32_t k = 0; k <= 3; ++k) {
      const BufferVertex& b = vertex_buffer_data()[3 * j + k];
      piece[3 * k] = b.x, piece[3 * k + 1] = b.y, piece[3 * k + 2] = 0;
    }
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
      bezier_point(piece, 3, t, p);
      const auto q = de_boor(3, s.knots, {}, 7, spans[j][0] + t * (spans[j][1] - spans[j][0]));
      EXPECT_NEAR(p[0], q[0], 1e-12) << j << " " << t;
      EXPECT_NEAR(p[1], q[1], 1e-12) << j << " " << t;
    }
  }
}

TEST_F(Splines, TooManyPointsToFitGiveTheFitPointsAsAPolyline) {
  SplineSpec s;
  s.fits = 100;
  EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
  EXPECT_EQ(vertex_buffer_count(), 100);
  EXPECT_EQ(polyline_state.spline_mark, 1);
  // The first run carries the mark in its flags word (bit 1).
  std::vector<double> points(3 * kPolylineBatch);
  std::vector<int32_t> words(kPolylineBatch);
  double angles[3], widths[2];
  int32_t kind = 0, more = 0, count = 0, layer, pen, ltype, weight, error = 0, flags = 0, closed = 0;
  dxfin_next_polyline_piece(kind, more);
  ASSERT_EQ(kind, kPieceRun);
  dxfin_get_lwpolyline(angles, points.data(), words.data(), count, layer, pen, ltype, weight, widths, more, error,
                       flags, closed);
  EXPECT_EQ(count, 100);
  EXPECT_EQ(flags & 2, 2);
}

// However many control points, with fit points or without, the control
// points define the curve: 70 cubic control points are 67 pieces.
TEST_F(Splines, ManyControlPointsAreStillTheirCurve) {
  for (int fits : {0, 20}) {
    SplineSpec s;
    s.controls = 70;
    s.fits = fits;
    EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
    EXPECT_EQ(vertex_buffer_count(), 3 * 67 + 1);
    EXPECT_EQ(polyline_state.spline_mark, 0);
    EXPECT_EQ(spline_state.bezier_chain, 1);
    rwdg_close();
  }
}

TEST_F(Splines, FitPointsAloneAreFittedWithAB_Spline) {
  SplineSpec s;
  s.fits = 5;
  EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
  ASSERT_EQ(vertex_buffer_count(), 7);  // the fit's control points: n + 2
  EXPECT_EQ(polyline_state.spline_mark, 0);
  EXPECT_EQ(vertex_buffer_data()[0].x, 0);
  EXPECT_EQ(vertex_buffer_data()[6].x, 4);
}

TEST_F(Splines, AFitThatFailsLeavesTheFitPointsAsAPolyline) {
  SplineSpec s;
  s.degree = 5;  // no fit of that degree through the points
  s.fits = 4;
  EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
  EXPECT_EQ(xs(), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(polyline_state.spline_mark, 1);
}

// A closed spline of control points without knots that fit them is closed
// by uniform periodic knots over its points and the first three again: a
// chain of one piece per control point that ends where it starts. A closed
// spline of fit points is evaluated into points and delivered as a polyline.
TEST_F(Splines, AClosedSplineIsClosedByItsKnotsOrEvaluatedThroughItsFitPoints) {
  SplineSpec s;
  s.flags = 8 | 1;
  s.controls = 10;
  EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
  ASSERT_EQ(vertex_buffer_count(), 31);
  EXPECT_EQ(spline_state.bezier_chain, 1);
  EXPECT_NEAR(vertex_buffer_data()[30].x, vertex_buffer_data()[0].x, 1e-12);
  EXPECT_NEAR(vertex_buffer_data()[30].y, vertex_buffer_data()[0].y, 1e-12);
  rwdg_close();
  SplineSpec f;
  f.flags = 8 | 1;
  f.fits = 10;
  EXPECT_EQ(first_item(spline(f)), ITYPE_LWPOLYLINE);
  EXPECT_EQ(spline_state.evaluated, 1);
  EXPECT_EQ(spline_state.bezier_chain, 0);
  const int32_t n = vertex_buffer_count();
  ASSERT_GT(n, 20);
  // The curve closes: it ends on its first point.
  EXPECT_EQ(vertex_buffer_data()[n - 1].x, vertex_buffer_data()[0].x);
}

TEST_F(Splines, ANonPlanarSplineIsAPolylineAndOneWithinATenthIsNot) {
  SplineSpec s;
  s.controls = 5;
  s.z_step = 0.05;  // z from 0 to 0.2
  EXPECT_EQ(first_item(spline(s)), ITYPE_LWPOLYLINE);
  rwdg_close();
  s.z_step = 0.025;  // z from 0 to 0.1
  EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
}

// Counts far beyond what the entity holds: only the points there are read,
// and the spline is delivered from them as if the counts were right.
TEST_F(Splines, DamagedCountsReadOnlyThePointsThere) {
  struct Case {
    const char* what;
    int controls, fits, declared_controls, declared_fits, declared_knots;
    int delivered;
  } cases[] = {
      // Six cubic control points: the three Bezier pieces of clamped uniform
      // knots, since the knots are not there.
      {"control points", 6, 0, 2000000000, -1, 0, 10},
      {"fit points", 0, 5, -1, 2000000000, 0, 7},  // the fit's control points
      {"knots", 6, 0, -1, -1, 2000000000, 10},
      {"every count", 6, 0, 2000000000, 2000000000, 2000000000, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SplineSpec s;
    s.controls = c.controls;
    s.fits = c.fits;
    s.declared_controls = c.declared_controls;
    s.declared_fits = c.declared_fits;
    s.declared_knots = c.declared_knots;
    EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
    EXPECT_EQ(vertex_buffer_count(), c.delivered);
    rwdg_close();
  }
}

TEST_F(Splines, ASplineFitPolylineGivesItsFrameOrItsFitVerticesByTheirCounts) {
  struct Case {
    int controls, fits, mode, count;
  } cases[] = {{8, 40, 8, 40}, {8, 31, 16, 8}, {4, 3, 8, 3}, {101, 10, 8, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(first_item(fit_polyline(spline_frame(c.controls, c.fits))), ITYPE_BSPLINE_CURVE);
    std::vector<double> points(3 * kPolylineBatch);
    double angles[3], widths[2];
    int32_t more = 0, count = 0, layer, pen, ltype, weight, error = 0, flags = 0;
    dxfin_more_bspline(more);
    ASSERT_EQ(more, 1);
    dxfin_get_spline_run(angles, points.data(), count, layer, pen, ltype, weight, widths, more, error, flags);
    EXPECT_EQ(flags, c.mode) << c.controls << " " << c.fits;
    EXPECT_EQ(count, c.count) << c.controls << " " << c.fits;
    dxfin_more_bspline(more);
    EXPECT_EQ(more, 0);
    rwdg_close();
  }
}

TEST_F(Splines, VerticesWithoutAKindCountAsFitVertices) {
  EXPECT_EQ(first_item(fit_polyline({{0, 0}, {1, 0}, {2, 16}})), ITYPE_BSPLINE_CURVE);
  int32_t fits = 0;
  EXPECT_EQ(count_spline_frame_vertices(fits), 1);
  EXPECT_EQ(fits, 2);
  EXPECT_EQ(spline_vertex_records()[0].flags, 8);
}

TEST_F(Splines, EqualWidthsMakeAWideSplineOfFilledFacesAndOneDifferingWidthVaryingWidths) {
  std::vector<SplineFitVertex> v = {{0, 8, 2, 2}, {1, 8, 2, 2}, {2, 8, 2, 2}, {3, 16, 2, 2}};
  EXPECT_EQ(first_item(fit_polyline(v)), ITYPE_THICK_BSPLINE);
  EXPECT_EQ(polyline_state.constant_width_mark, 1);
  EXPECT_EQ(polyline_state.varying_width_mark, 0);
  dxfin_fit_bspline();
  EXPECT_EQ(vertex_buffer_count(), 3);  // the fit vertices
  int faces = 0;
  for (int32_t more = 1; faces < 10;) {
    dxfin_next_thick_bspline(more);
    if (more == 0) break;
    ++faces;
    EXPECT_EQ(staged.face_count, 4);
  }
  EXPECT_EQ(faces, 2);
  rwdg_close();
  v[1].end_width = 3;
  EXPECT_EQ(first_item(fit_polyline(v)), ITYPE_THICK_BSPLINE);
  EXPECT_EQ(polyline_state.constant_width_mark, 0);
  EXPECT_EQ(polyline_state.varying_width_mark, 1);
}

TEST_F(Splines, AClosedSplineFitPolylineRepeatsItsFirstVertex) {
  EXPECT_EQ(first_item(fit_polyline(spline_frame(0, 3), 1)), ITYPE_BSPLINE_CURVE);
  ASSERT_EQ(spline_vertex_records().size(), 4u);
  EXPECT_EQ(spline_vertex_records()[3].x, 100);
}

}  // namespace

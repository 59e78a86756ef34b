// SPLINE entities and spline-fit POLYLINEs through the entity walk: the
// staged degree, the points chosen (control points, a fit through the fit
// points, the fit points themselves), closed splines evaluated into points,
// non-planar splines as polylines, the runs of spline-fit polylines by their
// frame, wide spline-fit polylines as faces, and damaged counts.
#include "dwgread/splines.h"

#include <gtest/gtest.h>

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

TEST_F(Splines, TheDegreeIsAtLeastThreeAndRisesByTwoForManyControlPoints) {
  struct Case {
    int degree, controls, fits, staged;
  } cases[] = {{2, 6, 0, 3}, {3, 13, 0, 5}, {3, 12, 0, 3}, {3, 13, 4, 3}, {4, 20, 0, 6}};
  for (const Case& c : cases) {
    SplineSpec s;
    s.degree = c.degree;
    s.controls = c.controls;
    s.fits = c.fits;
    EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
    int32_t degree = 0;
    dxfin_get_spline_degree(degree);
    EXPECT_EQ(degree, c.staged) << c.degree << " " << c.controls;
    rwdg_close();
  }
}

TEST_F(Splines, ControlPointsAreStagedAsTheyAre) {
  SplineSpec s;
  s.controls = 6;
  s.fits = 2;
  EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
  EXPECT_EQ(xs(), (std::vector<double>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(polyline_state.spline_mark, 0);
  EXPECT_EQ(polyline_state.skip_duplicates_once, 1);
}

TEST_F(Splines, TooManyPointsToFitGiveTheFitPointsAsAPolyline) {
  SplineSpec s;
  s.controls = 100;
  s.fits = 20;
  EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
  EXPECT_EQ(vertex_buffer_count(), 20);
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
  EXPECT_EQ(count, 20);
  EXPECT_EQ(flags & 2, 2);
}

TEST_F(Splines, ManyControlPointsWithoutFitPointsAreStillDelivered) {
  SplineSpec s;
  s.controls = 70;
  EXPECT_EQ(first_item(spline(s)), ITYPE_SPLINE);
  EXPECT_EQ(vertex_buffer_count(), 70);
  EXPECT_EQ(polyline_state.spline_mark, 0);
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

TEST_F(Splines, AClosedSplineIsEvaluatedIntoPointsAndDeliveredAsAPolyline) {
  SplineSpec s;
  s.flags = 8 | 1;
  s.controls = 10;
  EXPECT_EQ(first_item(spline(s)), ITYPE_LWPOLYLINE);
  EXPECT_EQ(vertex_buffer_count(), 80);
  EXPECT_EQ(spline_state.evaluated, 1);
  EXPECT_EQ(std::count(reader_fakes.log.begin(), reader_fakes.log.end(), "bspline_points 11 80"), 1);
  // The curve closes: it ends on the first control point.
  EXPECT_EQ(vertex_buffer_data()[79].x, 0);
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
      {"control points", 6, 0, 2000000000, -1, 0, 6},
      {"fit points", 0, 5, -1, 2000000000, 0, 7},  // the fit's control points
      {"knots", 6, 0, -1, -1, 2000000000, 6},
      {"every count", 6, 0, 2000000000, 2000000000, 2000000000, 6},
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

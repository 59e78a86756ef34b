// Splines of whole drawings through the import: SPLINE entities by their
// degree or their fit points, the runs of spline-fit POLYLINEs, and the
// spline edges of hatch boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "dwgread/testing/spline_entities.h"
#include "import/testing/curve_records.h"
#include "import/testing/read_fixture.h"
#include "import/testing/staged_planes.h"

namespace {

std::string r2000_dxf(const std::string& entities) {
  return groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
                 {2, "ENTITIES"}}) +
         entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

int32_t curves() { return XJCONT.highest[kCurve - 1]; }

std::vector<double> range(double from, int32_t count) {
  std::vector<double> xs;
  for (int32_t i = 0; i < count; ++i) xs.push_back(from + i);
  return xs;
}

using ImportSplines = ImportReadTest;

constexpr int32_t kChain = 65536;  // the type word's second half: a chain of Bezier pieces

// Control points are stored as the chain of Bezier pieces of their curve,
// under the type of its degree: six points of degree 2 are four pieces; of
// degree 5 one piece, their own points; of degree 12 too (fewer points than
// that degree needs give the highest degree they allow).
TEST_F(ImportSplines, SplinesAreStoredAsTheBezierPiecesOfTheirDegree) {
  std::string entities;
  for (int degree : {2, 5, 12}) {
    SplineSpec s;
    s.degree = degree;
    s.controls = 6;
    entities += spline(s);
  }
  ASSERT_EQ(read_text("degrees.dxf", r2000_dxf(entities)), 0);
  ASSERT_EQ(curves(), 3);
  const int32_t types[] = {24 + kChain, 54 + kChain, 54 + kChain};
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(curve_type(n), types[n - 1]) << n;
  const std::vector<double> quadratic = vertex_xs(1);
  ASSERT_EQ(quadratic.size(), 9u);
  EXPECT_EQ(quadratic.front(), 0);
  EXPECT_EQ(quadratic.back(), 5);
  EXPECT_EQ(vertex_xs(2), range(0, 6));
  EXPECT_EQ(vertex_xs(3), range(0, 6));
}

// More control points than "MaxSplineSegs" (64): the control points still
// define the curve, with fit points or without.
TEST_F(ImportSplines, ASplineOfManyControlPointsIsStillItsCurve) {
  SplineSpec with_fits;
  with_fits.controls = 70;
  with_fits.fits = 5;
  SplineSpec without = with_fits;
  without.fits = 0;
  ASSERT_EQ(read_text("many.dxf", r2000_dxf(spline(with_fits) + spline(without))), 0);
  ASSERT_EQ(curves(), 2);
  for (int32_t n = 1; n <= 2; ++n) {
    EXPECT_EQ(curve_type(n), 34 + kChain);
    EXPECT_EQ(vertices_of(n).size(), 3u * 67u + 1u);
  }
}

// A spline-fit POLYLINE gives its frame as a B-spline when the frame is
// usable, else its fit vertices as a polyline.
TEST_F(ImportSplines, ASplineFitPolylineIsItsFrameOrItsFitVertices) {
  ASSERT_EQ(read_text("fit.dxf", r2000_dxf(fit_polyline(spline_frame(8, 31)) + fit_polyline(spline_frame(8, 40)) +
                                           fit_polyline(spline_frame(3, 4)))),
            0);
  ASSERT_EQ(curves(), 3);
  EXPECT_EQ(curve_type(1), 34);
  EXPECT_EQ(vertex_xs(1), range(0, 8));
  EXPECT_EQ(curve_type(2), 6);
  EXPECT_EQ(vertex_xs(2), range(100, 40));
  EXPECT_EQ(curve_type(3), 6) << "a frame of fewer than 5 points";
  EXPECT_EQ(vertex_xs(3), range(100, 4));
}

// A wide spline-fit POLYLINE: each wide piece of its fitted curve is a
// plane, and no curve is drawn.
TEST_F(ImportSplines, AWideSplineFitPolylineIsAPlaneForEachPiece) {
  const std::vector<SplineFitVertex> wide = {{0, 8, 2, 2}, {1, 8, 2, 2}, {2, 8, 2, 2}, {3, 16, 2, 2}};
  ASSERT_EQ(read_text("wide.dxf", r2000_dxf(fit_polyline(wide))), 0);
  EXPECT_EQ(curves(), 0);
  ASSERT_EQ(XJCONT.highest[kPlane - 1], 2) << "one plane per piece between the three fit vertices";
  std::vector<int32_t> corners[2];
  for (int32_t n = 1; n <= 2; ++n) {
    GSTPLA(n);
    EXPECT_GE(XJPLAN.rec.word(plane_word::kPen), 0) << n;
    corners[n - 1] = plane_words(n);
    EXPECT_GE(corners[n - 1].size(), 3u) << n;
  }
  // The pieces meet: the second starts on points where the first ends.
  int32_t shared = 0;
  for (int32_t p : corners[1]) shared += int32_t(std::count(corners[0].begin(), corners[0].end(), p));
  EXPECT_GE(shared, 2);
}

// A HATCH whose boundary is a cubic spline edge closed by a line: the edge
// is one spline curve of its Bezier piece (its control points, since its
// knots make it one piece), also after a wide
// polyline (whose width would otherwise fill the edge's pieces).
TEST_F(ImportSplines, AHatchSplineEdgeBecomesASplineCurve) {
  const std::string wide = groups({{0, "LWPOLYLINE"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbPolyline"},
                                   {90, "3"}, {70, "0"}, {43, "2"}, {10, "0"}, {20, "20"}, {10, "10"}, {20, "20"},
                                   {10, "20"}, {20, "25"}});
  std::string edge = groups({{72, "4"}, {94, "3"}, {73, "0"}, {74, "0"}, {95, "8"}, {96, "4"}});
  for (const char* knot : {"0", "0", "0", "0", "1", "1", "1", "1"}) edge += groups({{40, knot}});
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {3, 5}, {6, -5}, {10, 0}})
    edge += groups({{10, num(x)}, {20, num(y)}});
  edge += groups({{72, "1"}, {10, "10"}, {20, "0"}, {11, "0"}, {21, "0"}});
  const std::string hatch = groups({{0, "HATCH"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbHatch"}, {10, "0"},
                                    {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"}, {2, "SOLID"},
                                    {70, "1"}, {71, "0"}, {91, "1"}, {92, "1"}, {93, "2"}}) +
                            edge + groups({{97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}});
  ASSERT_EQ(read_text("hatch.dxf", r2000_dxf(wide + hatch)), 0);
  int32_t spline_curves = 0;
  for (int32_t n = 1; n <= curves(); ++n) {
    if (curve_type(n) != 34 + kChain) continue;
    ++spline_curves;
    EXPECT_EQ(vertex_xs(n), (std::vector<double>{0, 3, 6, 10}));
  }
  EXPECT_EQ(spline_curves, 1);
}

}  // namespace

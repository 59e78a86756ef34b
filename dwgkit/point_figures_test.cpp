// The figures of the point style: each POINT is followed in its block by
// the lines and the circle that $PDMODE and $PDSIZE give it.
#include "dwgkit/point_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dwgkit/kit.h"

namespace {

using dwgkit::Kind;

// A drawing of one POINT at (10, 20) (angle, normal z and layer given), one
// on DEFPOINTS, then a LINE; extents 100 x 40.
std::string drawing(int mode, double size, double angle = 0, int normal_z = 1, const char* layer = "PTS") {
  std::string s;
  // Writes one group as two lines, the code and then its value, which is the layout of a text DXF
  // file.
  auto g = [&s](int code, const std::string& value) { s += std::to_string(code) + "\n" + value + "\n"; };
  g(0, "SECTION"), g(2, "HEADER"), g(9, "$ACADVER"), g(1, "AC1015"), g(9, "$PDMODE"), g(70, std::to_string(mode));
  // The extents run from y 0 to y 40, so the drawing's height is 40: a size of 0 comes to 2 units
  // (5 %) and a size of -10 to 4 units (10 %).
  g(9, "$PDSIZE"), g(40, std::to_string(size)), g(9, "$EXTMIN"), g(10, "0"), g(20, "0"), g(30, "0");
  g(9, "$EXTMAX"), g(10, "100"), g(20, "40"), g(30, "0"), g(0, "ENDSEC");
  g(0, "SECTION"), g(2, "TABLES"), g(0, "TABLE"), g(2, "LAYER"), g(70, "2");
  // Both layers have colour 3 while the first point has colour 5 of its own, so a figure that took
  // the layer's colour would fail the colour check below.
  for (const char* name : {"PTS", "DEFPOINTS"}) g(0, "LAYER"), g(2, name), g(70, "0"), g(62, "3"), g(6, "CONTINUOUS");
  g(0, "ENDTAB"), g(0, "ENDSEC"), g(0, "SECTION"), g(2, "ENTITIES");
  g(0, "POINT"), g(8, layer), g(62, "5"), g(10, "10"), g(20, "20"), g(30, "0"), g(210, "0"), g(220, "0");
  g(230, std::to_string(normal_z)), g(50, std::to_string(angle));
  g(0, "POINT"), g(8, "DEFPOINTS"), g(10, "50"), g(20, "5"), g(30, "0");
  g(0, "LINE"), g(8, "0"), g(10, "0"), g(20, "0"), g(30, "0"), g(11, "1"), g(21, "1"), g(31, "0");
  g(0, "ENDSEC"), g(0, "EOF");
  return s;
}

struct Segment {
  double x1, y1, x2, y2;
};

// A line may run from either end, so both directions count as the same segment. The tolerance
// leaves room for rounding when a figure is turned or scaled.
bool same_segment(const Segment& a, const Segment& b) {
  auto near = [](double p, double q) { return std::fabs(p - q) < 1e-9; };
  return (near(a.x1, b.x1) && near(a.y1, b.y1) && near(a.x2, b.x2) && near(a.y2, b.y2)) ||
         (near(a.x1, b.x2) && near(a.y1, b.y2) && near(a.x2, b.x1) && near(a.y2, b.y1));
}

TEST(PointFigures, EachPointStyleDrawsItsFigureAtThePoint) {
  // The expected figures are in drawing coordinates around the point (10, 20). Mode 35 is 32 + 3:
  // with size 2 the cross reaches 2 along each axis, from 8 to 12 and from 18 to 22, and the
  // circle is 2 across, hence radius 1. Mode 66 is 64 + 2, and the square's sides lie 1 from the
  // point, at 9 and 11. The tick is 1 long and ends at (10, 21); turned clockwise by 90 degrees it
  // ends at (11, 20).
  struct Case {
    const char* what;
    int mode;
    double size, angle;
    int normal_z;
    std::vector<Segment> lines;
    double circle_radius;  // 0: no circle
  } cases[] = {
      {"x in a circle", 35, 2, 0, 1, {{8, 18, 12, 22}, {8, 22, 12, 18}}, 1},
      {"the same under a normal pointing down", 35, 2, 0, -1, {{8, 18, 12, 22}, {8, 22, 12, 18}}, 1},
      {"+ in a square", 66, 2, 0, 1,
       {{8, 20, 12, 20}, {10, 18, 10, 22}, {9, 19, 11, 19}, {11, 19, 11, 21}, {11, 21, 9, 21}, {9, 21, 9, 19}}, 0},
      {"a tick turned clockwise by 90 degrees", 4, 2, 90, 1, {{10, 20, 11, 20}}, 0},
      {"a circle alone", 33, 2, 0, 1, {}, 1},
      {"no size: 5 % of the drawing's height", 2, 0, 0, 1, {{8, 20, 12, 20}, {10, 18, 10, 22}}, 0},
      {"a negative size: that % of the height", 34, -10, 0, 1, {{6, 20, 14, 20}, {10, 16, 10, 24}}, 2},
      {"a dot", 0, 2, 0, 1, {}, 0},
      {"nothing", 1, 2, 0, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = drawing(c.mode, c.size, c.angle, c.normal_z);
    dwgkit::LoadResult r = dwgkit::load_memory(text.data(), text.size(), "points.dxf");
    ASSERT_TRUE(r.drawing) << r.message;
    dwgkit::Drawing& d = *r.drawing;
    const size_t expected = c.lines.size() + (c.circle_radius > 0 ? 1 : 0);
    EXPECT_EQ(dwgkit::add_point_figures(d), expected);
    const dwgkit::Block& model = *d.model_space();
    // The block's own begin and end records are left out, so that the indexes below count drawn
    // entities only.
    std::vector<const dwgkit::Record*> list;
    for (uint32_t i : model.entities)
      if (d.at(i).kind != Kind::Block && d.at(i).kind != Kind::EndBlk) list.push_back(&d.at(i));
    // The point, its figure, the point on DEFPOINTS (none), the line.
    ASSERT_EQ(list.size(), 3 + expected);
    EXPECT_EQ(list[0]->kind, Kind::Point);
    EXPECT_EQ(list[1 + expected]->kind, Kind::Point);
    EXPECT_EQ(list[2 + expected]->kind, Kind::Line);
    // Putting entities into the middle of the list moves those after them. Each record must still
    // know its own index, because sub_entities() starts from it.
    for (size_t k = 0; k < model.entities.size(); ++k) EXPECT_EQ(d.at(model.entities[k]).list_position, k);
    std::vector<Segment> lines;
    for (size_t k = 1; k <= expected; ++k) {
      const dwgkit::Record& f = *list[k];
      EXPECT_EQ(f.entity.layer, list[0]->entity.layer);
      EXPECT_EQ(f.entity.colour, 5);
      EXPECT_NE(f.handle, 0u);
      if (f.kind == Kind::Line) {
        // Lines hold drawing coordinates whatever the normal is, so the case with the normal
        // pointing down expects the same ends as the first one.
        const dwgkit::Point3 a = f.point(10), b = f.point(11);
        lines.push_back({a.x, a.y, b.x, b.y});
        EXPECT_NEAR(a.z, 0, 1e-12);
        EXPECT_NEAR(b.z, 0, 1e-12);
      } else {
        ASSERT_EQ(f.kind, Kind::Circle);
        EXPECT_NEAR(f.real(40), c.circle_radius, 1e-12);
        // The centre in the plane's own axes: x turns round under a normal
        // pointing down.
        const dwgkit::Point3 centre = f.point(10);
        EXPECT_NEAR(centre.x, 10.0 * c.normal_z, 1e-12);
        EXPECT_NEAR(centre.y, 20, 1e-12);
        EXPECT_NEAR(f.entity.rare().extrusion.z, c.normal_z, 1e-12);
      }
    }
    // With equal counts and no two wanted segments alike, finding each wanted one also proves that
    // there is no line too many.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (const Segment& want : c.lines)
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Segment& s) { return same_segment(s, want); }))
          << want.x1 << "," << want.y1 << " - " << want.x2 << "," << want.y2;
  }
}

}  // namespace

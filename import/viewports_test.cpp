// Paper-space viewports of a read: their entries in the import's viewport
// table and their frames (a rectangle, or the entity that clips them).
#include "import/viewports.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "dwgread/testing/dxf_groups.h"
#include "import/dxf_state.h"
#include "import/testing/curve_records.h"
#include "import/testing/read_fixture.h"

namespace {

struct Vp {
  double x, y, w, h;
  int32_t id = 2, status = 1, flags = 0;
  std::string handle = "", boundary = "", twist = "0";
};

// A VIEWPORT of the entities section (the paper-space entities of an R2000
// drawing are read as its layout, written away after the read).
std::string viewport(const Vp& v) {
  std::string s = groups({{0, "VIEWPORT"}});
  if (!v.handle.empty()) s += groups({{5, v.handle}});
  s += groups({{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbViewport"}, {10, num(v.x)}, {20, num(v.y)},
               {30, "0"}, {40, num(v.w)}, {41, num(v.h)}, {68, std::to_string(v.status)},
               {69, std::to_string(v.id)}, {12, "5"}, {22, "6"}, {45, "10"}, {51, v.twist}, {90, std::to_string(v.flags)}});
  if (!v.boundary.empty()) s += groups({{340, v.boundary}});
  return s;
}

int32_t count_of(int32_t kind) { return XJCONT.highest[kind - 1]; }

class Viewports : public ImportReadTest {
 protected:
  int32_t read(const std::string& entities) {
    return read_text("viewports.dxf", dxf_drawing("", "", "", entities));
  }
};

// A viewport of centre (10, 20), 4 x 2 becomes a table entry with its values
// and a closed frame curve around it; the entry records the curve's id.
TEST_F(Viewports, AViewportGetsARectangularFrameCurve) {
  ASSERT_EQ(read(viewport({10, 20, 4, 2})), 0);
  ASSERT_EQ(DXF.viewport_count, 1);
  const ImportViewport& v = DXF.viewports_read[0];
  EXPECT_EQ(v.number, 2);
  EXPECT_EQ(v.layout, 0) << "read in the entities section";
  EXPECT_DOUBLE_EQ(v.view_centre[0], 5);
  EXPECT_DOUBLE_EQ(v.view_height, 10);
  ASSERT_EQ(count_of(kCurve), 1);
  EXPECT_EQ(v.frame, kCurveIdBase + 1);
  EXPECT_EQ(curve_type(1), 6);
  std::vector<std::vector<double>> corners;
  for (int32_t p : vertices_of(1)) corners.push_back(xyz_of(p));
  EXPECT_EQ(corners, (std::vector<std::vector<double>>{{8, 19, 0}, {8, 21, 0}, {12, 21, 0}, {12, 19, 0}, {8, 19, 0}}));
}

// The file gives the view's twist in degrees; the table keeps it in radians,
// so a quarter turn turns the model by 90 degrees in its viewport.
TEST_F(Viewports, TheTwistIsKeptInRadians) {
  Vp v{10, 20, 4, 2};
  v.twist = "90";
  ASSERT_EQ(read(viewport(v)), 0);
  ASSERT_EQ(DXF.viewport_count, 1);
  EXPECT_NEAR(DXF.viewports_read[0].twist, std::numbers::pi / 2, 1e-12);
}

// The sheet's own viewport, and a viewport that is off in the entities
// section, are kept in the table but get no frame.
TEST_F(Viewports, TheSheetViewportAndAnOffViewportGetNoFrame) {
  struct Case {
    int32_t id, status;
    const char* what;
  } cases[] = {{1, 1, "sheet"}, {2, 0, "off"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(read(viewport({10, 20, 4, 2, c.id, c.status})), 0);
    ASSERT_EQ(DXF.viewport_count, 1);
    EXPECT_EQ(DXF.viewports_read[0].number, c.id);
    EXPECT_EQ(DXF.viewports_read[0].frame, 0);
    EXPECT_EQ(count_of(kCurve), 0);
  }
}

// The table holds 256 viewports: the 257th gets no entry (without a
// message) but keeps its frame, a rectangle or the entity that clips it.
TEST_F(Viewports, TheTableTakes256ViewportsAndTheRestKeepTheirFrames) {
  const std::string circle = groups({{0, "CIRCLE"}, {5, "B1"}, {100, "AcDbEntity"}, {8, "0"},
                                     {100, "AcDbCircle"}, {10, "3000"}, {20, "0"}, {30, "0"}, {40, "3"}});
  struct Case {
    const char* what;
    bool clipped;
    int32_t curves, circles;
  } cases[] = {{"rectangular frame", false, 257, 0}, {"clipped by a circle", true, 256, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string entities;
    for (int i = 0; i < 256; ++i) entities += viewport({double(10 * i), 0, 4, 2, 2 + i});
    if (c.clipped)
      entities += viewport({3000, 0, 4, 2, 258, 1, 1 << 16, "A1", "B1"}) + circle;
    else
      entities += viewport({2560, 0, 4, 2, 258});
    ASSERT_EQ(read(entities), 0);
    EXPECT_EQ(DXF.viewport_count, 256);
    EXPECT_EQ(DXF.viewports_read[255].number, 257);
    EXPECT_EQ(count_of(kCurve), c.curves);
    EXPECT_EQ(count_of(kCircle), c.circles);
    EXPECT_TRUE(read_boxes().empty());
  }
}

// A viewport clipped by another entity records that entity's id: a circle's
// (60,000,000 + n) or a polyline curve's (40,000,000 + n), built first; the
// entities that follow the viewport are still read.
TEST_F(Viewports, AClippedViewportRecordsTheIdOfItsBoundary) {
  const std::string circle = groups({{0, "CIRCLE"}, {5, "B1"}, {100, "AcDbEntity"}, {8, "0"},
                                     {100, "AcDbCircle"}, {10, "10"}, {20, "20"}, {30, "0"}, {40, "3"}});
  const std::string polyline = groups({{0, "LWPOLYLINE"}, {5, "B1"}, {100, "AcDbEntity"}, {8, "0"},
                                       {100, "AcDbPolyline"}, {90, "3"}, {70, "1"}, {10, "0"}, {20, "0"},
                                       {10, "5"}, {20, "0"}, {10, "5"}, {20, "5"}});
  const std::string line = groups({{0, "LINE"}, {5, "B2"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"},
                                   {21, "1"}, {31, "0"}});
  struct Case {
    const std::string& boundary;
    int32_t frame, circles, curves;
  } cases[] = {{circle, kCircleIdBase + 1, 1, 0}, {polyline, kCurveIdBase + 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    ASSERT_EQ(read(viewport({10, 20, 4, 2, 2, 1, 1 << 16, "A1", "B1"}) + line + c.boundary), 0);
    ASSERT_EQ(DXF.viewport_count, 1);
    EXPECT_EQ(DXF.viewports_read[0].frame, c.frame);
    EXPECT_EQ(count_of(kLine), 1);
    EXPECT_GE(count_of(kCircle), c.circles);
    EXPECT_GE(count_of(kCurve), c.curves);
  }
}

}  // namespace

// Paper space after a read: where the model goes in each viewport, and which
// viewport sub-drawing shows a viewport that freezes layers.
#include "import/paper_space.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "geometry/point_transforms.h"
#include "import/blocks.h"
#include "import/dxf_state.h"

namespace {

class PaperSpace : public testing::Test {
 protected:
  void SetUp() override {
    DXF = DxfBlock{};
    DXFDEFS = DxfDefsBlock{};
  }
  // Entry v (from 1): paper centre (10, 20), 4 x 2, model view centre (5, 6)
  // of height 10, looking straight down.
  ImportViewport& entry(int32_t v) {
    DXF.viewport_count = std::max(DXF.viewport_count, v);
    ImportViewport& e = DXF.viewports_read[v - 1];
    e = ImportViewport{};
    e.centre[0] = 10, e.centre[1] = 20, e.width = 4, e.height = 2;
    e.view_centre[0] = 5, e.view_centre[1] = 6, e.view_height = 10;
    e.direction[2] = 1;
    e.number = v + 1;
    e.status = 10;
    return e;
  }
  struct Insert {
    double point[3] = {}, scales[3] = {}, angles[3] = {};
    int32_t skip = -1;
  };
  Insert insert(int32_t v) {
    Insert r;
    CALC_INSERT_PARAMS(v, r.point, r.scales, r.angles, r.skip);
    return r;
  }
  struct Ref {
    std::string file, name;
  };
  Ref refnam(int32_t v) {
    FixedText<16> file;
    FixedText<8> name;
    GET_VPORT_REFNAM(file, name, v);
    return {file.str(), std::string(name.view())};
  }
};

// Scale 1 / (view height / paper height); the model's view centre lands on
// the viewport's centre; a ratio outside [1e-6, 1e20] (or none: a flat
// viewport) inserts nothing.
TEST_F(PaperSpace, TheModelIsScaledAndPlacedOnTheViewportCentre) {
  struct Case {
    double view_height, paper_height;
    int32_t skip;
  } cases[] = {{10, 2, 0}, {2e-6, 2, 0}, {2e20, 2, 0}, {1e-6, 2, 1}, {1e21, 2, 1}, {10, 0, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view_height << " / " << c.paper_height);
    ImportViewport& e = entry(1);
    e.view_height = c.view_height;
    e.height = c.paper_height;
    const Insert r = insert(1);
    EXPECT_EQ(r.skip, c.skip);
    if (c.skip != 0) continue;
    const double s = c.paper_height / c.view_height;
    for (double scale : r.scales) EXPECT_DOUBLE_EQ(scale, s);
    EXPECT_NEAR(r.point[0], 10 - 5 * s, 1e-9 * std::max(1.0, 5 * s));
    EXPECT_NEAR(r.point[1], 20 - 6 * s, 1e-9 * std::max(1.0, 6 * s));
  }
}

// Straight down: no rotation but the twist (degrees, on the first angle); the
// view target moves the model so that it lies on the viewport's centre.
TEST_F(PaperSpace, APlanViewpointTurnsByTheTwistAndShiftsByTheTarget) {
  ImportViewport& e = entry(1);
  e.view_height = 2;  // scale 1
  e.view_centre[0] = e.view_centre[1] = 0;
  e.target[0] = 100, e.target[1] = 50;
  Insert r = insert(1);
  EXPECT_NEAR(r.point[0], 10 - 100, 1e-9);
  EXPECT_NEAR(r.point[1], 20 - 50, 1e-9);
  for (double a : r.angles) EXPECT_NEAR(a, 0, 1e-9);
  e.twist = std::numbers::pi / 2;
  e.target[0] = e.target[1] = 0;
  r = insert(1);
  EXPECT_NEAR(r.angles[0], 90, 1e-9);
  EXPECT_NEAR(r.angles[1], 0, 1e-9);
  EXPECT_NEAR(r.angles[2], 0, 1e-9);
}

// An elevation (looking along y) keeps the model's z axis up on the paper:
// the rotation takes the model's z axis into the paper's y axis.
TEST_F(PaperSpace, AnElevationKeepsTheModelsZAxisUp) {
  ImportViewport& e = entry(1);
  e.direction[1] = -1, e.direction[2] = 0;
  const Insert r = insert(1);
  ASSERT_EQ(r.skip, 0);
  double ox = 0, oy = 0, oz = 0, a = r.angles[0], b = r.angles[1], c = r.angles[2];
  int32_t code = 0;
  SETLAX(ox, oy, oz, a, b, c, code);
  double p[3] = {0, 0, 1};
  LOCGLO(p[0], p[1], p[2]);
  int32_t restore = 2;
  VTRALL(restore);
  code = -99;
  SETLAX(ox, oy, oz, a, b, c, code);
  EXPECT_NEAR(p[0], 0, 1e-9);
  EXPECT_NEAR(p[1], 1, 1e-9);
  EXPECT_NEAR(p[2], 0, 1e-9);
}

// Viewports of one layout freezing the same set share a sub-drawing; another
// set, or the same set in another layout, takes the session's next number;
// number 241 is the first of VPORTS2.DTA.
TEST_F(PaperSpace, ViewportsFreezingTheSameSetShareASubdrawing) {
  entry(1).frozen_set = 3;
  entry(2).frozen_set = 3;
  entry(3).frozen_set = 4;
  ImportViewport& other = entry(4);
  other.frozen_set = 3;
  other.layout = 2;
  EXPECT_EQ(refnam(1).name, "1       ");
  EXPECT_EQ(refnam(1).file, "VPORTS1.DTA");
  EXPECT_EQ(refnam(2).name, "1       ");
  EXPECT_EQ(refnam(3).name, "2       ");
  EXPECT_EQ(refnam(4).name, "3       ");
  EXPECT_EQ(refnam(2).name, "1       ") << "asked again";
  DXFDEFS.viewport_subdrawings = 240;
  entry(5).frozen_set = 9;
  EXPECT_EQ(refnam(5).name, "241     ");
  EXPECT_EQ(refnam(5).file, "VPORTS2.DTA");
}

}  // namespace

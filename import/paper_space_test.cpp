// Paper space after a read: where the model goes in each viewport, and which
// viewport sub-drawing shows a viewport that freezes layers.
#include "import/paper_space.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "geometry/point_transforms.h"
#include "import/fakes/upcall_fakes.h"
#include "import/testing/read_fixture.h"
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

// The model as a reference in a viewport: named by the slot's model
// sub-drawing (or the viewport's own sub-drawing when it freezes layers), on
// the layer given, scaled and placed, clipped by the viewport's rectangle
// (clip word 60,000,000) or by its frame entity.
class ModelInViewport : public ImportReadTest {
 protected:
  struct Symbol {
    std::string name;
    double point[3], scale, box[4];
    int32_t clip, layer;
  };
  Symbol symbol(int32_t n) {
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    Symbol s{};
    for (int32_t i = 0; i < 3; ++i) s.point[i] = r.dbl(symbol_word::kInsertion + 2 * i);
    s.scale = r.dbl(symbol_word::kSize1);
    for (int32_t k = 0; k < 4; ++k) s.box[k] = r.dbl(symbol_word::kClipBox + 2 * k);
    s.clip = r.word(symbol_word::kPoint2);
    EXPECT_EQ(r.word(symbol_word::kClipCurve), s.clip) << "both clip words name the boundary";
    int32_t length = 0, offset = 0, page = r.word(symbol_word::kTextPage), ref = r.word(symbol_word::kTextRef);
    UPLPST(ref, length, offset);
    GETTEX(length, page, offset);
    s.name = std::string(XJTMPC.stx.view().substr(0, size_t(length)));
    return s;
  }
};

TEST_F(ModelInViewport, TheModelIsAClippedReferenceToItsSubdrawing) {
  const std::string work = tmp_.file("work") + "/";
  struct Case {
    int32_t frozen_count, frame;
    std::string name;
    int32_t clip;
  } cases[] = {{-1, 0, work + "VIEWHIST|3", 60000000},
               {2, 40000007, work + "VPORTS1|1", 40000007},
               {-1, 60000002, work + "VIEWHIST|3", 60000002}};
  import_upcall_fakes.current_position = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DXF = DxfBlock{};
    DXFDEFS = DxfDefsBlock{};
    DXF.viewport_count = 1;
    ImportViewport& e = DXF.viewports_read[0];
    e.centre[0] = 10, e.centre[1] = 20, e.width = 4, e.height = 2;
    e.view_centre[0] = 5, e.view_centre[1] = 6, e.view_height = 10;
    e.direction[2] = 1;
    e.frozen_count = c.frozen_count;
    e.frozen_set = 1;
    e.frame = c.frame;
    int32_t v = 1;
    const int32_t n = INSERT_MODEL_IN_VIEWPORT(v, 1);
    ASSERT_GT(n, 0);
    const Symbol s = symbol(n);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(s.clip, c.clip);
    EXPECT_DOUBLE_EQ(s.scale, 0.2);
    EXPECT_NEAR(s.point[0], 9, 1e-9);
    EXPECT_NEAR(s.point[1], 18.8, 1e-9);
    const double box[4] = {12, 8, 21, 19};
    for (int32_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(s.box[k], box[k]) << k;
  }
  // An unusable ratio makes no symbol.
  DXF.viewports_read[0].view_height = 0;
  int32_t v = 1;
  const int32_t before = XJCONT.highest[kSymbol - 1];
  EXPECT_EQ(INSERT_MODEL_IN_VIEWPORT(v, 1), 0);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], before);
}

}  // namespace

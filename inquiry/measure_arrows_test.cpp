// The arrow blocks written beside the program: their shapes read back, and
// a path drawn offscreen with its heads' tips on its end points.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/block_list.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/testing/empty_database.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "database/fakes/frame_services_fakes.h"
#include "documents/session_list.h"
#include "dwgread/fakes/reader_fakes.h"
#include "files/drawing_file_state.h"
#include "files/drawing_stream.h"
#include "files/record_layer.h"
#include "graphics/testing/locate_fixture.h"
#include "inquiry/fakes/markup_fakes.h"
#include "inquiry/measure_arrows.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/measure_tools.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

constexpr int32_t kShiftHeld = 2, kRightButton = 4;
constexpr int32_t kLineKind = 2, kCurveKind = 3, kCircleKind = 4, kSymbolKind = 5, kPlaneKind = 6;
constexpr int32_t kPenByBlock = 4023;

class ArrowBlocks : public LocateTest {
 protected:
  void SetUp() override {
    LocateTest::SetUp();
    start_empty_database();
    reset_text_store();
    XJLPTX = XjLptxBlock{};
    XJNGNM = XjNgnmBlock{};
    MEASURE_COM = MeasureComBlock{};
    measure_settings = MeasureSettings{};
    measure_settings.own = 1;
    inquiry_markup_fakes.reset();
    inquiry_markup_fakes.make_texts = true;
    set_arrow_head(0);
    const std::string folder = std::string(VT_FONT_DIR) + "/";
    XJPAWD.program_dir.assign(folder);
    XJPAWD.program_dir_len = static_cast<int32_t>(folder.size());
    INIT_MEASURE_TAGS();
    set_work_dir(tmp_.path());
    tmp_.write("dxf6.ini", "[DefaultsIn]\nUseWeights2000=0\n");
    session_list.hist_count = 1;
    INIBLK();
  }
  void TearDown() override {
    parray_free(block_list_store());
    reset_block_list_counters();
    set_work_dir("");
    session_list.hist_count = 0;
    free_text_store();
    end_empty_database();
    MEASURE_COM = MeasureComBlock{};
    measure_settings = MeasureSettings{};
    inquiry_markup_fakes.reset();
    reader_fakes.markup_text_height = 2.5;
    set_arrow_head(1);
    XJPAWD.program_dir.assign("");
    XJPAWD.program_dir_len = 0;
    LocateTest::TearDown();
  }
  TempDir tmp_;
};

// Each block read back: the filled heads are one solid plane from the tip
// at the origin to a base one unit along +x (a sixth and a twelfth of a unit
// either side; the leaders' head along -x, as drawings' arrow blocks lie),
// the oblique stroke one line a unit long through the origin; all on the
// reference's layer in the reference's pen.
TEST_F(ArrowBlocks, TheBlocksHaveTheirShapes) {
  struct Case {
    const char* file;
    std::vector<std::array<double, 2>> corners;  // plane corners, or the line's ends
    bool filled;
  };
  const double d = std::sqrt(0.125);
  const Case cases[] = {{"DIMARRP.DF3", {{0, 0}, {1, 1.0 / 6}, {1, -1.0 / 6}}, true},
                        {"DIMARR8.DF3", {{0, 0}, {1, 1.0 / 12}, {1, -1.0 / 12}}, true},
                        {"DIMOBL.DF3", {{-d, -d}, {d, d}}, false},
                        {"DIMARR7.DF3", {{0, 0}, {-1, 1.0 / 6}, {-1, -1.0 / 6}}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    free_text_store();
    end_empty_database();
    start_empty_database();
    reset_text_store();
    ASSERT_EQ(open_channel_existing(13, std::string(VT_FONT_DIR) + "/" + c.file), 0);
    XJFILE.file_open = 1;
    int32_t start = 999, status = 0, nga = 0;
    UBEGIN(start);
    double one = 1.0, six[6] = {};
    UREAD9(status, one, one, one, six, nga);
    close_channel(13, 0);
    XJFILE.file_open = 0;
    ASSERT_NE(status, kReadFailedStatus);
    EXPECT_EQ(XJCONT.highest[kSymbolKind - 1], 0);
    EXPECT_EQ(XJCONT.highest[kCircleKind - 1], 0);
    EXPECT_EQ(XJCONT.highest[kCurveKind - 1], 0);
    std::vector<int32_t> points;
    int32_t pen_word = 0, layer_word = 0;
    if (c.filled) {
      ASSERT_EQ(XJCONT.highest[kPlaneKind - 1], 1);
      EXPECT_EQ(XJCONT.highest[kLineKind - 1], 0);
      int32_t plane = 1;
      GSTPLA(plane);
      EXPECT_EQ(XJPLAN.rec.word(plane_word::kFill), 1) << "solid";
      pen_word = XJPLAN.rec.word(plane_word::kPen);
      layer_word = XJPLAN.rec.word(plane_word::kLayer);
      points = build::list_of(NSHIFT.plane_base + plane);
    } else {
      ASSERT_EQ(XJCONT.highest[kLineKind - 1], 1);
      EXPECT_EQ(XJCONT.highest[kPlaneKind - 1], 0);
      int32_t line = 1;
      NSTLIN(line);
      pen_word = XJLLAY.pen_word;
      layer_word = XJLLAY.layer_word;
      int32_t p1 = 0, p2 = 0;
      GETLNP(line, p1, p2);
      points = {p1, p2};
    }
    int32_t pen = 0, thickness = 0;
    PENTH_UPK(pen_word, pen, thickness);
    EXPECT_EQ(pen, kPenByBlock);
    EXPECT_EQ(IGETLAY(layer_word), 1) << "layer 0 of the block: the reference's own";
    ASSERT_EQ(points.size(), c.corners.size());
    for (size_t k = 0; k < points.size(); ++k) {
      double xyz[3];
      GETXYZ(points[k], xyz);
      EXPECT_NEAR(xyz[0], c.corners[k][0], 1e-12) << k;
      EXPECT_NEAR(xyz[1], c.corners[k][1], 1e-12) << k;
    }
  }
}

// A path drawn on a white view with a text height of 12 pixels: each head's
// base lies 12 pixels inside its end (wider than the path's stroke), nothing
// lies past the base or past the tip. Path heads are the filled head
// whatever the style: the slender head would not show beside the stroke.
TEST_F(ArrowBlocks, ThePathsHeadTipsSitOnItsEnds) {
  struct Case {
    int32_t style;
    int32_t x1, y1, x2, y2;
  };
  const Case cases[] = {{0, 10, 24, 54, 24}, {1, 40, 42, 40, 6}};
  constexpr int32_t h = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x1);
    int32_t view = 1;
    clear_viewport(view);
    reader_fakes.markup_text_height = h;
    frame_services_fake.dimension_pen = 1;
    set_arrow_head(c.style);
    click_at(kShiftHeld, c.x1, c.y1);
    click_at(kShiftHeld, c.x2, c.y2);
    click(kRightButton);
    click(kRightButton);
    int32_t iret = 0;
    MEASURE_POLY_DIST(iret);
    ASSERT_EQ(XJCONT.highest[kCurveKind - 1], 1);
    // Along the path from each tip: u the unit step inwards, v across.
    const int32_t ux = (c.x2 > c.x1) - (c.x2 < c.x1), uy = (c.y2 > c.y1) - (c.y2 < c.y1);
    const int32_t vx = -uy, vy = ux;
    for (const auto& [tx, ty, sx, sy] : {std::array{c.x1, c.y1, ux, uy}, std::array{c.x2, c.y2, -ux, -uy}}) {
      auto drawn = [&](int32_t along, int32_t across) {
        return at(tx + sx * along + vx * across, ty + sy * along + vy * across) != white();
      };
      const std::string where = std::to_string(tx) + "," + std::to_string(ty);
      EXPECT_TRUE(drawn(h - 1, 2) && drawn(h - 1, -2)) << "the base at " << where;
      EXPECT_FALSE(drawn(h + 3, 2) || drawn(h + 3, -2)) << "past the base at " << where;
      EXPECT_FALSE(drawn(h / 2, 3) || drawn(h / 2, -3)) << "the head narrows to its tip at " << where;
      EXPECT_FALSE(drawn(-3, 0) || drawn(-3, 1)) << "past the tip at " << where;
    }
    free_text_store();
    end_empty_database();
    start_empty_database();
    reset_text_store();
    INIT_MEASURE_TAGS();
  }
  EXPECT_EQ(overruns_, 0);
}

}  // namespace

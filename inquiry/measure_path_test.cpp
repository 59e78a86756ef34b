// Measure > Path Length with scripted clicks: the path's curve, its arrows,
// its label and the links between them; ending before the second point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/fakes/frame_services_fakes.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "documents/session_list.h"
#include "graphics/testing/locate_fixture.h"
#include "inquiry/testing/measure_fixture.h"
#include "import/fakes/upcall_fakes.h"
#include "inquiry/fakes/markup_fakes.h"
#include "inquiry/inquiry_commands.h"
#include "inquiry/measure_arrows.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/measure_tools.h"
#include "runtime/engine_paths.h"
#include "views/upcalls.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "runtime/folders.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/temp_dir.h"
#include "text/text_entities.h"

namespace {

constexpr int32_t kPlain = 1, kShift = 2, kRight = 4;

class MeasurePath : public MeasureTest {};

TEST_F(MeasurePath, APathBecomesACurveWithArrowsAndALinkedLabel) {
  measure_settings.scale = 100.0;
  frame_services_fake.dimension_pen = 5;
  clicks({{10, 10}, {12, 10}});
  click_at(kPlain, 12, 10);  // snaps to the second point again
  click(kRight);
  click(kRight);  // the next path ends at once
  int32_t iret = 0;
  MEASURE_POLY_DIST(iret);
  EXPECT_EQ(iret, 1);
  EXPECT_EQ(overruns_, 0);

  ASSERT_EQ(XJCONT.highest[kCurve - 1], 1);
  int32_t curve = 1;
  GSTCUR(curve);
  EXPECT_EQ(XJCURV.rec.word(curve_word::kType) & 0xFFFF, 6);
  // The dimension pen, line-thickness index 12, the mark-up layer.
  EXPECT_EQ(IGETLAY(XJCURV.rec.word(curve_word::kLayer)), IDX_MU_LAYER());
  EXPECT_GT(IDX_MU_LAYER(), 0);
  int32_t pen = 5, line_type = 0, thickness = 12;
  set_current_line_state(pen, line_type, thickness);
  EXPECT_EQ(XJCURV.rec.word(curve_word::kPen), IPACK_PEN_LINETH());
  EXPECT_EQ(XJCONT.highest[0], 2) << "the repeated point adds nothing";

  ASSERT_EQ(inquiry_markup_fakes.labels.size(), 1u);
  EXPECT_EQ(inquiry_markup_fakes.labels[0].text, "200.00");
  EXPECT_EQ(inquiry_markup_fakes.labels[0].kind, 2);

  // Two arrows in the path block, then the label.
  ASSERT_EQ(XJCONT.highest[kSymbol - 1], 3);
  // The first at the first point turned towards the second, the last at
  // the last point turned back; both scaled by the mark-up text height.
  for (const auto& [arrow, x, degrees] : {std::tuple{1, 10.0, 0.0}, std::tuple{2, 12.0, 180.0}}) {
    int32_t n = arrow;
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    EXPECT_EQ(r.word(symbol_word::kCode), 998) << arrow;
    EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kInsertion), x) << arrow;
    EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kInsertion + 2), 10.0) << arrow;
    EXPECT_NEAR(std::fabs(r.dbl(symbol_word::kAngles)), degrees, 1e-9) << arrow;
    EXPECT_EQ(r.dbl(symbol_word::kSize1), 2.5) << arrow;
  }
  const MeasureComBlock& m = MEASURE_COM;
  const int32_t label = 3;
  EXPECT_EQ(value(kCurve, curve, m.key_leng), curve);
  EXPECT_EQ(value(kCurve, curve, m.key_label), label);
  EXPECT_EQ(value(kSymbol, label, m.key_leng), curve);
  EXPECT_EQ(value(kSymbol, label, m.key_label), label);
}

TEST_F(MeasurePath, WithoutArrowsOrPlacementTheCurveKeepsItsOwnLink) {
  set_arrow_head(3);
  inquiry_markup_fakes.key = 4;  // the placement is ended
  clicks({{5, 5}, {5, 9}});
  click(kRight);
  click(kRight);
  int32_t iret = 0;
  MEASURE_POLY_DIST(iret);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 0) << "no arrows, no label";
  ASSERT_EQ(inquiry_markup_fakes.labels.size(), 1u);
  EXPECT_EQ(inquiry_markup_fakes.labels[0].text, "4.00");
  int32_t curve = 1;
  EXPECT_EQ(value(kCurve, curve, MEASURE_COM.key_leng), 1);
  EXPECT_EQ(value(kCurve, curve, MEASURE_COM.key_label), 0);
}

TEST_F(MeasurePath, EndingBeforeTheSecondPointMakesNoPath) {
  clicks({{20, 20}});
  click(kRight);
  int32_t iret = 0;
  MEASURE_POLY_DIST(iret);
  EXPECT_EQ(iret, 1);
  EXPECT_EQ(XJCONT.highest[kCurve - 1], 0);
  EXPECT_EQ(XJCONT.highest[0], 1) << "the first point stays";
  EXPECT_TRUE(inquiry_markup_fakes.labels.empty());
}

TEST_F(MeasurePath, TheCommandNeedsAnOpenDrawing) {
  session_list.hist_count = 0;
  int32_t option = 1;
  MEASURE(option);
  EXPECT_EQ(overruns_, 0) << "nothing was located";
}

// Options without interaction: the steps around the tool still run.
TEST_F(MeasurePath, TheCommandSwitchesTheMarkupLayerOnAndFlagsItsWork) {
  int32_t layer = 0;
  ADD_MARKUP_LAYER(layer);
  *XJLAY0.state_entry(layer) = 0;  // the mark-up layer is off
  MEASURE_COM = MeasureComBlock{};
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
  for (int32_t option : {3, 9}) {
    import_upcall_fakes.log.clear();
    set_subdrawing_stale(0);
    inquiry_markup_fakes.layer_toggles = 0;
    int32_t o = option;
    MEASURE(o);
    EXPECT_EQ(inquiry_markup_fakes.layer_toggles, option == 3 ? 1 : 0) << option;
    EXPECT_EQ(subdrawing_stale(), 1) << option;
    EXPECT_EQ(import_upcall_fakes.log, (std::vector<std::string>{"FLAG_MARKUPS_NEED_SAVE", "update_menu_states"}))
        << option;
    *XJLAY0.state_entry(layer) = 1;
  }
  EXPECT_EQ(overruns_, 0);
  // The four keys, each once, in their order.
  EXPECT_EQ(MEASURE_COM.key_leng, 1);
  EXPECT_EQ(MEASURE_COM.key_label, 2);
  EXPECT_EQ(MEASURE_COM.key_area, 3);
  EXPECT_EQ(MEASURE_COM.key_boundary, 4);
  EXPECT_EQ(XJLPTX.name_count, 4);
  EXPECT_EQ(MEASURE_COM.has_measurements, 1);
}

TEST_F(MeasurePath, ArrowBlocksByStyle) {
  struct Case {
    int32_t style, force;
    const char* block;
  };
  const Case cases[] = {{0, 0, "DIMARRP|"}, {1, 0, "DIMARR8|"}, {2, 0, "DIMOBL|"}, {1, 1, "DIMARRP|"},
                        {2, 1, "DIMARRP|"}};
  for (const Case& c : cases) {
    set_arrow_head(c.style);
    char name[256];
    arrow_block_name(c.force, name);
    const std::string expected = std::string("/opt/vistrane/") + c.block;
    EXPECT_EQ(std::string(name, expected.size()), expected);
    EXPECT_EQ(name[expected.size()], ' ');
  }
  double x1 = 1, y1 = 1, z = 0, x2 = 1.00005, y2 = 1, angle = -1;
  GET_ROT_ANGLE(x1, y1, z, x2, y2, z, angle);
  EXPECT_EQ(angle, 0.0) << "coincident ends stand upright";
  x2 = 1;
  y2 = 3;
  GET_ROT_ANGLE(x1, y1, z, x2, y2, z, angle);
  EXPECT_NEAR(angle, 1.5707963267948966, 1e-12);
}

// What the user sees while a path is clicked, noted at each wait for input:
// the point snap until the second point, the path figure over the points
// collected so far from the second point on, all off when the command ends.
// The first point, snapped to a drawing point the snap had marked, keeps its
// marker once the pointer leaves it: the snap's highlight record is cleared
// at the click, so the snap does not take that marker off (markers are drawn
// in complement mode: drawing one again removes it). The command takes it
// off when it ends.
TEST_F(MeasurePath, TheRubberBandFollowsThePath) {
  const int32_t first = test_point(10, 10);
  struct Seen {
    int32_t kind, count, highlight;
    bool marked;  // the first point's marker is on the view
  };
  std::vector<Seen> seen;
  // The marker is a box about the point: its left side 4 pixels off, away
  // from the cross-hair's arms.
  auto note = [&] { seen.push_back({XJFCIR.IFASKD, XJCURY.NPCURY, XJFCIR.IPTHIL, at(6, 8) != white()}); };
  auto act = [&](int32_t code, int32_t x, int32_t y) {
    then([&, code, x, y] {
      note();
      point_now(x, y);
      if (code != 0) {
        queue_event(code);
        queue_event(0);
      }
    });
  };
  act(0, 10, 10);       // hover: the snap marks the drawing point
  act(kPlain, 10, 10);  // the first point, snapped to it
  act(0, 40, 40);       // away from every point
  act(kShift, 30, 10);
  act(kShift, 30, 30);
  act(kRight, 30, 30);
  act(kRight, 50, 40);
  int32_t iret = 0;
  MEASURE_POLY_DIST(iret);
  EXPECT_EQ(overruns_, 0);
  const std::vector<std::pair<int32_t, int32_t>> kinds_and_counts = {{50, 0}, {50, 0}, {50, 1}, {50, 1},
                                                                      {33, 2}, {33, 3}, {50, 0}};
  ASSERT_EQ(seen.size(), kinds_and_counts.size());
  for (size_t k = 0; k < seen.size(); ++k) {
    EXPECT_EQ(seen[k].kind, kinds_and_counts[k].first) << k;
    EXPECT_EQ(seen[k].count, kinds_and_counts[k].second) << k;
  }
  EXPECT_EQ(seen[1].highlight, first) << "marked by the snap while hovered";
  EXPECT_TRUE(seen[1].marked);
  EXPECT_EQ(seen[3].highlight, 0) << "the pointer left the first point";
  EXPECT_TRUE(seen[3].marked) << "the first point stays marked";
  // The rubber line's fixed end is the first point's pixel.
  EXPECT_EQ(crosshair_state.anchor_x, to_device_x(10));
  EXPECT_EQ(crosshair_state.anchor_y, to_device_y(10));
  EXPECT_EQ(XJFCIR.IFASKD, 0);
  EXPECT_EQ(crosshair_state.kind, 0);
  EXPECT_EQ(at(6, 8), white()) << "the first point's marker goes when the command ends";
  ASSERT_EQ(XJCONT.highest[kCurve - 1], 1);
  EXPECT_EQ(build::list_of(NSHIFT.curve_base + 1).front(), first) << "the path starts at the snapped point";
}

// Between clicks a rubber line follows the pointer: from the first point
// until the second is clicked, then (the path's own rubber band drawing the
// points so far) and, for a polygon of three points or more, back from the
// pointer to the first point. Each line goes when the pointer moves on, and
// nothing of them stays when the outline is made.
TEST_F(MeasurePath, RubberLinesFollowThePointerBetweenClicks) {
  // Pixels are chosen off the pointer's own cross (its arms are XOR lines too).
  struct Look {
    int32_t x, y;  // the pointer
    std::vector<std::pair<int32_t, int32_t>> ink, clear;  // pixels on and off a line
  };
  struct Case {
    const char* name;
    int32_t close;
    std::vector<std::pair<int32_t, int32_t>> clicks;  // free points, clicked in turn before the look
    std::vector<Look> looks;
  };
  const std::vector<Case> cases = {
      {"path, after its first point",
       0,
       {{10, 10}},
       {{40, 30, {{25, 20}, {34, 26}}, {}}, {40, 20, {{25, 15}, {16, 12}}, {{34, 26}, {19, 16}}}}},
      {"polygon, after its first point", 1, {{10, 10}}, {{40, 30, {{25, 20}, {34, 26}}, {}}}},
      {"polygon, back to its first point",
       1,
       {{10, 10}, {40, 10}, {40, 40}},
       {{20, 36, {{15, 23}, {30, 38}}, {}}, {30, 20, {{20, 15}}, {{15, 23}, {30, 38}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> faults;
    for (const auto& [x, y] : c.clicks) click_at(kShift, x, y);
    for (const Look& look : c.looks) {
      then([look] { point_now(look.x, look.y); });
      then([&faults, look] {
        const std::string at_pointer = " with the pointer at " + std::to_string(look.x) + "," + std::to_string(look.y);
        for (const auto& [x, y] : look.ink)
          if (at(x, y) == white()) faults.push_back("no line at " + std::to_string(x) + "," + std::to_string(y) + at_pointer);
        for (const auto& [x, y] : look.clear)
          if (at(x, y) != white()) faults.push_back("a line left at " + std::to_string(x) + "," + std::to_string(y) + at_pointer);
      });
    }
    click(kRight);
    int32_t close = c.close, curve = 0, n = 0, iret = 0;
    ADD_MEASURE_POLY(close, curve, n, iret);
    EXPECT_EQ(overruns_, 0);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(XJCMG.ICURAC, 0) << "the locate's rubber kind ends with the command";
    EXPECT_EQ(crosshair_state.kind, 0);
    overruns_ = 0;
  }
}

}  // namespace

/*
 * Checks how an entity's pen and attribute words become the current pen, line type and thickness,
 * and what then reaches the device and a recorded block list. The first fixture packs both words,
 * passes them to LINSN2 and reads the outcome from XJCML or graphics_device. The second runs a
 * chain of pens on a prepared device, where each step starts from what the step before it left.
 * Both work on the program's global blocks, so each SetUp puts the pen map and line state back,
 * and tests that change other globals restore some of them themselves.
 */
#include "text/line_state.h"

#include <gtest/gtest.h>

#include "database/layer_table.h"
#include "database/line_widths.h"
#include "database/pen_words.h"
#include "graphics/device.h"
#include "graphics/fakes/device_fakes.h"
#include "graphics/kernel.h"
#include "graphics/testing/block_list_capture.h"
#include "graphics/testing/device_fixture.h"
#include "runtime/fakes/print_fakes.h"
#include "text/packed_words.h"

namespace {

class LineState : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the identity map in place, the pen expected in XJCML is the resolved pen number itself.
    reset_pen_map();
    // This resets the whole line state except lt_scale, which carries over from one test to the
    // next.
    reset_line_state();
    XJFCIR = XjFcirBlock{};
  }
  static int32_t pen_word(int32_t pen, int32_t thick) {
    int32_t word = 0;
    PENTH_PCK(word, pen, thick);
    return word;
  }
  static int32_t attr_word(int32_t layer, int32_t ltype) { return IPACK_LAYER_LTYP(layer, ltype); }
  static void set_state(int32_t pen, int32_t thick, int32_t layer = 1, int32_t ltype = 0) {
    // LINSN2 takes both words by non-const reference, so they need named variables.
    int32_t p = pen_word(pen, thick), a = attr_word(layer, ltype);
    LINSN2(p, a);
  }
};

TEST_F(LineState, PensResolveByLayerByBlockAndAboveTheLastPen) {
  // Without a stored layer the table answers with the working layer's values.
  XJLAY0.layer_count = 0;
  XJLAY0.area.pen() = 5;
  XJLAY0.thickness = 2;
  // Pen 4022 and thickness 30 both mean by layer, so neither number itself may show up in XJCML;
  // the line type 3 comes straight from the attribute word.
  set_state(4022, 30, 9, 3);
  EXPECT_EQ(XJCML.pen, 5);
  EXPECT_EQ(XJCML.thick, 2);
  EXPECT_EQ(XJCML.ltype, 3);
  XJCML.block_pen = 3;
  XJCML.block_thick = 4;
  set_state(4023, 31);
  EXPECT_EQ(XJCML.pen, 3);
  EXPECT_EQ(XJCML.thick, 4);
  // Pen 4000 is above 3996 and is neither by layer nor by block, so IHARD_PEN turns it into 7.
  set_state(4000, 0);
  EXPECT_EQ(XJCML.pen, 7);
  set_state(12, 1);
  EXPECT_EQ(XJCML.pen, 12);
}

TEST_F(LineState, ConstructionLinesAreDottedAndSkippedWhenPrintingWithoutThem) {
  set_state(1, 24);
  EXPECT_EQ(XJCML.thick, 24);
  EXPECT_EQ(graphics_device.line_style, 2);
  EXPECT_EQ(graphics_device.pen_width, 1);
  int32_t on = 1;
  // LINREF takes the flag over only while a print runs that leaves construction lines out; in the
  // other cases it stores 0, even when 1 is passed.
  LINREF(on);
  EXPECT_EQ(XJCML.line_ref, 0);  // not printing
  g_print_running = 1;
  fake_device_world().print.draw_construction = 0;
  LINREF(on);
  EXPECT_EQ(XJCML.line_ref, 1);
  fake_device_world().print.draw_construction = 1;
  LINREF(on);
  EXPECT_EQ(XJCML.line_ref, 0);
  // SetUp does not reset the print switch, so the test turns it off again itself.
  g_print_running = 0;
}

TEST_F(LineState, ThinningAndSolidLinesKeepTheirCodes) {
  // LNTHIN leaves these four codes alone; a different one, such as the 5 below, drops to 0.
  for (int32_t code : {10, 11, 24, 0}) {
    set_state(1, code);
    LNTHIN();
    EXPECT_EQ(XJCML.thick, code);
  }
  set_state(1, 5);
  LNTHIN();
  EXPECT_EQ(XJCML.thick, 0);
  // Code 25 lets SOLIDL keep thickness 10 or 11 and turns the rest into 0; with a different code
  // the thickness becomes 10 whatever it was.
  int32_t text_boxes = 25, other = 1;
  set_state(1, 11);
  SOLIDL(text_boxes);
  EXPECT_EQ(XJCML.thick, 11);
  set_state(1, 3);
  SOLIDL(text_boxes);
  EXPECT_EQ(XJCML.thick, 0);
  SOLIDL(other);
  EXPECT_EQ(XJCML.thick, 10);
}

TEST_F(LineState, ThicknessListPositions) {
  struct Case {
    // The last two codes are not in the list and give position 0, the same answer as code 10, so a
    // 0 does not prove that the code was found.
    int32_t code, pos;
  } cases[] = {{10, 0}, {11, 1}, {0, 2}, {7, 9}, {9, 10}, {8, 11}, {12, 0}, {-1, 0}};
  for (Case c : cases) EXPECT_EQ(LINETH_TO_IDX0(c.code), c.pos) << c.code;
  int32_t ten = 10, twelve = 12;
  EXPECT_EQ(IDX0_TO_LINETH(ten), 9);
  EXPECT_EQ(IDX0_TO_LINETH(twelve), 0);
}

TEST_F(LineState, TheHighlightColourComesLast) {
  XJCML.highlight = 1;
  set_state(5, 0);
  // The pen kept in XJCML stays the entity's own; only the device colour is replaced, or the entry
  // would be 5 + 3 = 8.
  EXPECT_EQ(XJCML.pen, 5);
  EXPECT_EQ(graphics_device.palette_entry, 3);
  XJCML.highlight = 0;
}

TEST_F(LineState, TheSettersAreRecordedOnlyIntoABlockList) {
  const auto set_all = [this] {
    set_state(5, 0, 2, 3);
    int32_t ltype = 4, solid = 25, continuation = 1;
    LINSN3(ltype);
    SOLIDL(solid);
    LNTHIN();
    LINCON(continuation);
  };
  // The first run, with no list being recorded, must leave the recorder empty; the second repeats
  // the same calls while one is.
  set_all();
  EXPECT_EQ(block_list_recorder.count, 0);
  ScopedBlockListRecording list;
  set_all();
  // The setters' own records, in order (the line styles they apply are
  // recorded between them, 306).
  std::vector<std::array<double, 4>> records;
  for (const auto& r : list.records())
    if (r[0] != 306.0) records.push_back(r);
  // Five setters give five records. LNTHIN is among them although the thickness is already 0,
  // because it records before it looks for something to change. The check is an ASSERT since the
  // lines below index the records.
  ASSERT_EQ(records.size(), 5u);
  const double opcodes[5] = {313, 315, 318, 319, 338};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(records[i][0], opcodes[i]) << i;
  // LINSN2 records the two packed words as it received them, before by-layer and by-block values
  // are resolved.
  EXPECT_EQ(records[0][1], pen_word(5, 0));
  EXPECT_EQ(records[0][2], attr_word(2, 3));
  EXPECT_EQ(records[1][1], 4.0);
  EXPECT_EQ(records[2][1], 25.0);
  EXPECT_EQ(records[4][1], 1.0);
}

// An entity's pen is very often the one before it; whether LINSN2 runs the
// whole set-up or finds the view's pen already right, it must leave what the
// general set-up leaves. After each step the general set-up runs again on
// what LINSN2 left and must change nothing, and the pen drawn with is the
// step's colour (palette entry = colour + 3).
class LineStateOnView : public DeviceTest {
 protected:
  void SetUp() override {
    // The base class prepares the device first; the line state is then reset on top of it.
    DeviceTest::SetUp();
    reset_pen_map();
    reset_line_state();
    XJFCIR = XjFcirBlock{};
  }
};

TEST_F(LineStateOnView, EachPenLeavesWhatTheGeneralSetUpLeaves) {
  // The first rows of fields are what a step sets, the last row is what the device must show
  // afterwards.
  struct Step {
    const char* what;
    int32_t pen, thick, layer;
    int32_t layer_pen, layer_thick, block_pen, mapped_pen7, highlight;
    int32_t entry, style, width;
  };
  // The order matters, as the "again" steps only test a repeated pen because nothing is reset
  // between steps. The changed-layer steps repeat the entity's words but alter what they resolve
  // to: layer pen 5 gives entry 8, and layer pen 9 then gives 12.
  const Step steps[] = {
      {"pen 3", 3, 0, 1, 5, 0, 7, 7, 0, 6, 0, 1},
      {"pen 3 again", 3, 0, 1, 5, 0, 7, 7, 0, 6, 0, 1},
      {"by layer", 4022, 0, 1, 5, 0, 7, 7, 0, 8, 0, 1},
      {"by layer again", 4022, 0, 1, 5, 0, 7, 7, 0, 8, 0, 1},
      {"by layer, the layer's pen changed", 4022, 0, 1, 9, 0, 7, 7, 0, 12, 0, 1},
      {"by layer thickness", 4022, 30, 1, 9, 14, 7, 7, 0, 12, 0, 3},
      {"by layer thickness, the layer's changed", 4022, 30, 1, 9, 17, 7, 7, 0, 12, 0, 4},
      {"by block", 4023, 31, 1, 9, 17, 2, 7, 0, 5, 0, 1},
      {"by block, the block's pen changed", 4023, 31, 1, 9, 17, 6, 7, 0, 9, 0, 1},
      {"pen 7", 7, 0, 1, 9, 17, 6, 7, 0, 10, 0, 1},
      {"pen 7 mapped to 2", 7, 0, 1, 9, 17, 6, 2, 0, 5, 0, 1},
      {"construction line", 7, 24, 1, 9, 17, 6, 2, 0, 5, 2, 1},
      {"construction line again", 7, 24, 1, 9, 17, 6, 2, 0, 5, 2, 1},
      {"highlighted", 7, 0, 1, 9, 17, 6, 2, 1, 3, 0, 1},
      {"highlighted again", 7, 0, 1, 9, 17, 6, 2, 1, 3, 0, 1},
      {"no longer highlighted", 7, 0, 1, 9, 17, 6, 2, 0, 5, 0, 1},
      {"thickness beyond the table", 7, 40, 1, 9, 17, 6, 2, 0, 5, 0, 1},
  };
  // Holds both the device's values and those in XJCML, so that a set-up that skips work is caught
  // if either side is left behind.
  struct Snapshot {
    int32_t line_style, pen_width, palette_entry, remembered, brush, pen, thick, width_index;
    uint32_t drawing, pen_colour;
    bool operator==(const Snapshot&) const = default;
  };
  const auto snapshot = [] {
    const GraphicsDevice& g = graphics_device;
    return Snapshot{g.line_style, g.pen_width,  g.palette_entry, g.remembered_entry,  g.brush_colour_number,
                    XJCML.pen,    XJCML.thick,  XJCML.pen_width_index, g.drawing_colour, g.pen_colour};
  };
  // With no stored layers, by-layer values come from the working layer, which each step fills in
  // below.
  XJLAY0.layer_count = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    XJLAY0.area.pen() = s.layer_pen;
    XJLAY0.thickness = s.layer_thick;
    XJCML.block_pen = s.block_pen;
    XJCML.block_thick = 0;
    XJNPEN.pens[7] = s.mapped_pen7;
    XJCML.highlight = s.highlight;
    int32_t pen_word = 0, pen = s.pen, thick = s.thick, layer = s.layer, ltype = 0;
    int32_t attr_word = IPACK_LAYER_LTYP(layer, ltype);
    PENTH_PCK(pen_word, pen, thick);
    LINSN2(pen_word, attr_word);
    // Taken before the general set-up runs, since that would hide whatever LINSN2 had left undone.
    const Snapshot left = snapshot();
    EXPECT_EQ(left.palette_entry, s.entry);
    EXPECT_EQ(left.line_style, s.style);
    EXPECT_EQ(left.pen_width, s.width);
    SETLWD();
    STLNCL(XJCML.pen);
    // The highlight colour follows the pen colour here as in LINSN2; the other way round the pen
    // would win.
    if (XJCML.highlight != 0) {
      int32_t highlight = -2;
      STLNCL(highlight);
    }
    EXPECT_TRUE(snapshot() == left);
  }
  XJCML.highlight = 0;
  XJNPEN.pens[7] = 7;
}

}  // namespace

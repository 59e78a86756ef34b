// The pick aids: symbol, curve-vertex and surface markers drawn and taken
// away again, and the checks that the drawing holds something of a kind.
#include "inquiry/pick_aids.h"

#include <gtest/gtest.h>

#include <string>

#include "database/fakes/layer_services_fakes.h"
#include "database/fakes/markup_fakes.h"
#include "database/layer_table.h"
#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "inquiry/testing/pick_fixture.h"
#include "runtime/fakes/app_fakes_messages.h"

namespace {

// Builds small drawings, draws the markers and compares the device picture with a copy taken
// before. Where a test draws the same markers again, the picture has to return to the copy, which
// also clears it for the next case. The message tests read the calls recorded by the fake dialogs
// instead. The reading flag, mark-up layer, current page and pick-aid state are shared globals, so
// TearDown resets them before the base fixture ends.
class PickAids : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    reset_fake_dialogs();
  }
  void TearDown() override {
    int32_t off = 0;
    FLAG_READING_DXF(off);
    layer_services_fake.markup_layer = -1;
    markup_fake.current_page = 0;
    pick_aid_state = PickAidState{};
    PickTest::TearDown();
  }
  // A symbol of the code and string inserted at (x, y), with a flags/page word.
  static int32_t symbol_at(int32_t code, const char* text, double x, double y, int32_t flags = 0,
                           int32_t layer = 1) {
    int32_t n = build::symbol(code, text, layer);
    // The symbol is loaded, changed in the buffer and stored back; without PSTSTR the position and
    // flags would be lost at the next load. Y lies two words after x because a double fills two.
    GSTSTR(n);
    XJTEXT.rec.set_dbl(symbol_word::kInsertion, x);
    XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, y);
    XJTEXT.rec.word(symbol_word::kFlags) = flags;
    PSTSTR(n);
    return n;
  }
  // Whether the view pixel differs from the picture.
  static bool changed(const QImage& before, int32_t x, int32_t y) {
    return graphics_device.front.pixel(to_device_x(x), to_device_y(y)) != before.pixel(to_device_x(x), to_device_y(y));
  }
  static std::string shown_dialogs() {
    std::string all;
    for (const std::string& call : g_fake_dialogs.calls) all += call + "\n";
    // Cleared after reading, so each check sees only the messages since the one before.
    g_fake_dialogs.calls.clear();
    return all;
  }
};

TEST_F(PickAids, ASymbolIsMarkedWhenItsInsertionPointMapsIntoTheView) {
  struct Case {
    double x;
    bool marked;
  };
  // One unit is one pixel here, so 64 and 65 lie on either side of the right edge: a point exactly
  // on the edge is still marked.
  for (const Case c : {Case{64, true}, Case{65, false}, Case{30, true}, Case{-1, false}}) {
    // Each case starts from an empty drawing, so the symbol of the case before cannot add a
    // marker.
    start_empty_database();
    symbol_at(kCodeInsert, "door", c.x, 20);
    const QImage before = graphics_device.front.copy();
    int32_t kinds = 2, mode = 0, count = -1;
    DWSYRF(kinds, mode, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(graphics_device.front != before, c.marked) << c.x;
    if (c.x == 30) {
      // The point is at (30, 20), so the corners lie four pixels away, at (26, 16) and (34, 24).
      EXPECT_TRUE(changed(before, 26, 16)) << "a corner of the square";
      EXPECT_TRUE(changed(before, 34, 24));
      EXPECT_TRUE(changed(before, 31, 21)) << "a diagonal";
      EXPECT_FALSE(changed(before, 30, 28)) << "nothing beyond four pixels";
    }
    DWSYRF(kinds, mode, count);
    EXPECT_TRUE(graphics_device.front == before) << c.x << ": the second drawing takes the marker away";
  }
}

TEST_F(PickAids, WhichSymbolsAreMarkedByKindModePageAndBlockName) {
  XJLAY0.page_number_key = 3;
  // The symbols of the first part are on layer 1, so the text among them is marked without a page
  // check.
  layer_services_fake.markup_layer = 2;
  markup_fake.current_page = 1;
  struct Mark {
    int32_t code;
    const char* text;
    int32_t flags, layer, x;
  };
  // One symbol every ten units along y = 20 (x = 5 .. 55).
  const Mark marks[] = {{kCodeInsert, "QASYM6", 1, 1, 5},       {kCodeInsert, "_V_W_T12", 1, 1, 15},
                        {kCodeInsert, "door", 1, 1, 25},        {kCodeInsert, "door", 0, 1, 35},
                        {kCodeText, "note", 0, 1, 45},          {kCodeImage, "plan.png", 0, 1, 55}};
  for (const Mark& m : marks) symbol_at(m.code, m.text, m.x, 20, m.flags, m.layer);
  struct Case {
    int32_t kinds, mode;
    std::vector<int32_t> marked;  // the x of the symbols marked
  };
  // Mode 3 keeps the "QASYM6" block at 5 and mode 1 the "_V_W_T12" block at 15. The "door" at 35
  // has a zero flags word and passes in both modes, while the one at 25 has flags 1 and is marked
  // only in mode 0.
  const Case cases[] = {{2, 0, {5, 15, 25, 35}}, {2, 3, {5, 35}}, {2, 1, {15, 35}},
                        {1, 0, {45}},            {4, 0, {55}},    {15, 0, {5, 15, 25, 35, 45, 55}}};
  for (const Case& c : cases) {
    const QImage before = graphics_device.front.copy();
    int32_t kinds = c.kinds, mode = c.mode, count = 0;
    DWSYRF(kinds, mode, count);
    std::vector<int32_t> seen;
    for (const Mark& m : marks)
      if (changed(before, m.x - 4, 16)) seen.push_back(m.x);
    EXPECT_EQ(seen, c.marked) << c.kinds << " " << c.mode;
    // Drawn again to remove the markers, so the next case starts from an unmarked picture.
    DWSYRF(kinds, mode, count);
  }
  // A text on the mark-up layer (2, shown) of another page is not marked.
  start_empty_database();
  XJLAY0.state_array[1] = 1;
  XJLAY0.page_number_key = 3;
  const int32_t note = symbol_at(kCodeText, "note", 30, 20, 0, 2);
  int32_t cell = (kSymbol - 1) * kKindSpan + note, key = XJLAY0.page_number_key + 10000, page = 2, aux = 0,
          next = 120000001;
  // Puts the note on page 2 while the current page is 1, so the text is passed over until the
  // current page becomes 2.
  PUTLNG(cell, key, page, aux, next);
  const QImage before = graphics_device.front.copy();
  int32_t kinds = 1, mode = 0, count = 0;
  DWSYRF(kinds, mode, count);
  EXPECT_TRUE(graphics_device.front == before);
  markup_fake.current_page = 2;
  DWSYRF(kinds, mode, count);
  EXPECT_FALSE(graphics_device.front == before);
}

TEST_F(PickAids, ACurveGetsAtMostSixVertexMarkers) {
  struct Case {
    int32_t points;
    std::vector<bool> marked;
  };
  // Seven vertices are more than the six allowed, and the fourth is the one left out; four
  // vertices are each marked.
  const Case cases[] = {{7, {true, true, true, false, true, true, true}}, {4, {true, true, true, true}}};
  for (const Case& c : cases) {
    start_empty_database();
    std::vector<double> xy;
    // Vertices nine units apart, at x = 4, 13, 22 and so on, keep the markers from overlapping.
    for (int32_t i = 0; i < c.points; ++i) xy.push_back(4 + 9 * i), xy.push_back(24);
    int32_t n = build::curve({});
    GSTCUR(n);
    XJCURV.rec.word(curve_word::kType) = 6;
    PSTCUR(n);
    for (size_t i = 0; i < xy.size(); i += 2) {
      const int32_t p = build::point(xy[i], xy[i + 1]);
      // The link is made from both sides: the point joins the curve's list, and the curve is
      // recorded as a user of the point.
      build::append(NSHIFT.curve_base + n, p);
      build::use(p, kCurveIdBase + n);
    }
    const QImage before = graphics_device.front.copy();
    DWCUPT();
    std::vector<bool> seen;
    // The vertices are at y = 24, so this looks at the lower side of the box, four pixels away.
    for (int32_t i = 0; i < c.points; ++i) seen.push_back(changed(before, 4 + 9 * i, 28));
    EXPECT_EQ(seen, c.marked) << c.points;
    // The drawing holds a single curve, so marking it alone removes just what DWCUPT drew.
    DWCUP1(n);
    EXPECT_TRUE(graphics_device.front == before) << c.points;
  }
}

TEST_F(PickAids, ADrawingWithoutTheKindSaysSoOnceUnlessAFileIsRead) {
  symbol_at(kCodeImage, "plan.png", 30, 20);
  symbol_at(kCodeImage, "site.png", 40, 20);
  struct Case {
    int32_t kinds;
    int32_t has;
    const char* message;
  };
  // The drawing holds two images and nothing else. Kinds 8 therefore finds nothing, since images
  // do not count as PDF pages, while 12 includes the image bit and succeeds.
  const Case cases[] = {{8, 0, "Drawing does not have any Bitmaps or PDF documents"},
                        {4, 1, nullptr},
                        {1, 0, "Drawing does not have any Text/Shapes"},
                        {2, 0, "Drawing does not have any Blocks"},
                        {3, 0, "Drawing does not have any Text, Blocks, or Bitmaps"},
                        {12, 1, nullptr}};
  for (const Case& c : cases) {
    int32_t kinds = c.kinds, imsg = 1;
    EXPECT_EQ(IHAS_SYMS(kinds, imsg), c.has) << c.kinds;
    const std::string said = shown_dialogs();
    if (c.message) {
      EXPECT_NE(said.find(c.message), std::string::npos) << c.kinds << said;
      // The first and last place of the text agree only when it was shown a single time.
      EXPECT_EQ(said.find(c.message), said.rfind(c.message)) << "once";
    } else {
      EXPECT_EQ(said.find("does not have"), std::string::npos) << c.kinds;
    }
  }
  int32_t imsg = 1;
  EXPECT_EQ(IHAS_TEXT(imsg), 0);
  EXPECT_NE(shown_dialogs().find("Drawing does not have any Text/Shapes"), std::string::npos);
  EXPECT_EQ(IHAS_REFSYMS(imsg), 0);
  EXPECT_NE(shown_dialogs().find("Drawing does not have any Blocks"), std::string::npos);
  int32_t reading = 1, kinds = 8;
  FLAG_READING_DXF(reading);
  EXPECT_EQ(IHAS_SYMS(kinds, imsg), 0);
  EXPECT_EQ(shown_dialogs().find("does not have"), std::string::npos) << "silent while a file is read";
  imsg = 0;
  // Reading is switched off again, so the silence checked next comes from imsg 0 alone.
  reading = 0;
  FLAG_READING_DXF(reading);
  EXPECT_EQ(IHAS_SYMS(kinds, imsg), 0);
  EXPECT_EQ(shown_dialogs().find("does not have"), std::string::npos) << "not asked for";
}

}  // namespace

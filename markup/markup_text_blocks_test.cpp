// Mark-up text blocks with scripted clicks: the block a text makes (read back
// by exploding its reference), its box, background and border, the
// placement, and the one-line labels of the measurements.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/pen_colours.h"
#include "graphics/device.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/block_explode.h"
#include "display/upcalls.h"
#include "display/redraw.h"
#include "dwgread/multiline_text.h"
#include "dwgread/staged_entities.h"
#include "files/drawing_stream.h"
#include "geometry/half_words.h"
#include "inquiry/measure_settings.h"
#include "inquiry/upcalls.h"
#include "markup/markup_settings.h"
#include "markup/markup_text_blocks.h"
#include "markup/markup_tools.h"
#include "markup/testing/markup_fixture.h"
#include "runtime/testing/trace_capture.h"

namespace {


// Places mark-up texts through scripted clicks and checks the records they leave in the entity
// tables. Clicks are queued first, because place_markup_text takes its points from them while it
// runs. A finished text is one symbol record with code 998 whose contents lie in a block;
// UNPACK_SYMBOL explodes it, and live() then gives the texts, planes and lines to measure. The
// reading helpers load records into the shared XJTEXT.rec or XJPLAN.rec, so a later read replaces
// what an earlier one left there.
struct Extents {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

class TextBlocks : public MarkupTest {
 protected:
  // The settings are globals that outlive a test, so both go back to their defaults here. The
  // mark-up layer has to exist before a text is placed: the tests compare the layer of the
  // reference with IDX_MU_LAYER().
  void SetUp() override {
    MarkupTest::SetUp();
    markup_settings = MarkupSettings{};
    measure_settings = MeasureSettings{};
    redraw_state.has_wipeouts = 0;
    int32_t idx = 0;
    ADD_MARKUP_LAYER(idx);
  }
  // Releases the text buffers and the staged text and resets the globals that tests change.
  // raster_document is among them because the box test leaves it at 1 after its last case.
  void TearDown() override {
    free_mtext_buffers();
    clear_staged_text();
    markup_settings = MarkupSettings{};
    measure_settings = MeasureSettings{};
    redraw_state.has_wipeouts = 0;
    XJVWHD.raster_document = 0;
    MarkupTest::TearDown();
  }
  // A new mark-up text as the Enter Markup Text dialog hands it over.
  void place(const std::string& text, double height) {
    // A failed ASSERT leaves just this helper, not the calling test, which then goes on to its own
    // checks.
    ASSERT_EQ(alloc_mtext_buffers(), 0);
    mtext.text = text;
    int32_t editing = 0, pass = 0;
    const double point[3] = {0, 0, 0};
    // The origin passed here is not where the text lands; the tests expect the insertion at the
    // clicked points. The 1 is the justification, a text hanging from its point.
    place_markup_text(editing, point, 0.0, 0.0, height, 1, pass);
    EXPECT_EQ(overruns_, 0);
  }
  // Counts the symbol records with code 998. Record numbers start at 1, while the highest numbers
  // are kept by kind from index 0, hence kSymbol - 1.
  static int32_t references() {
    int32_t n = 0;
    for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s) {
      int32_t k = s;
      GSTSTR(k);
      n += XJTEXT.rec.word(symbol_word::kCode) == 998 ? 1 : 0;
    }
    return n;
  }
  // The live entities of a kind after the reference was exploded.
  static std::vector<int32_t> live(int32_t kind) {
    // A symbol with code 0 or a plane with a negative pen counts as gone and is left out. Other
    // kinds get no such check, so for lines the result is each number up to the highest one.
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= XJCONT.highest[kind - 1]; ++n) {
      int32_t k = n;
      if (kind == kSymbol) {
        GSTSTR(k);
        if (XJTEXT.rec.word(symbol_word::kCode) != 0) out.push_back(n);
      } else if (kind == kPlane) {
        GSTPLA(k);
        if (XJPLAN.rec.word(plane_word::kPen) >= 0) out.push_back(n);
      } else {
        out.push_back(n);
      }
    }
    return out;
  }
  // The record holds the larger x first, then the smaller x, the larger y and the smaller y. A
  // double takes two words, so these lie at offsets 0, 2, 4 and 6 and are put in Extents order
  // here.
  static Extents plane_extents(int32_t n) {
    GSTPLA(n);
    const PlaneRecord& r = XJPLAN.rec;
    return {r.dbl(plane_word::kExtents + 2), r.dbl(plane_word::kExtents + 6), r.dbl(plane_word::kExtents),
            r.dbl(plane_word::kExtents + 4)};
  }
  static Extents symbol_extents(int32_t n) {
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    return {r.dbl(symbol_word::kExtents + 2), r.dbl(symbol_word::kExtents + 6), r.dbl(symbol_word::kExtents),
            r.dbl(symbol_word::kExtents + 4)};
  }
  // Axis 0 is x and 1 is y; y lies two words further on because a double takes two words. The call
  // leaves symbol n loaded in XJTEXT.rec.
  static double insertion(int32_t n, int32_t axis) {
    GSTSTR(n);
    return XJTEXT.rec.dbl(symbol_word::kInsertion + 2 * axis);
  }
  // The fill word packs a code and a pattern; BREAKF splits them and the pattern is dropped.
  static int32_t fill_code(int32_t n) {
    GSTPLA(n);
    int32_t word = XJPLAN.rec.word(plane_word::kFill), code = 0, pattern = 0;
    BREAKF(word, code, pattern);
    return code;
  }
  // Pen and thickness share one word, so the raw word cannot be compared with a pen number.
  static int32_t pen_of(int32_t n) {
    GSTPLA(n);
    int32_t word = XJPLAN.rec.word(plane_word::kPen), pen = 0, thickness = 0;
    PENTH_UPK(word, pen, thickness);
    return pen;
  }
};

TEST_F(TextBlocks, AThreeLineTextWithBorderAndBackgroundIsOneBlock) {
  markup_settings.border = 1;
  markup_settings.blank_background = 1;
  SKETCH.text_bg_pen = 2;
  click_at(kFree, 20, 30);
  click(kRight);
  place("A\\PB\\PC", 4.0);

  ASSERT_EQ(references(), 1) << "the copy being placed at the right button is taken back";
  int32_t n = 1;
  GSTSTR(n);
  // r refers to the shared record, not to a copy. It stays symbol 1 through the checks below
  // because insertion(1, ...) loads that same symbol again.
  const SymbolRecord& r = XJTEXT.rec;
  EXPECT_EQ(r.word(symbol_word::kCode), 998);
  EXPECT_EQ(r.word(symbol_word::kKindWord), 29) << "16 + 4 (background) + 8 (border) + 1 (mark-up reference)";
  EXPECT_EQ(r.word(symbol_word::kFlags), 1);
  // This word packs the layer together with the line type, so the layer is taken out before it is
  // compared.
  int32_t word = r.word(symbol_word::kLayer);
  EXPECT_EQ(IGETLAY(word), IDX_MU_LAYER());
  EXPECT_DOUBLE_EQ(insertion(1, 0), 20.0);
  EXPECT_DOUBLE_EQ(insertion(1, 1), 30.0);
  EXPECT_TRUE(tmp_.exists("~t/_V_W_T100.DF3"));
  // Has to be read before UNPACK_SYMBOL, which brings the planes of the block into the drawing's
  // own table.
  EXPECT_EQ(XJCONT.highest[kPlane - 1], 0) << "the planes live in the block file";

  UNPACK_SYMBOL(n);
  const std::vector<int32_t> texts = live(kSymbol), planes = live(kPlane);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(live(kLine).size(), 4u) << "the border's four lines";
  ASSERT_EQ(planes.size(), 5u) << "the background and the four sides of the wide rectangle";
  // The first plane is the background (reserved before the texts), filled
  // over the box of all three lines.
  EXPECT_EQ(fill_code(planes[0]), 15) << "a text background in its pen";
  EXPECT_EQ(pen_of(planes[0]), 2);
  const Extents bg = plane_extents(planes[0]);
  // The comparisons are strict because the background leaves a margin around the lines; a box that
  // just touched a text would fail.
  for (int32_t t : texts) {
    const Extents e = symbol_extents(t);
    EXPECT_LT(bg.xmin, e.xmin);
    EXPECT_GT(bg.xmax, e.xmax);
    EXPECT_LT(bg.ymin, e.ymin);
    EXPECT_GT(bg.ymax, e.ymax);
  }
}

TEST_F(TextBlocks, TheBoxGrowsByHalfTheHeightWithABorderElseLess) {
  // The margin of 2.0 counts in full with a border, by half without one, and by a quarter without
  // one in a raster document. In the first row the box from 10 to 30 by 10 to 20 becomes 8 to 32
  // by 8 to 22.
  struct Case {
    int32_t border;
    int32_t raster;
    double grown;
  } cases[] = {{1, 0, 2.0}, {0, 0, 1.0}, {0, 1, 0.5}};
  int32_t plane = 0;
  for (const Case& c : cases) {
    XJVWHD.raster_document = c.raster;
    // Set up anew in each pass, so that nothing the call may write into these variables reaches
    // the next case.
    double x1 = 10, y1 = 10, x2 = 30, y2 = 20, margin = 2.0;  // half of a text height of 4
    int32_t kind = 0, blank = 1, border = c.border, reserved = 0;
    ADD_MU_TEXT_BG_BORD(x1, y1, x2, y2, margin, kind, blank, border, reserved);
    // Planes of earlier cases stay in the table, so the newest are found from the highest number.
    // With a border that number is the last side: 5 would make the background 5 - 4 = 1.
    plane = XJCONT.highest[kPlane - 1];
    // With a border the four sides come after the background plane.
    const int32_t background = c.border == 1 ? plane - 4 : plane;
    const Extents e = plane_extents(background);
    EXPECT_DOUBLE_EQ(e.xmin, 10 - c.grown) << c.border << c.raster;
    EXPECT_DOUBLE_EQ(e.ymin, 10 - c.grown) << c.border << c.raster;
    EXPECT_DOUBLE_EQ(e.xmax, 30 + c.grown) << c.border << c.raster;
    EXPECT_DOUBLE_EQ(e.ymax, 20 + c.grown) << c.border << c.raster;
  }
}

// A text of two lines placed at (30, 24) hangs from its point (justification
// 1) or is centred on it (5): its lines are centred there and the box about
// them is moved left by half its width and down by half a line with them.
TEST_F(TextBlocks, AMiddleCentredTextIsBoxedAboutItsPoint) {
  markup_settings.blank_background = 1;
  SKETCH.text_bg_pen = 2;
  for (int32_t attachment : {1, 5}) {
    // Each case gets an empty drawing, so its reference is symbol 1 again. The text store is
    // released before the database ends and started after the new one begins.
    free_text_store();
    end_empty_database();
    start_empty_database();
    start_fresh_text_store();
    // At 0 LOAD_MARKUP_FONT takes a slot and fills it. A number kept from the previous drawing
    // could name a slot that this one has not filled.
    SKETCH.markup_font = 0;  // as the drawing clear leaves it
    int32_t idx = 0;
    ADD_MARKUP_LAYER(idx);
    click_at(kFree, 30, 24);
    click(kRight);
    // Written out instead of calling place(), which fixes the justification at 1.
    ASSERT_EQ(alloc_mtext_buffers(), 0);
    // The \P parts the lines AB and CDEFG. They differ in length, so the box has to follow the
    // wider one.
    mtext.text = "AB\\PCDEFG";
    int32_t editing = 0, pass = 0;
    const double point[3] = {0, 0, 0};
    place_markup_text(editing, point, 0.0, 0.0, 4.0, attachment, pass);
    ASSERT_EQ(references(), 1) << attachment;
    int32_t n = 1;
    UNPACK_SYMBOL(n);
    const std::vector<int32_t> texts = live(kSymbol), planes = live(kPlane);
    ASSERT_EQ(texts.size(), 2u) << attachment;
    ASSERT_EQ(planes.size(), 1u) << attachment;
    const Extents box = plane_extents(planes[0]);
    for (int32_t t : texts) {
      const Extents e = symbol_extents(t);
      EXPECT_LT(box.xmin, e.xmin) << attachment;
      EXPECT_GT(box.xmax, e.xmax) << attachment;
      EXPECT_LT(box.ymin, e.ymin) << attachment;
      EXPECT_GT(box.ymax, e.ymax) << attachment;
    }
    const double margin = 1.0;  // a quarter of the height without a border
    // With 5 the equal margins cancel out in the averages, leaving the point (30, 24) as the
    // centre. With 1 the top left corner lies one margin outside the point, at (29, 25). Neither
    // check depends on how wide the font makes the text.
    if (attachment == 5) {
      EXPECT_NEAR((box.xmin + box.xmax) / 2, 30.0, 1e-9);
      EXPECT_NEAR((box.ymin + box.ymax) / 2, 24.0, 1e-9);
    } else {
      EXPECT_NEAR(box.xmin, 30.0 - margin, 1e-9);
      EXPECT_NEAR(box.ymax, 24.0 + margin, 1e-9);
    }
  }
}

TEST_F(TextBlocks, ABackgroundPenOfZeroIsTheBackgroundColour) {
  // Kind 0 takes text_bg_pen and kind 1 dim_text_bg_pen; the two differ in each row, so a mix-up
  // shows. A chosen pen of 0 gives fill code 12, another pen gives 15 in that pen. The -1 means
  // that the pen is not checked.
  struct Case {
    int32_t kind, text_bg, dim_text_bg;
    int32_t fill, pen;
  } cases[] = {{0, 0, 5, 12, -1}, {0, 3, 5, 15, 3}, {1, 3, 5, 15, 5}, {1, 3, 0, 12, -1}};
  for (const Case& c : cases) {
    SKETCH.text_bg_pen = c.text_bg;
    SKETCH.dim_text_bg_pen = c.dim_text_bg;
    // Cleared in each pass, so the 1 expected below comes from this call and not from the case
    // before. Both fill codes have to set it.
    redraw_state.has_wipeouts = 0;
    double x1 = 0, y1 = 0, x2 = 10, y2 = 5, margin = 1;
    int32_t kind = c.kind, blank = 1, border = 0, reserved = 0;
    ADD_MU_TEXT_BG_BORD(x1, y1, x2, y2, margin, kind, blank, border, reserved);
    const int32_t n = XJCONT.highest[kPlane - 1];
    EXPECT_EQ(fill_code(n), c.fill) << c.kind << " " << c.text_bg;
    if (c.pen >= 0) {
      EXPECT_EQ(pen_of(n), c.pen) << c.kind << " " << c.text_bg;
    }
    EXPECT_EQ(redraw_state.has_wipeouts, 1);
  }
}

TEST_F(TextBlocks, ANewTextIsPlacedAgainAndAgainUntilTheRightButton) {
  // Has to exist before place() runs, because the prompt searched for below is written during that
  // call.
  ScopedTraceCapture trace;
  click_at(kFree, 10, 10);
  click_at(kFree, 30, 12);
  click_at(kFree, 50, 14);
  click(kRight);
  place("Note", 4.0);
  ASSERT_EQ(references(), 3);
  const double xs[] = {10, 30, 50}, ys[] = {10, 12, 14};
  int32_t i = 0;
  // Relies on references being numbered in the order of the clicks. i moves on at references
  // alone, and the ASSERT above keeps it within the three expected points.
  for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s) {
    int32_t k = s;
    GSTSTR(k);
    if (XJTEXT.rec.word(symbol_word::kCode) != 998) continue;
    EXPECT_DOUBLE_EQ(insertion(s, 0), xs[i]) << i;
    EXPECT_DOUBLE_EQ(insertion(s, 1), ys[i]) << i;
    ++i;
  }
  EXPECT_NE(trace.take().find("Locate point. Right mouse button terminates."), std::string::npos);

  // Ended at once: nothing is left.
  click(kRight);
  place("Other", 4.0);
  // Still the three references of the first call: a right button without a point before it adds
  // none.
  EXPECT_EQ(references(), 3);
}

TEST_F(TextBlocks, WithTheViewTurnedAQuarterTheTextIsTurnedBack) {
  // The view is turned by 90 degrees, so the text has to get -90 to read level on the screen.
  session_list.view_rotation[1] = 90;
  click_at(kFree, 20, 20);
  click(kRight);
  place("Up", 4.0);
  ASSERT_EQ(references(), 1);
  int32_t n = 1;
  GSTSTR(n);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kAngles), -90.0);
  // Put back by hand, as the TearDown of this class does not touch the view rotation.
  session_list.view_rotation[1] = 0;
}

TEST_F(TextBlocks, ALabelIsBoxedCentredOrHangingAndACentredOneIsPutWithoutAsking) {
  measure_settings.blank_dim = 1;
  SKETCH.dim_text_bg_pen = 4;
  // Both cases pass the point (40, 30). The centred label lands there without a click, while the
  // other one lands at the clicked (12, 8), which shows that the click wins over the passed point.
  struct Case {
    int32_t centred;
    double x, y;  // where the label lands
  } cases[] = {{1, 40, 30}, {0, 12, 8}};
  for (const Case& c : cases) {
    free_text_store();
    end_empty_database();
    start_empty_database();
    start_fresh_text_store();
    int32_t idx = 0;
    ADD_MARKUP_LAYER(idx);
    if (c.centred == 0) {
      click_at(kFree, 12, 8);
      click(kRight);
    }
    // ADD_MARKUP_TEXT_BLOCK gets no text as an argument; it works from the staged text, which is
    // therefore cleared and filled before the call.
    clear_staged_text();
    set_staged_text_points(0, 0, 0, 0, 0, 0);
    set_staged_text_size(4.0, 1.0);
    set_staged_text_justify(4, 0);
    set_staged_text_string("12.50");
    // Kind 1 selects the dimension background pen, set to 4 above.
    int32_t status = 0, symbol = 0, kind = 1, centred = c.centred, key = 0;
    double x = 40, y = 30, angle = 0;
    ADD_MARKUP_TEXT_BLOCK(status, symbol, kind, centred, x, y, angle, key);
    EXPECT_EQ(overruns_, 0);
    ASSERT_GT(symbol, 0) << c.centred;
    EXPECT_DOUBLE_EQ(insertion(symbol, 0), c.x) << c.centred;
    EXPECT_DOUBLE_EQ(insertion(symbol, 1), c.y) << c.centred;
    UNPACK_SYMBOL(symbol);
    const std::vector<int32_t> planes = live(kPlane), texts = live(kSymbol);
    ASSERT_EQ(planes.size(), 1u) << c.centred;
    ASSERT_EQ(texts.size(), 1u) << c.centred;
    EXPECT_EQ(pen_of(planes[0]), 4) << "the dimension text background pen";
    // The box about the text: centred on the point, or hanging below it to
    // the right; grown by a quarter of the height (no border).
    const Extents b = plane_extents(planes[0]);
    const Extents t = symbol_extents(texts[0]);
    // The width is measured from the exploded text, so the expected box follows the font. The
    // height is known to be 4: centred on y = 30 the box runs from 27 to 33, and hanging from y =
    // 8 it runs from 3 to 9.
    const double w = t.xmax - t.xmin, m = 1.0;
    if (c.centred == 1) {
      EXPECT_NEAR(b.xmin, c.x - w / 2 - m, 1e-6);
      EXPECT_NEAR(b.xmax, c.x + w / 2 + m, 1e-6);
      EXPECT_NEAR(b.ymin, c.y - 2 - m, 1e-6);
      EXPECT_NEAR(b.ymax, c.y + 2 + m, 1e-6);
    } else {
      EXPECT_NEAR(b.xmin, c.x - m, 1e-6);
      EXPECT_NEAR(b.ymin, c.y - 4 - m, 1e-6);
      EXPECT_NEAR(b.ymax, c.y + m, 1e-6);
    }
  }
}

TEST_F(TextBlocks, ATextBackgroundInsideItsBlockShowsItsPenAndIsNeverFramed) {
  markup_settings.blank_background = 1;
  // Returns a deep copy of the front image, because the next drawing goes into the same buffer and
  // the two results are compared afterwards.
  auto drawn = [] {
    int32_t view = 1;
    clear_viewport(view);
    DRAW_MARKUPS();
    return graphics_device.front.copy();
  };
  struct Case {
    int32_t background_pen;
    // The mask drops the alpha byte, leaving the plain colour to compare with a pixel. Pen 0 is
    // expected to show as white.
    QRgb fill;  // a colour inside the box
  } cases[] = {{3, QRgb(pen_colour_rgb(3)) & 0xffffff}, {0, 0xffffff}};
  for (const Case& c : cases) {
    free_text_store();
    end_empty_database();
    start_empty_database();
    start_fresh_text_store();
    int32_t idx = 0;
    ADD_MARKUP_LAYER(idx);
    SKETCH.text_bg_pen = c.background_pen;
    click_at(kFree, 16, 20);
    click(kRight);
    place("W", 12.0);
    ASSERT_EQ(references(), 1);
    // The same drawing is made with frames off and then on; a frame around the background would
    // make the images differ.
    SKETCH.frames_shown = 0;
    const QImage plain = drawn();
    SKETCH.frames_shown = 1;
    const QImage framed = drawn();
    EXPECT_TRUE(plain == framed) << "no frame inside a block, background pen " << c.background_pen;
    int32_t filled = 0;
    for (int32_t x = 0; x < 64; ++x)
      for (int32_t y = 0; y < 48; ++y) filled += at(x, y) == c.fill ? 1 : 0;
    EXPECT_GT(filled, 20) << c.background_pen;
    // The upper limit holds for the coloured pen: fewer than 64 * 48 / 2 = 1536 pixels may have
    // its colour, so the fill has to stay a box and not flood the view.
    if (c.background_pen != 0) {
      EXPECT_LT(filled, 64 * 48 / 2);
    }
  }
}

}  // namespace

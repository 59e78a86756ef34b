/*
 * Runs the redraw, repaint, sizing, colour ramp, pen list and DXF flag routines against a fake
 * device and fake engine hooks. A test presets the answers of the fakes or the shared blocks,
 * calls the routine and then checks the call logs, the blocks, the palette or the pixels. The pen
 * list test differs in that it fills entity stores and frees them at its end.
 */
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/fakes/clear_hooks_log.h"
#include "database/pen_words.h"
#include "database/record_stores.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "geometry/fakes/view_fake_log.h"
#include "graphics/kernel_services.h"
#include "graphics/testing/kernel_fixture.h"

namespace {

class DisplayHelpers : public KernelTest {
 protected:
  // The logs are globals that outlive a test, so they are emptied here; the checks on call counts
  // would otherwise include calls from earlier tests.
  void SetUp() override {
    KernelTest::SetUp();
    view_fake_log().clear();
    clear_hooks_fake.calls.clear();
  }
};

TEST_F(DisplayHelpers, FittingATinyViewKeepsFourByFourPixels) {
  graphics_device.view_width = 2;
  graphics_device.view_height = 2;
  graphics_device.char_height = 16;
  ADJBOR();
  EXPECT_EQ(XJMCDP.IVWID, 4);
  EXPECT_EQ(XJMCDP.IVHGT, 4);
  EXPECT_EQ(XJGWID.IWIDTH, 4);
  EXPECT_EQ(XJGWID.IHEIGHT, 4);
  EXPECT_EQ(XJMCDP.IPIVX, 2);
  EXPECT_EQ(XJMCDP.IPIVY, 2);
  // Two lines of 16, the margin of 3 and 1 more exceed the height of 4, so the expected value is
  // negative.
  EXPECT_EQ(XJMCDP.IRDY, 4 - 32 - 3 - 1);
  // An odd size: the centre is rounded down; tall text drops the margin.
  graphics_device.view_width = 801;
  graphics_device.view_height = 601;
  graphics_device.char_height = 22;
  ADJBOR();
  EXPECT_EQ(XJMCDP.IPIVX, 400);
  EXPECT_EQ(XJMCDP.IPIVY, 300);
  EXPECT_EQ(XJMCDP.IRDY, 601 - 44 - 1);
}

TEST_F(DisplayHelpers, ARepaintRefitsOnlyAViewShowingTheWholeDrawing) {
  graphics_device.view_width = 64;
  graphics_device.view_height = 48;
  int32_t refit = 1;
  POPPED(refit);  // not zoomed to the extents: redrawn as it is
  ASSERT_EQ(clear_hooks_fake.calls.size(), 1u);
  EXPECT_EQ(clear_hooks_fake.calls[0], "SETVMD 1");
  EXPECT_TRUE(view_fake_log().empty());
  fake_device_world().zoomed_all = 1;
  POPPED(refit);
  ASSERT_EQ(view_fake_log().size(), 1u);
  // rfind() with position 0 is a prefix test: the log entry may go on after the -1.
  EXPECT_EQ(view_fake_log()[0].rfind("XJZOOM -1", 0), 0u);
  // SETCLI as the last hook call also shows that the refit did not go on to SETVMD.
  EXPECT_EQ(clear_hooks_fake.calls.back(), "SETCLI");
  EXPECT_EQ(XJCMG.IVPREQ, 1);  // the target asked before is asked again
  // The zoomed-all answer stays 1 from above, so refit alone decides here.
  refit = 0;  // a plain repaint of a zoomed-all view is not refitted
  POPPED(refit);
  EXPECT_EQ(clear_hooks_fake.calls.back(), "SETVMD 1");
  // Nothing while a full redraw runs.
  const size_t calls = clear_hooks_fake.calls.size();
  fake_device_world().redraw_running = 1;
  POPPED(refit);
  EXPECT_EQ(clear_hooks_fake.calls.size(), calls);
}

TEST_F(DisplayHelpers, ShadingRampRunsFromAFifthOfTheColourToTheFullColour) {
  // The palette entry of a colour lies 3 places after its number.
  const auto red = [](int32_t colour) { return view_palette().entries[static_cast<size_t>(colour + 3)].red; };
  const auto blue = [](int32_t colour) { return view_palette().entries[static_cast<size_t>(colour + 3)].blue; };
  fake_device_world().band_pen = 9;
  // Pen 9 is table entry 8, and red is the high byte of the word.
  XJCOLR.pen[8] = 255 * 65536;  // pen 9: pure red
  int32_t first = 65, last = 319, band = 2;
  SETTAB(first, last, band);
  EXPECT_EQ(red(65), 38);  // 0.15 of 255, rounded
  EXPECT_EQ(red(319), 255);
  // (0.85 * 192 + 0.15 * 319 - 65) / 254 * 255 = 146.6, rounded to 147.
  EXPECT_EQ(red(192), 147);
  EXPECT_EQ(blue(192), 0);
  // An empty range changes nothing.
  XJCOLR.pen[8] = 255;
  // Pen 9 is pure blue by now, so a ramp that ran would have left blue in colour 100.
  first = last = 100;
  SETTAB(first, last, band);
  EXPECT_EQ(blue(100), 0);
  int32_t pen = 9, r = 0, g = 0, b = 0;
  GET_PEN_RGB(pen, r, g, b);
  EXPECT_EQ(b, 255);
}

TEST_F(DisplayHelpers, PensInUseSkipInactiveEntitiesAndRasterImages) {
  start_empty_database();
  // Packs a pen with thickness 0 into a pen word, the form in which the entities store it.
  const auto word = [](int32_t pen) {
    int32_t w = 0, p = pen, thick = 0;
    PENTH_PCK(w, p, thick);
    return w;
  };
  const int32_t p1 = build::point(), p2 = build::point(1.0);
  int32_t line = build::line(p1, p2);
  XJLLAY.pen_word = word(12);
  XJLLAY.layer_word = 1;
  PNSTLI(line);
  int32_t off = build::line(p1, p2);  // inactive: its first point is negative
  XJLLAY.pen_word = word(13);
  // The line gets its pen before it is disabled, so only the inactive first point can keep pen 13
  // out of the list.
  PNSTLI(off);
  DISABLE_LINE(off);
  build::curve({p1, p2}, word(5));
  // A negative pen word marks a curve to be skipped, so 14 must not appear.
  build::curve({p1, p2}, -word(14));
  int32_t c = build::circle(p1, p2);
  GSTCIR(c);
  XJCIRC.rec.word(circle_word::kPen) = word(3);
  PSTCIR(c);
  const auto symbol = [&](int32_t code, int32_t pen) {
    int32_t s = build::symbol(code, "");
    GSTSTR(s);
    XJTEXT.rec.word(symbol_word::kPen) = word(pen);
    PSTSTR(s);
  };
  symbol(kCodeImage, 20);  // a raster image
  // Pen 12 is also the pen of the first line, yet the list must hold it once.
  symbol(1, 12);
  symbol(-1, 21);          // inactive
  build::plane(word(0));   // pen word 0 is not positive
  build::plane(word(300));
  // Entry 0 is taken by the 99, which leaves room for 4000 pens. The result is ascending whatever
  // the order in which the entities were built.
  int32_t list[4001] = {99};
  int32_t count = 1;  // the list continues after the entry passed in
  GET_PENS_IN_USE(count, list);
  EXPECT_EQ(std::vector<int32_t>(list, list + count), (std::vector<int32_t>{99, 3, 5, 12, 300}));
  free_database_stores();
}

TEST_F(DisplayHelpers, TheFullRedrawClearsThePageAndDrawsTheDrawingOrItsShadedView) {
  int32_t target = 10;
  SELVP(target);
  REDRAW();
  ASSERT_EQ(view_fake_log().size(), 1u);
  EXPECT_EQ(view_fake_log()[0], "XJWAL_P 0");
  EXPECT_EQ(XJCMG.IVPREQ, 10);
  fake_device_world().background_redraw = 1;
  // Marks the view so that a new page would show: the pixel checked below would be white again.
  scribble();
  REDRAW();  // the background redraw keeps the view: no new page
  EXPECT_NE(at(5, 5), white());
}

TEST_F(DisplayHelpers, ReadingDxfFlagIsKeptAndPassedToTheReader) {
  int32_t on = 1;
  FLAG_READING_DXF(on);
  EXPECT_EQ(IQ_FLAG_READING_DXF(), 1);
  // One call must set both copies of the flag, the one kept here and the reader's.
  EXPECT_EQ(fake_device_world().reading_flag, 1);
  int32_t off = 0;
  FLAG_READING_DXF(off);
  EXPECT_EQ(IQ_FLAG_READING_DXF(), 0);
}

}  // namespace

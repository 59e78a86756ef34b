// Covers with scripted clicks: blot-outs, wipe-outs and their frames,
// highlights; the planes they make and what the view shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/pen_colours.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "geometry/half_words.h"
#include "graphics/fakes/device_fakes.h"
#include "markup/markup_commands.h"
#include "markup/markup_settings.h"
#include "markup/markup_tools.h"
#include "markup/testing/markup_fixture.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/testing/trace_capture.h"
#include "database/pen_words.h"

namespace {


struct Corner {
  double x, y;
};

// Fixture whose tests script the clicks first and then run the command that takes them. The
// settings, the view's wipe-out flag and the user ini path are globals, so they are set afresh
// before each test and cleared after it.
class Covers : public MarkupTest {
 protected:
  void SetUp() override {
    MarkupTest::SetUp();
    markup_settings = MarkupSettings{};
    redraw_state.has_wipeouts = 0;
    set_user_ini_path(tmp_.write("vtuser.ini", "[Markup]\n"));
  }
  void TearDown() override {
    set_user_ini_path("");
    markup_settings = MarkupSettings{};
    redraw_state.has_wipeouts = 0;
    MarkupTest::TearDown();
  }
  void wipeout(int32_t option) {
    // WIPEOUT writes to its argument, as the first test shows (2 comes back as 0), so it is given
    // a copy.
    int32_t n = option;
    WIPEOUT(n);
    EXPECT_EQ(overruns_, 0);
  }
  void markup(int32_t tool) {
    int32_t n = tool;
    MARKUP(n);
    EXPECT_EQ(overruns_, 0);
  }
  // Scripts two corners and no ending. The tests add a right click before wipeout(), which goes on
  // taking boxes until one comes, while markup(9) ends by itself after one highlight.
  void box(Corner a, Corner b) {
    click_at(kFree, int32_t(a.x), int32_t(a.y));
    click_at(kFree, int32_t(b.x), int32_t(b.y));
  }
  // The highest plane number in use, which equals the count here because no test deletes a plane.
  static int32_t planes() { return XJCONT.highest[kPlane - 1]; }
  // The top byte, alpha in a QRgb, is cut off so that whole values can be compared with at().
  static QRgb pen_rgb(int32_t pen) { return QRgb(pen_colour_rgb(pen)) & 0xffffff; }
  // Pixels of the box of target pixels that have the colour.
  static int32_t count_in(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb colour) {
    int32_t n = 0;
    for (int32_t x = x1; x <= x2; ++x)
      for (int32_t y = y1; y <= y2; ++y) n += at(x, y) == colour ? 1 : 0;
    return n;
  }
  // Both ends count, as in count_in: (10,10) to (38,34) gives 29 * 25 = 725 pixels.
  static int32_t area(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return (x2 - x1 + 1) * (y2 - y1 + 1); }
  // The plane's vertices in list order.
  static std::vector<Corner> vertices(int32_t n) {
    std::vector<Corner> out;
    for (int32_t p : build::list_of(NSHIFT.plane_base + n)) {
      double xyz[3];
      GETXYZ(p, xyz);
      out.push_back({xyz[0], xyz[1]});
    }
    return out;
  }
  static int32_t fill_word(int32_t n) {
    // GSTPLA puts plane n into the shared XJPLAN record, so the word must be read before another
    // plane is fetched.
    GSTPLA(n);
    return XJPLAN.rec.word(plane_word::kFill);
  }
  static int32_t pen_of(int32_t n) {
    GSTPLA(n);
    int32_t word = XJPLAN.rec.word(plane_word::kPen), pen = 0, thickness = 0;
    PENTH_UPK(word, pen, thickness);
    return pen;
  }
  // The text went to the status bar (the trace notes each message).
  bool shown(const std::string& text) {
    // Taken text is added to trace_, so a later question still finds messages that an earlier call
    // took out of the capture.
    trace_ += trace_capture_.take();
    return trace_.find(text) != std::string::npos;
  }
  ScopedTraceCapture trace_capture_;
  std::string trace_;
};

TEST_F(Covers, BlotOutIsInTheMarkupPenAndAWipeOutOverItShowsTheBackground) {
  SKETCH.pen = 1;  // red
  box({8, 8}, {40, 36});
  click(kRight);
  int32_t option = 2;
  WIPEOUT(option);
  EXPECT_EQ(option, 0) << "Blot Out's option becomes the blot-out mode";
  ASSERT_EQ(planes(), 1);
  EXPECT_EQ(redraw_state.has_wipeouts, 0) << "a blot-out is no wipe-out";
  // Counted two pixels inside the box, whose edges are at 8 and 40 across and 8 and 36 down, so
  // the result does not hang on how the border is drawn.
  EXPECT_EQ(count_in(10, 10, 38, 34, pen_rgb(1)), area(10, 10, 38, 34)) << "red all over, not " << std::hex << at(20, 20);

  box({16, 16}, {32, 28});
  click(kRight);
  wipeout(1);
  ASSERT_EQ(planes(), 2);
  EXPECT_EQ(redraw_state.has_wipeouts, 1);
  // Again two pixels inside: 18..30 by 18..26 is 13 * 9 = 117 white pixels. The strip checked next
  // ends at y 13, clear of the wipe-out's edge at 16.
  EXPECT_EQ(count_in(18, 18, 30, 26, white()), area(18, 18, 30, 26)) << "the blot-out beneath is hidden";
  EXPECT_EQ(count_in(10, 10, 38, 13, pen_rgb(1)), area(10, 10, 38, 13)) << "the blot-out around stays";
  EXPECT_EQ(needs_save(1, -1), 1);
}

TEST_F(Covers, AWipeOutIsFramedOnScreenOnlyWhileFramesAreShown) {
  // The plane of the first pass stays in the database, so the view is cleared to keep earlier
  // pixels out of the second count.
  for (int32_t frames : {0, 1}) {
    int32_t view = 1;
    clear_viewport(view);
    SKETCH.frames_shown = frames;
    box({10, 10}, {40, 30});
    click(kRight);
    wipeout(1);
    // The sides of the cover: an outline or nothing on the white view.
    const int32_t marked = 48 * 64 - count_in(0, 0, 63, 47, white());
    // A closed outline one pixel wide around this box of 31 by 21 pixels has 2 * 31 + 2 * 19 = 100
    // pixels; the bound of 50 asks for more than half of that.
    if (frames == 1)
      EXPECT_GT(marked, 2 * 25) << "the outline";
    else
      EXPECT_EQ(marked, 0);
  }
}

TEST_F(Covers, ShowWipeoutFramesTwiceRestoresTheSettingCheckAndIni) {
  wipeout(3);
  EXPECT_EQ(SKETCH.frames_shown, 1);
  EXPECT_EQ(markup_settings.draw_frames, 1);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Markup");
  // The fallback -1 tells a missing key from a stored 0.
  EXPECT_EQ(ini_get_int("DrawFrames", -1), 1);
  EXPECT_EQ(needs_save(1, -1), 1) << "the mark-ups are flagged";
  wipeout(3);
  EXPECT_EQ(SKETCH.frames_shown, 0);
  EXPECT_EQ(markup_settings.draw_frames, 0);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Markup");
  EXPECT_EQ(ini_get_int("DrawFrames", -1), 0);
  std::vector<std::pair<int32_t, int32_t>> frames_checks;
  for (const auto& c : markup_app_fake.menu_checks)
    if (c.first == 7) frames_checks.push_back(c);
  EXPECT_EQ(frames_checks, (std::vector<std::pair<int32_t, int32_t>>{{7, 1}, {7, 0}}));
  EXPECT_EQ(planes(), 0);
}

TEST_F(Covers, CornersInAnyOrderGiveOneRectangleWithVerticesInTheOrderGiven) {
  struct Case {
    Corner first, second;
  } cases[] = {{{10, 10}, {30, 20}}, {{30, 20}, {10, 10}}, {{10, 20}, {30, 10}}, {{30, 10}, {10, 20}}};
  int32_t n = 0;
  for (const Case& c : cases) {
    box(c.first, c.second);
    click(kRight);
    wipeout(1);
    ASSERT_EQ(planes(), ++n);
    GSTPLA(n);
    const PlaneRecord& r = XJPLAN.rec;
    // Each double fills two words of the record, hence the offsets in steps of 2.
    EXPECT_DOUBLE_EQ(r.dbl(plane_word::kExtents), 30.0) << n;      // x max
    EXPECT_DOUBLE_EQ(r.dbl(plane_word::kExtents + 2), 10.0) << n;  // x min
    EXPECT_DOUBLE_EQ(r.dbl(plane_word::kExtents + 4), 20.0) << n;  // y max
    EXPECT_DOUBLE_EQ(r.dbl(plane_word::kExtents + 6), 10.0) << n;  // y min
    const std::vector<Corner> v = vertices(n);
    ASSERT_EQ(v.size(), 4u) << n;
    const double x1 = c.first.x, y1 = c.first.y, x2 = c.second.x, y2 = c.second.y;
    // The path leaves the first corner along y: {30, 20} then {10, 10} gives (30,20), (30,10),
    // (10,10), (10,20). The winding thus depends on the corners given, while the extents do not.
    const Corner want[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(v[size_t(i)].x, want[i].x) << n << " vertex " << i;
      EXPECT_DOUBLE_EQ(v[size_t(i)].y, want[i].y) << n << " vertex " << i;
    }
  }
}

TEST_F(Covers, TheSameCornerTwiceAsksAgainAndThePlaneLimitMakesNothing) {
  box({10, 10}, {10, 10});  // the second corner on the first: asked again
  click_at(kFree, 20, 20);
  click(kRight);
  wipeout(1);
  ASSERT_EQ(planes(), 1);
  EXPECT_EQ(vertices(1).size(), 4u);

  // At the plane limit the tool makes nothing and takes the next box.
  XJLIMT.limit[kPlane - 1] = XJCONT.highest[kPlane - 1];
  box({30, 30}, {40, 40});
  box({30, 10}, {40, 20});
  click(kRight);
  wipeout(2);
  EXPECT_EQ(planes(), 1);
}

TEST_F(Covers, EveryCoverCarriesThePageOfAPagedDocument) {
  SKETCH.page_count = 4;
  SKETCH.current_page = 3;
  box({10, 10}, {20, 20});
  click(kRight);
  wipeout(2);
  click_at(kFree, 30, 30);
  click_at(kFree, 40, 40);
  markup(9);
  ASSERT_EQ(planes(), 2);
  ASSERT_NE(XJLAY0.page_number_key, 0);
  for (int32_t n : {1, 2}) {
    int32_t kind = kPlane, plane = n;
    EXPECT_EQ(IGET_NGAVAL(kind, plane, XJLAY0.page_number_key), 3) << n;
  }
}

TEST_F(Covers, AHighlightHasFillWordThirteenAndTheTextBackgroundPen) {
  for (int32_t pen : {2, 0}) {
    SKETCH.text_bg_pen = pen;
    // Cleared on each pass; otherwise the flag set by the first highlight would satisfy the check
    // for the second.
    session_list.needs_markup_save[1][layout_number_index(-1)] = 0;
    // Prompts already noted are dropped for the same reason.
    trace_.clear();
    trace_capture_.take();
    box({10, 10}, {30, 20});
    markup(9);
    const int32_t n = planes();
    ASSERT_GT(n, 0) << pen;
    EXPECT_EQ(fill_word(n), 13) << pen;
    EXPECT_EQ(pen_of(n), pen);
    EXPECT_EQ(vertices(n).size(), 4u);
    EXPECT_TRUE(shown("Draw box around area to highlight")) << pen;
    EXPECT_EQ(needs_save(1, -1), 1) << "a highlight laid is a change to save";
  }
}

TEST_F(Covers, AHighlightRefusesCornersInOneRowOrColumnAndEndingAddsNothing) {
  click_at(kFree, 10, 10);
  click_at(kFree, 10, 30);  // the same x: refused, asked again
  box({10, 10}, {30, 30});
  markup(9);
  EXPECT_EQ(planes(), 1);
  EXPECT_TRUE(shown("At same X or Y Coordinates"));

  // The highlight above set the flag, so it is cleared to show that the two abandoned runs leave
  // it alone.
  session_list.needs_markup_save[1][layout_number_index(-1)] = 0;
  click(kRight);
  markup(9);
  click_at(kFree, 10, 10);
  key(27);  // Esc at the second corner
  markup(9);
  EXPECT_EQ(planes(), 1);
  EXPECT_EQ(needs_save(1, -1), 0);
}

}  // namespace

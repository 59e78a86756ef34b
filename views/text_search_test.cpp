// Find Text, the engine's side: the scan and the range of matches, stepping
// with beeps at the ends, the text handed over for comparison, the zoom to a
// match and its red ring on the view.
#include "views/text_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "database/font_table.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "display/fakes/display_services_fakes.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/view_output.h"
#include "runtime/engine_paths.h"
#include "text/font_loader.h"
#include "text/text_entities.h"
#include "text/testing/font_fixture.h"
#include "views/fakes/app_fakes.h"
#include "views/fakes/inquiry_fakes.h"
#include "views/testing/view_fixture.h"

namespace {

class TextSearch : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    reset_text_store();
    use_built_font_folder();
    XJFONT = XjFontBlock{};
    XJCONT.font_count = 1;
    XJFONT.name[0].assign("ROMANS");
    XJFONT.real_name[0].assign("ROMANS");
    forget_loaded_font();
    views_app_fake = ViewsAppFake{};
    views_inquiry_fake = ViewsInquiryFake{};
    fake_display_services().symbols_outside.clear();
    text_search = TextSearchState{};
  }
  void TearDown() override {
    forget_loaded_font();
    free_text_store();
    ViewTest::TearDown();
  }
  // A left-justified text of font 1 of height h at (x, y).
  static int32_t text(const std::string& s, double h = 2.0, double x = 0.0, double y = 0.0, int32_t justification = 0) {
    return build::placed_symbol(s, {.code = (1 << 16) + justification, .height = h, .x = x, .y = y});
  }
  // Starts a search over the whole drawing for the search string; the count.
  static int32_t search(const std::string& what) {
    views_app_fake.search = what;
    int32_t screen = 0, from_end = 0, was_active = 0;
    INIT_TEXT_SEARCH(screen, from_end, was_active);
    int32_t count = 0;
    DO_SEARCH_DRAWING(count);
    return count;
  }
  static void next(int32_t backward) {
    int32_t position = 0, b = backward;
    GET_NEXT_TEXT_STRING(position, b);
  }
  static void end(int32_t which) {
    int32_t w = which;
    SET_CUR_SYM(w);
  }
  // The current view window in world units: x1, y1, x2, y2.
  static std::array<double, 4> view() {
    std::array<double, 4> w{};
    int32_t mode = 0;
    OPWIN(w[0], w[1], w[2], w[3], mode);
    return w;
  }
  // The bounding box of the red pixels of the view: left, top, right, bottom.
  static std::array<int, 4> red_box() {
    std::array<int, 4> box{1 << 20, 1 << 20, -1, -1};
    const QImage& img = graphics_device.front;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((img.pixel(x, y) & 0xffffff) == 0xff0000) {
          box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
          box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
        }
    return box;
  }
};

TEST_F(TextSearch, StepsThroughTheMatchesAndBeepsAtEitherEnd) {
  for (int32_t n = 1; n <= 14; ++n) text(n == 5 || n == 9 || n == 12 ? "VALVE " + std::to_string(n) : "PIPE");
  EXPECT_EQ(search("VALVE"), 3);
  EXPECT_EQ(text_search.first, 5);
  EXPECT_EQ(text_search.last, 12);
  EXPECT_EQ(text_search.active, 0);
  end(0);
  EXPECT_EQ(text_search.cursor, 5);
  const int32_t beeps = beeps_sounded();
  next(0);
  EXPECT_EQ(text_search.cursor, 9);
  next(0);
  EXPECT_EQ(text_search.cursor, 12);
  EXPECT_EQ(beeps_sounded(), beeps);
  next(0);  // past the last: a beep, and 12 shown again
  EXPECT_EQ(text_search.cursor, 12);
  EXPECT_EQ(beeps_sounded(), beeps + 1);
  end(0);  // "|<"
  EXPECT_EQ(text_search.cursor, 5);
  next(1);  // "<" on the first: a beep
  EXPECT_EQ(text_search.cursor, 5);
  EXPECT_EQ(beeps_sounded(), beeps + 2);
  end(1);  // ">|"
  EXPECT_EQ(text_search.cursor, 12);
  next(1);
  EXPECT_EQ(text_search.cursor, 9);

  // A match hidden meanwhile is stepped over.
  int32_t nine = 9;
  GSTSTR(nine);
  XJTEXT.rec.word(symbol_word::kCode) = -XJTEXT.rec.word(symbol_word::kCode);
  PSTSTR(nine);
  end(0);
  next(0);
  EXPECT_EQ(text_search.cursor, 12);
}

TEST_F(TextSearch, OnlyTextsInsideTheWindowAreComparedAsTheyRead) {
  const int32_t outside = text("VALVE A");
  text("VALVE\x7f" "B");
  build::symbol(kCodeInsert, "VALVE");  // a block reference is no text
  const int32_t empty = text("   ");
  fake_display_services().symbols_outside = {outside};
  EXPECT_EQ(search("VALVE"), 1);
  EXPECT_EQ(text_search.first, 2);
  EXPECT_EQ(views_app_fake.last_compared, "VALVE B") << "character 127 is compared as a blank";
  (void)empty;
  // Inactive texts are never found.
  int32_t two = 2;
  GSTSTR(two);
  XJTEXT.rec.word(symbol_word::kCode) = -XJTEXT.rec.word(symbol_word::kCode);
  PSTSTR(two);
  EXPECT_EQ(search("VALVE"), 0);
}

TEST_F(TextSearch, AutoZoomShowsTheTextInAWindowOfItsLengthAndHeight) {
  struct Case {
    int32_t length;
    double width;  // of the window asked for; its height is 16 text heights
  };
  double first_width = 0.0;
  for (const Case c : {Case{100, 220.0}, Case{10, 150.0}, Case{70, 150.0}, Case{71, 162.0}}) {
    restart();
    const int32_t n = text(std::string(static_cast<size_t>(c.length), 'A'), 2.0, 1000.0, 500.0, 1);
    int32_t number = n;
    ZOOM_SYM(number);
    const auto w = view();
    const double width = w[2] - w[0], pixel = width / kWidth;
    // The view is twice as wide as high, so the asked width decides; the fit
    // to whole pixels widens it by under one per cent.
    EXPECT_NEAR(width, c.width, 0.01 * c.width) << c.length;
    if (first_width == 0.0) first_width = width;
    EXPECT_NEAR(width / first_width, c.width / 220.0, 1e-9) << "every width scaled alike";
    EXPECT_NEAR((w[1] + w[3]) / 2.0, 500.0, pixel) << "about the text's baseline";
    // Right-justified: the middle lies half the text's width left of its place.
    double tw = 0, th = 0, x = 0, y = 0, z = 0;
    XJSYWD(number, tw, th, x, y, z);
    EXPECT_GT(tw, 10.0);
    EXPECT_NEAR((w[0] + w[2]) / 2.0, 1000.0 - tw / 2.0, pixel) << c.length;
  }
  // Every row of justifications centres alike: the place is the text's left
  // end, right end or middle by the justification's column.
  for (int32_t j = 0; j <= 8; ++j) {
    restart();
    int32_t n = text("ABCDEFGHIJ", 2.0, 1000.0, 500.0, j);
    ZOOM_SYM(n);
    const auto w = view();
    double tw = 0, th = 0, x = 0, y = 0, z = 0;
    XJSYWD(n, tw, th, x, y, z);
    const double middle = 1000.0 + (j % 3 == 0 ? tw / 2.0 : j % 3 == 1 ? -tw / 2.0 : 0.0);
    EXPECT_NEAR((w[0] + w[2]) / 2.0, middle, (w[2] - w[0]) / kWidth) << j;
  }
}

TEST_F(TextSearch, TheMatchIsRingedInRedWithAutoZoomAndWithout) {
  text("PIPE", 2.0, 10.0, 10.0);
  const int32_t valve = text("VALVE", 2.0, 40.0, 30.0);
  ASSERT_EQ(search("VALVE"), 1);
  views_app_fake.autozoom = 1;
  end(0);
  EXPECT_EQ(views_app_fake.dialog_hidden_count, 1) << "the dialog is out of the way while zooming";
  EXPECT_EQ(views_app_fake.dialog_shown, 1);
  EXPECT_EQ(views_inquiry_fake.colour_calls, (std::vector<int32_t>{-2, 0}));
  // The ring lies around the text's box in the middle of the view.
  int32_t n = valve, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  BOXSYM(n, x1, y1, x2, y2);
  EXPECT_LT(x1, x2);
  EXPECT_LT(y1, y2);
  const auto ring = red_box();
  ASSERT_GE(ring[2], 0) << "no red on the view";
  EXPECT_NEAR((ring[0] + ring[2]) / 2.0, to_device_x((x1 + x2) / 2), 3);
  EXPECT_NEAR((ring[1] + ring[3]) / 2.0, to_device_y((y1 + y2) / 2), 3);
  EXPECT_GT(ring[2] - ring[0], x2 - x1 + 30) << "wider than the text by 20 pixels a side";
  if (const char* png = std::getenv("FIND_TEXT_PNG")) graphics_device.front.save(png);

  // Without Auto-zoom the view is left as it is and the ring drawn again
  // over the background copy, which takes the old one away.
  views_app_fake.autozoom = 0;
  const auto before = view();
  int32_t flags = 0, exists = 0;
  save_background(flags, exists);
  draw_highlight_ring(x1, y1, x1, y1);  // a stray ring elsewhere
  DISPLAY_SYM();
  EXPECT_EQ(view(), before);
  EXPECT_EQ(red_box(), ring);
}

}  // namespace

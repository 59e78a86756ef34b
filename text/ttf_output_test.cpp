// TrueType text output, checked by the pixels it draws in the view with the
// fonts the tests install.
#include "text/ttf_output.h"

#include <gtest/gtest.h>

#include <numbers>

#include "database/font_table.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/testing/device_fixture.h"
#include "platform/qt_text.h"
#include "runtime/string_slots.h"
#include "text/glyph_cache.h"
#include "text/over_under_codes.h"
#include "text/text_layout.h"
#include "text/ttf_device.h"
#include "text/ttf_fonts.h"

namespace {

std::string esc() { return std::string(1, '\x1b'); }

class TtfOutput : public DeviceTest {
 protected:
  void SetUp() override {
    open(true, 400, 200);
    XJGSCA.SX = XJGSCA.SY = 1.0;
    XJFONT.ttf_ini_path.assign("");
    init_ttf_table();
    free_width_cache();
    put_cstring(1, "Liberation Sans");
    int32_t status = 0;
    get_ttf_font(face_, status);
    ASSERT_EQ(status, 0);
    colour(0);
  }
  // Draws the text with its baseline start at (x, y) (view pixels).
  void draw(const std::string& text, double x, double y, double width, double height, int32_t just = 0,
            double angle = 0, double width_factor = 1.0, int32_t font = -1) {
    put_cstring(1, text.c_str());
    int32_t start = 1, bold = 0, own = 0, status = -1;
    double obliquing = 0;
    if (font < 0) font = face_;
    ttf_draw_line(x, y, start, width, height, just, angle, width_factor, obliquing, bold, font, own, status);
    EXPECT_EQ(status, 0);
  }
  // The box of the inked pixels in view pixels (y up; bottom the lowest row).
  struct Box {
    int32_t left, right, bottom, top;
    int32_t width() const { return right - left + 1; }
    int32_t height() const { return top - bottom + 1; }
  };
  static Box ink() {
    int32_t left = INT32_MAX, right = INT32_MIN, bottom = INT32_MAX, top = INT32_MIN;
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 400; ++x)
        if (at(x, y) != white()) {
          left = std::min(left, x);
          right = std::max(right, x);
          bottom = std::min(bottom, y);
          top = std::max(top, y);
        }
    return {left, right, bottom, top};
  }
  static int32_t inked() {
    int32_t n = 0;
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 400; ++x) n += at(x, y) != white();
    return n;
  }
  // The ink of the view counting a smoothed edge pixel by its share: the sum
  // of the pixels' darkness, a black pixel counting 1.
  static double darkness() {
    double sum = 0;
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 400; ++x) sum += (255 - qGray(at(x, y))) / 255.0;
    return sum;
  }
  // The longest run of inked pixels in one row.
  static int32_t longest_row() {
    int32_t best = 0;
    for (int32_t y = 0; y < 200; ++y) {
      int32_t run = 0;
      for (int32_t x = 0; x < 400; ++x) {
        run = at(x, y) != white() ? run + 1 : 0;
        best = std::max(best, run);
      }
    }
    return best;
  }
  void clear() {
    int32_t view = 1;
    clear_viewport(view);
  }
  double measure(const std::string& text, double height) {
    put_cstring(1, text.c_str());
    double width = 0, cell = 0, obliquing = 0, factor = 1.0;
    int32_t bold = 0, status = -1;
    ttf_text_width(width, cell, obliquing, height, factor, bold, face_, status);
    EXPECT_EQ(status, 0);
    return width;
  }

  int32_t face_ = -1;
};

TEST(TtfText, WidensEscapesAndCodePageCharacters) {
  EXPECT_EQ(text_to_wide("a\\U+00B0b"), u"a\u00b0b");
  EXPECT_EQ(text_to_wide("\\U+00b1"), u"\u00b1");
  EXPECT_EQ(text_to_wide("\\U+0000"), u"\\U+0000");  // no character 0: seven characters
  EXPECT_EQ(text_to_wide("\\U+00B"), u"\\U+00B");     // too short
  EXPECT_EQ(text_to_wide("\\U+00G0"), u"\\U+00G0");
  EXPECT_EQ(text_to_wide("\x80\xe9"), u"\u20ac\u00e9");
  // Every byte widens as the code page's conversion gives it.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(text_to_wide(one), std::u16string(1, from_cp1252(one)[0].unicode())) << byte;
  }
  EXPECT_EQ(text_to_wide(std::string(300, 'x')).size(), 255u);
  EXPECT_EQ(text_to_wide(std::string(300, 'x') + "\\U+00B0").size(), 255u);
}

TEST(TtfText, PercentCodesJustificationAndStacksForWidth) {
  std::u16string t = u"%%d%%P%%c%%x%%%d%";
  replace_percent_codes(t);
  EXPECT_EQ(t, u"\u00b0\u00b1\u00d8%%x%\u00b0%");
  struct Fractions {
    int32_t code;
    double h, v;
  } table[] = {{0, 0, 0},   {1, 1, 0},     {2, 0.5, 0}, {3, 0, 0.5}, {4, 1, 0.5}, {5, 0.5, 0.5},
               {6, 0, 1},   {7, 1, 1},     {8, 0.5, 1}, {9, 0, 0},   {-1, 0, 0}};
  for (const Fractions& f : table) {
    double h = -1, v = -1;
    justification_fractions(f.code, h, v);
    EXPECT_EQ(h, f.h) << f.code;
    EXPECT_EQ(v, f.v) << f.code;
  }
  EXPECT_EQ(flatten_stacks_for_width(u"ab\x1b\\S1/22;cd"), u"ab22cd");
  EXPECT_EQ(flatten_stacks_for_width(u"\x1b\\S2:12/3;"), u"12");    // the upper part when longer
  EXPECT_EQ(flatten_stacks_for_width(u"\x1b\\S1^ 2;"), u"1");       // the blank after "^" does not count
  EXPECT_EQ(flatten_stacks_for_width(u"[[\\S1\\/2^345;x"), u"1/2x");  // "[[" opens a stack too
  EXPECT_EQ(flatten_stacks_for_width(u"a\x1b" u"Db\x1b" u"c[[Uxyz"), u"abcxyz");  // other openers are dropped
  EXPECT_EQ(flatten_stacks_for_width(u"[[ab"), u"[[ab");                  // too short for a stack
}

TEST(TtfText, CodePageIndexOfTheStrokeFonts) {
  struct Case {
    int32_t code, index;
  } cases[] = {{0x80, 0x20AC - 31}, {0x99, 0x2122 - 31}, {0xE9, 0xE9 - 31}, {0xFF, 0xFF - 31},
               {65, 0},             {127, 0},            {256, 0},          {-3, 0}};
  for (Case c : cases) EXPECT_EQ(ansi_char_unicode_index(c.code), c.index) << c.code;
}

TEST_F(TtfOutput, PercentCodesAreMeasuredAsThreeCharacters) {
  EXPECT_NEAR(measure("%%d", 20), measure("%", 20) * 2 + measure("d", 20), 1e-9);
  EXPECT_GT(measure("%%d", 20), measure("\\U+00B0", 20));
  // A drawn "%%d" is the degree sign.
  draw("20%%d", 20, 100, 60, 20);
  const QImage coded = graphics_device.front.copy();
  clear();
  draw("20\\U+00B0", 20, 100, 60, 20);
  EXPECT_EQ(graphics_device.front, coded);
}

TEST_F(TtfOutput, TheLineSpansTheTargetWidth) {
  for (double width : {120.0, 60.0, 41.0}) {  // the bearings of T grow with the stretch
    clear();
    draw("TEXT", 20, 100, width, 20);
    const Box box = ink();
    EXPECT_NEAR(box.left, 20, 2) << width;
    EXPECT_NEAR(box.right + 1, 20 + width, 2) << width;
    EXPECT_NEAR(box.bottom, 100, 1) << width;  // capitals stand on the baseline
    EXPECT_NEAR(box.height(), 20, 1.5) << width;  // capitals as high as the text
  }
}

TEST_F(TtfOutput, JustificationPlacesTheLineAroundThePosition) {
  struct Case {
    int32_t code;
    int32_t left, bottom;  // expected ink box corner for a 100 x 20 line at (200, 100)
  } cases[] = {{0, 200, 100}, {1, 100, 100}, {2, 150, 100}, {5, 150, 90}, {8, 150, 80}, {9, 200, 100}, {-1, 200, 100}};
  for (const Case& c : cases) {
    clear();
    draw("TTT", 200, 100, 100, 20, c.code);
    const Box box = ink();
    EXPECT_NEAR(box.left, c.left, 2) << c.code;
    EXPECT_NEAR(box.bottom, c.bottom, 1) << c.code;
  }
}

TEST_F(TtfOutput, LongLinesAreCutAt255Characters) {
  const std::string text(300, 'l');
  draw(text.substr(0, 255), 10, 100, 380, 20);
  const QImage cut = graphics_device.front.copy();
  clear();
  draw(text, 10, 100, 380, 20);
  EXPECT_EQ(graphics_device.front, cut);
}

TEST_F(TtfOutput, RotatedLinesRunAlongTheAngle) {
  draw("TTTTTT", 200, 20, 150, 20, 0, std::numbers::pi / 2);
  const Box box = ink();
  EXPECT_NEAR(box.bottom, 20, 2);
  EXPECT_NEAR(box.top + 1, 170, 2);
  EXPECT_NEAR(box.right + 1, 200, 1);  // the capitals stand to the left of the upward baseline
  EXPECT_NEAR(box.width(), 20, 1);
}

TEST_F(TtfOutput, StackedFractionsStandAboveOrBelowWithABarForSlash) {
  // Style 0: the upper part raised by 1.333 text heights, the lower on the baseline.
  draw("ab" + esc() + "\\S1/2;cd", 20, 60, 200, 15);
  Box box = ink();
  EXPECT_NEAR(box.top, 60 + 1.333 * 15 + 15, 2);
  EXPECT_GE(box.bottom, 60 - 4);  // only the descender-free letters and "2" reach the baseline
  const int32_t barred_row = longest_row();
  clear();
  draw("ab" + esc() + "\\S1^2;cd", 20, 60, 200, 15);
  EXPECT_LT(longest_row(), barred_row);  // "^" draws no bar
  // Style 2: the upper part on the baseline, the lower lowered by 1.333 heights.
  clear();
  draw(esc() + "\\S2:1/2;", 20, 100, 20, 15);
  box = ink();
  EXPECT_NEAR(box.bottom, 100 - 1.333 * 15, 2);
  EXPECT_NEAR(box.top, 100 + 15, 2);
}

TEST_F(TtfOutput, ABarredStackCentresItsNarrowerPart) {
  // The upper part's ink (raised by 20 pixels) is centred over
  // the lower part's; "cd" follows the wider part.
  const auto centre_of_rows = [](int32_t from, int32_t to) {
    int32_t left = INT32_MAX, right = INT32_MIN;
    for (int32_t y = from; y <= to; ++y)
      for (int32_t x = 0; x < 400; ++x)
        if (at(x, y) != white()) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return (left + right) / 2.0;
  };
  for (const std::string stack : {"\\S1/888;", "\\S888/1;"}) {
    clear();
    draw(esc() + stack, 100, 60, 60, 15);
    EXPECT_NEAR(centre_of_rows(60 + 18, 199), centre_of_rows(40, 60 + 14), 2) << stack;
  }
  clear();
  draw(esc() + "\\S1^888;", 100, 60, 60, 15);  // no bar: both parts start at the stack
  EXPECT_LT(centre_of_rows(60 + 18, 199), centre_of_rows(40, 60 + 14) - 10);
}

TEST_F(TtfOutput, MirroredLinesAreDrawnFromTheirOutlines) {
  draw("FFF", 200, 100, 60, 20);
  const Box plain = ink();
  const int32_t plain_ink = inked();
  clear();
  draw("FFF", 200, 100, 60, 20, 0, 0, -1.0);  // runs leftwards, each glyph mirrored
  const Box mirrored = ink();
  EXPECT_NEAR(mirrored.right + 1, 200, 2);
  EXPECT_NEAR(mirrored.width(), plain.width(), 3);
  EXPECT_NEAR(mirrored.bottom, 100, 1);
  EXPECT_NEAR(inked(), plain_ink, plain_ink / 5);
  EXPECT_EQ(glyph_cache.count, 3);
  clear();
  draw("FFF", 200, 100, 60, -20);  // upside down, below the baseline
  const Box down = ink();
  EXPECT_NEAR(down.top, 100, 1);
  EXPECT_NEAR(down.bottom, 80, 2);
  EXPECT_NEAR(down.left, 200, 2);
  // A long mirrored line fills every glyph record; blanks have no outline.
  clear();
  draw(std::string(254, 'x') + " ", 390, 100, 380, 2, 0, 0, -1.0);
  EXPECT_EQ(glyph_cache.count, 255);
  EXPECT_TRUE(glyph_cache.glyphs[254].points.empty());
  EXPECT_FALSE(glyph_cache.glyphs[0].points.empty());
  free_glyph_cache();
  EXPECT_EQ(glyph_cache.count, 0);
}

TEST_F(TtfOutput, MirroredLinesAreJustifiedAlongTheirOwnDirection) {
  struct Case {
    int32_t code;
    double width_factor, height;
    int32_t left, right;  // expected ink columns of a 100 pixel line at x = 200
  } cases[] = {
      {0, -1.0, 20, 100, 200},   // backwards: it starts at the position and runs left
      {1, -1.0, 20, 200, 300},   // right-aligned: its end (on the left) at the position
      {2, -1.0, 20, 150, 250},   // centred about the position
      {7, -1.0, 20, 200, 300},   // right-aligned in the upper row
      {1, 1.0, -20, 100, 200},   // upside down only: it still runs rightwards
      {1, -1.0, -20, 200, 300},
  };
  for (const Case& c : cases) {
    clear();
    draw("HHH", 200, 100, 100, c.height, c.code, 0, c.width_factor);
    const Box box = ink();
    // Within the side bearings of "H".
    EXPECT_NEAR(box.left, c.left, 6) << c.code << " " << c.width_factor << " " << c.height;
    EXPECT_NEAR(box.right + 1, c.right, 6) << c.code << " " << c.width_factor << " " << c.height;
  }
}

// A mirrored line (drawn from the glyphs' outlines) carries as much ink as
// the same line drawn the right way round, at small and large sizes: its
// glyphs are filled with smoothed edges as the plain line's are, not filled
// and outlined.
TEST_F(TtfOutput, MirroredLinesAreNoHeavierThanPlainOnes) {
  for (double height : {8.0, 14.0, 30.0}) {
    const double natural = measure("Mirrored text ABC", height);
    clear();
    draw("Mirrored text ABC", 10, 60, natural, height);
    const double plain = darkness();
    for (auto [width_factor, text_height] : {std::pair{-1.0, height}, {1.0, -height}, {-1.0, -height}}) {
      clear();
      draw("Mirrored text ABC", width_factor < 0 ? 380 : 10, 100, natural, text_height, 0, 0, width_factor);
      const double mirrored = darkness();
      EXPECT_NEAR(mirrored / plain, 1.0, 0.1)
          << height << " " << width_factor << " " << text_height << ": " << mirrored << " for " << plain;
    }
  }
}

TEST_F(TtfOutput, StemsOfFittedLinesAreStretchedOnlyAsTheFitAsks) {
  // The widest ink run of the row through the stems of "lll", 30 pixels up.
  const auto stem = [] {
    int32_t best = 0, run = 0;
    for (int32_t x = 0; x < 400; ++x) {
      run = at(x, 80) != white() ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  };
  const double natural = measure("lll", 60);
  draw("lll", 200, 50, natural, 60);
  const int32_t plain = stem();
  for (double fit : {1.0, 2.0}) {
    for (int32_t pen : {1, 4}) {  // the current pen does not outline the glyphs
      for (double width_factor : {1.0, -1.0}) {
        clear();
        int32_t width = pen;
        set_line_width(width);
        draw("lll", 200, 50, natural * fit, 60, 0, 0, width_factor);
        EXPECT_NEAR(stem(), plain * fit, 1 + fit) << fit << " " << pen << " " << width_factor;
      }
    }
  }
  int32_t one = 1;
  set_line_width(one);
}

TEST_F(TtfOutput, UnderlinedSectionsAreDrawnUnderlined) {
  // "ab%%Ucd%%Uef" underlines positions 3 and 4 of "abcdef".
  FixedText<256> coded("ab%%Ucd%%Uef"), plain;
  int32_t n = 12, length = 0;
  INDEX_SYM_UNDER(coded, n, plain, length);
  ASSERT_EQ(plain.str(), "abcdef");
  draw("abcdef", 20, 100, 300, 20);
  const int32_t run = longest_row();
  EXPECT_GT(run, 80);   // the underline under "cd": about a third of the line
  EXPECT_LT(run, 120);
  const Box box = ink();
  EXPECT_LT(box.bottom, 100);  // below the baseline
  EXPECT_GT(box.bottom, 100 - 8);
  // A line starting further on in the text finds its sections by position.
  clear();
  put_cstring(1, "cdef");
  double x = 20, y = 100, width = 200, height = 20, angle = 0, factor = 1, obliquing = 0;
  int32_t start = 3, just = 0, bold = 0, own = 0, status = -1;
  ttf_draw_line(x, y, start, width, height, just, angle, factor, obliquing, bold, face_, own, status);
  EXPECT_GT(longest_row(), 80);
  // A start index at the end of the integer range counts from 1.
  clear();
  start = INT32_MAX;
  ttf_draw_line(x, y, start, width, height, just, angle, factor, obliquing, bold, face_, own, status);
  const QImage from_max = graphics_device.front.copy();
  clear();
  start = 1;
  ttf_draw_line(x, y, start, width, height, just, angle, factor, obliquing, bold, face_, own, status);
  EXPECT_EQ(graphics_device.front, from_max);
  INDEX_SYM_UNDER(plain, length, coded, n);  // no codes: no sections
}

TEST_F(TtfOutput, OverAndStrikeThroughLinesStandAboveTheBaseline) {
  // "ab%%Xcd%%Xef" draws a line over positions 3 and 4 of "abcdef", the
  // overline 1.25 text heights above the baseline, the strike-through half
  // a text height (the middle of the capitals).
  const struct {
    void (*index)(TextRef, int32_t&, TextRef, int32_t&);
    const char* coded;
    double rise;
  } cases[] = {{INDEX_SYM_OVER, "ab%%Ocd%%Oef", 1.25}, {INDEX_SYM_STRIKE, "ab%%Kcd%%Kef", 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coded);
    XJPRTW = XjPrtwBlock{};
    FixedText<256> coded(c.coded), plain;
    int32_t n = 12, length = 0;
    c.index(coded, n, plain, length);
    ASSERT_EQ(plain.str(), "abcdef");
    clear();
    draw("abcdef", 20, 100, 300, 20);
    int32_t best = 0, best_row = -1;
    for (int32_t y = 0; y < 200; ++y) {
      int32_t run = 0;
      for (int32_t x = 0; x < 400; ++x) {
        run = at(x, y) != white() ? run + 1 : 0;
        if (run > best) best = run, best_row = y;
      }
    }
    EXPECT_GT(best, 80);  // about a third of the line
    EXPECT_LT(best, 120);
    EXPECT_NEAR(best_row, 100 + c.rise * 20, 2.0);
  }
  XJPRTW = XjPrtwBlock{};
}

// Characters the face lacks come from an installed face that holds them
// (the test set-up installs a Chinese face, WenQuanYi Micro Hei): the glyphs
// of "中" and "文" name a fallback face, "A" the font's own, and "中" is drawn
// with its middle stroke, where the missing glyph's empty box has no ink.
TEST_F(TtfOutput, MissingCharactersComeFromAnInstalledFaceThatHasThem) {
  const std::u16string text = u"\u4E2D\u6587A";
  quint32 glyphs[3] = {};
  TtfLogFont font;
  font.face_name = "Liberation Sans";
  font.height = 40;
  font.weight = 400;
  const TtfLogFont previous = ttf_select_font(font);
  text_glyphs(text.data(), 3, glyphs);
  const bool supported = selected_face_raw_font(glyphs[0], 40).supportsCharacter(QChar(0x4E2D));
  ttf_select_font(previous);
  ASSERT_GE(glyph_face(glyphs[0]), 1u) << "no installed face holds the character";
  EXPECT_EQ(glyph_face(glyphs[1]), glyph_face(glyphs[0])) << "one fallback face serves both";
  EXPECT_EQ(glyph_face(glyphs[2]), 0u);
  EXPECT_NE(glyph_index(glyphs[0]), 0u);
  EXPECT_TRUE(supported);

  draw("\\U+4E2D", 100, 100, 40, 40);
  const Box box = ink();
  ASSERT_GT(box.width(), 20);
  ASSERT_GT(box.height(), 20);
  const int32_t mid_x = (box.left + box.right) / 2, mid_y = (box.bottom + box.top) / 2;
  int32_t middle = 0;
  for (int32_t x = mid_x - 2; x <= mid_x + 2; ++x) middle += at(x, mid_y) != white();
  for (int32_t y = mid_y - 2; y <= mid_y + 2; ++y) middle += at(mid_x, y) != white();
  EXPECT_GT(middle, 0) << "the middle stroke of the character, not an empty box";
}

TEST_F(TtfOutput, ALineStartingOutsideTheViewDrawsWhatReachesIntoIt) {
  // Each line is drawn once inside the view and once moved by whole pixels
  // so that it starts outside: what lands in the view must be the inside
  // picture moved, however far the start lies from the edge.
  struct Case {
    std::string text;
    double x, y, width, height, angle;
    int32_t dx, dy;  // the move, view pixels
  };
  const Case cases[] = {
      {"Vistrane draws this line", 10, 100, 380, 20, 0, -300, 0},  // the tail comes in from the left
      {"l", 150, 30, 20, 150, 0, 0, -150},  // a tall narrow letter rises from below
      // Running down from beyond the picture's left edge: the letter stands
      // to the right of its baseline, much farther than its advance.
      {"l", 10, 150, 20, 150, -std::numbers::pi / 2, -110, 0},
      {"TTTTTT", 200, 20, 150, 20, std::numbers::pi / 2, 0, -120},  // runs up into the view
      {"abcdefghij" + esc() + "\\S1/2;klmnop", 350, 100, 300, 15, std::numbers::pi, 250, 0},  // later pieces only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    clear();
    draw(c.text, c.x, c.y, c.width, c.height, 0, c.angle);
    const QImage inside = graphics_device.front.copy();
    clear();
    draw(c.text, c.x + c.dx, c.y + c.dy, c.width, c.height, 0, c.angle);
    int32_t shown = 0, differing = 0;
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 400; ++x) {
        const int32_t sx = x - c.dx, sy = y - c.dy;
        if (sx < 0 || sx >= 400 || sy < 0 || sy >= 200) continue;
        const QRgb expected = inside.pixel(to_device_x(sx), to_device_y(sy)) & 0xffffff;
        shown += expected != white();
        differing += at(x, y) != expected;
      }
    EXPECT_GT(shown, 20) << "the moved line reaches into the view";
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(TtfOutput, NothingIsDrawnWhenSuppressedEmptyOrWithoutAFace) {
  int32_t on = 1, off = 0;
  set_no_draw(on);
  draw("Hello", 20, 100, 100, 20);
  set_no_draw(off);
  draw("\\U+0001\\U+0002", 20, 100, 100, 20);  // no measurable width
  draw("", 20, 100, 100, 20);
  draw("Hello", 20, 100, 100, 20, 0, 0, 1.0, 57);
  EXPECT_EQ(inked(), 0);
}

}  // namespace

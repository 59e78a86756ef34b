#include "text/stroke_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entity_records.h"
#include "database/local_axes.h"
#include "text/line_state.h"
#include "text/testing/stroke_capture.h"
#include "text/text_widths.h"

namespace {

constexpr int32_t kMove = 16777216;

// Every test glyph is one upward stroke 10 units long, 1 unit right of its
// origin, and advances 10 units; the text is 40 high (steps of 0.01).
class StrokeDriver : public StrokeCapture {
 protected:
  void SetUp() override {
    StrokeCapture::SetUp();
    XJLOCA.symbol_in_use = 0;
    XJTEXT = XjTextBlock{};
    XJCML.ltype = 0;
    XJCML.thick = 0;
  }
  static void bars(TestFont& font, const std::string& codes, int32_t length = 1000) {
    for (char c : codes) bar(font, static_cast<unsigned char>(c), length);
  }
  static void bar(TestFont& font, int32_t code, int32_t length = 1000) {
    font.glyph(code, 1200, 0, 0, {{kMove + 100, 0}, {100, length}});
  }
  // Measures the text as the symbol drawer does, then draws it at (x, y);
  // a width or height given overrides the measured one.
  static void draw(const std::string& s, double x = 0.0, double y = 0.0, double width = -1.0,
                   double height = -1.0) {
    FixedText<256> text;
    text.assign(s);
    int32_t n = static_cast<int32_t>(s.size()), prefer_stroke = 0, stop = 0;
    double w = 0.0, h = 0.0, z = 0.0;
    SYMWID(text, n, w, h, prefer_stroke);
    if (width >= 0.0) w = width;
    if (height >= 0.0) h = height;
    SYMDRW(text, n, x, y, z, w, h, stop);
  }
  // The strokes of the glyphs: (x, y) of their feet, in drawing order.
  static std::vector<std::pair<double, double>> feet() {
    std::vector<std::pair<double, double>> out;
    for (const Segment& s : segments())
      if (s[0] == s[3]) out.push_back({s[0], s[1]});
    return out;
  }
  static void expect_foot(const std::pair<double, double>& foot, double x, double y) {
    EXPECT_NEAR(foot.first, x, 1e-9);
    EXPECT_NEAR(foot.second, y, 1e-9);
  }
};

TEST_F(StrokeDriver, TextsBelowAPixelAreSkippedOrBoxed) {
  TestFont font(3);
  bars(font, "AB");
  fake_text_services().current_scale_unit = 100.0;  // one pixel is 100 units
  draw("AB", 0.0, 0.0, 29.0, 29.0);
  EXPECT_TRUE(segments().empty()) << "below 0.3 pixel nothing is drawn";
  g_print_running = 1;
  draw("AB", 0.0, 0.0, 29.0, 29.0);
  EXPECT_EQ(feet().size(), 2u) << "a print strokes every text";
  g_print_running = 0;
  forget_segments();

  // From 0.3 up to 0.396 pixel: two characters are a box, one is stroked.
  draw("AB", 0.0, 0.0, 35.0, 35.0);
  ASSERT_EQ(segments().size(), 4u);
  EXPECT_TRUE(feet().size() == 2u) << "the box's two upright sides";
  forget_segments();
  draw("A", 0.0, 0.0, 35.0, 35.0);
  EXPECT_EQ(segments().size(), 1u);
  forget_segments();
  text_switches.linetype_text = 1;  // line-type element texts are never boxed
  draw("AB", 0.0, 0.0, 35.0, 35.0);
  EXPECT_EQ(segments().size(), 2u);
  text_switches.linetype_text = 0;
  forget_segments();
  draw("AB", 0.0, 0.0, 40.0, 40.0);
  EXPECT_EQ(segments().size(), 2u) << "from 0.396 pixel on the text is stroked";
}

TEST_F(StrokeDriver, JustificationFourStartsAFullWidthLeftAndHalfAHeightDown) {
  TestFont font(3);
  bars(font, "AB");
  draw("AB", 100.0, 100.0);
  ASSERT_EQ(feet().size(), 2u);
  const auto left = feet();
  forget_segments();
  XJCMS.justification = 4;
  draw("AB", 100.0, 100.0);
  ASSERT_EQ(feet().size(), 2u);
  // W = 20, dx = 1 (the first glyph's start offset): 22 left, 20 down.
  expect_foot(feet()[0], left[0].first - 22.0, left[0].second - 20.0);
  expect_foot(feet()[1], left[1].first - 22.0, left[1].second - 20.0);
}

TEST_F(StrokeDriver, AStackedFractionRaisesItsNumeratorAndDrawsItsBar) {
  TestFont font(3);
  bars(font, "12X/\\");
  draw("\x1b\\S1/2;X");
  const auto f = feet();
  ASSERT_EQ(f.size(), 3u);
  const std::vector<Segment> all = segments();
  // Kind 1: the one 1.3333 H up, the bar at 1.1667 H, the two on the base line.
  const double H = 40.0;
  const double base = f[1].second;
  EXPECT_NEAR(f[0].second - base, 1.3333 * H, 1e-9);
  bool bar_found = false;
  for (const Segment& s : all)
    if (s[1] == s[4] && s[0] != s[3]) {
      bar_found = true;
      EXPECT_NEAR(s[1] - base, 1.1667 * H, 1e-9);
    }
  EXPECT_TRUE(bar_found);
  // The X after the stack starts at the stack's end, past both parts.
  EXPECT_GT(f[2].first, f[0].first);
  EXPECT_NEAR(f[2].second, base, 1e-9);

  // "\/" keeps the numerator open: the slash is drawn as a character, at the
  // numerator's height, and no bar.
  forget_segments();
  draw("\x1b\\S1\\/2;");
  const auto g = feet();
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(segments().size(), 3u) << "no fraction bar";
  EXPECT_NEAR(g[1].second, g[0].second, 1e-9);
  EXPECT_NEAR(g[2].second, g[0].second, 1e-9);
  EXPECT_NEAR(g[1].first - g[0].first, 10.0, 1e-9);
}

TEST_F(StrokeDriver, MissingCharactersAreReplaced) {
  // A kind-0 font of 96 characters draws code 200 as the underscore.
  {
    TestFont font(0, 96);
    bar(font, '_', 700);
    draw("\xc8");
    ASSERT_FALSE(segments().empty());
    EXPECT_NEAR(segments().back()[4] - segments().back()[1], 7.0, 1e-9);
  }
  forget_segments();
  // An indexed font without 0x80 draws the euro sign (U+20AC) for that byte.
  {
    TestFont font(3);
    bar(font, 0x20AC, 300);
    draw("\x80");
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_NEAR(segments()[0][4] - segments()[0][1], 3.0, 1e-9);
  }
  forget_segments();
  // Code 127 is never drawn.
  {
    TestFont font(3);
    bars(font, "A\x7f");
    draw("A\x7f" "A");
    EXPECT_EQ(segments().size(), 2u);
  }
}

TEST_F(StrokeDriver, ARaisedRunIsHalfAHeightUpAtTwoThirdsOfTheSize) {
  TestFont font(3);
  bars(font, "ABC");
  draw("A\x1bUB\x1b" "C");
  const std::vector<Segment> s = segments();
  ASSERT_EQ(s.size(), 3u);
  const double H = 40.0;
  EXPECT_NEAR(s[1][1] - s[0][1], 0.5 * H, 1e-9);
  EXPECT_NEAR(s[1][4] - s[1][1], 10.0 * 0.6667, 1e-9) << "two thirds of the size";
  EXPECT_NEAR(s[2][1], s[0][1], 1e-9) << "back on the base line";
  EXPECT_NEAR(s[2][4] - s[2][1], 10.0, 1e-9);
  EXPECT_NEAR(XJCMS.y_step, 0.01, 1e-12) << "the steps are the full size's again";

  // An escape at the very end opens nothing and reads nothing past the text.
  forget_segments();
  draw("AB\x1b");
  EXPECT_EQ(segments().size(), 2u);
  EXPECT_NEAR(XJCMS.y_step, 0.01, 1e-12);
}

TEST_F(StrokeDriver, UnderOverAndStrikeThroughLinesRunAlongTheirSections) {
  TestFont font(3);
  bars(font, "ABC");
  XJTEXT.rec.word(symbol_word::kTextCodes) = 1;
  draw("%%uAB%%u%%oC");
  const std::vector<Segment> s = segments();
  ASSERT_EQ(s.size(), 5u);
  const auto f = feet();
  ASSERT_EQ(f.size(), 3u);
  // The string starts where the first glyph stands (its stroke 1 unit to the
  // right); the glyphs' start offsets dx and dy are 1 unit each.
  const double H = 40.0, dy = 1.0;
  const double y0 = f[0].second, x0 = f[0].first - 1.0;
  // Underline: characters 1-2, at dy - H/4; overline: character 3, at dy + 1.25 H.
  EXPECT_NEAR(s[3][0], x0 + 1.0, 1e-9);
  EXPECT_NEAR(s[3][3], x0 + 21.0, 1e-9);
  EXPECT_NEAR(s[3][1], y0 + dy - H / 4, 1e-9);
  EXPECT_NEAR(s[4][0], x0 + 21.0, 1e-9);
  EXPECT_NEAR(s[4][3], x0 + 31.0, 1e-9);
  EXPECT_NEAR(s[4][1], y0 + dy + 1.25 * H, 1e-9);

  // Strike-through: characters 2-3, through the middle of the capitals.
  forget_segments();
  draw("A%%kBC");
  const std::vector<Segment> k = segments();
  ASSERT_EQ(k.size(), 4u);
  EXPECT_NEAR(k[3][0], x0 + 11.0, 1e-9);
  EXPECT_NEAR(k[3][3], x0 + 31.0, 1e-9);
  EXPECT_NEAR(k[3][1], y0 + dy + 0.5 * H, 1e-9);
  EXPECT_NEAR(k[3][4], k[3][1], 1e-9);
}

TEST_F(StrokeDriver, AHiddenTextIsNotDrawn) {
  TestFont font(3);
  bars(font, "AB");
  FixedText<8> text("AB");
  int32_t n = -2, stop = 0;
  double x = 0, y = 0, z = 0, w = 20, h = 40;
  SYMDRW(text, n, x, y, z, w, h, stop);
  EXPECT_TRUE(segments().empty());
}

}  // namespace

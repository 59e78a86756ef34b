// The SHX metrics table: the rows drawings rely on, the rows measured from
// the program's stroke fonts, and the widths, bearings and gaps that text
// layouts take from them.
#include "dwgread/shx_metrics.h"

#include <gtest/gtest.h>

#include <string>

#include "dwgread/staged_entities.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kSimplex = 0, kTxt = 1, kShxRomans = 4, kIsocp = 10, kShxGdt = 12, kAsSym = 13;

TEST(ShxMetrics, KnownRowsAreAsGiven) {
  const struct {
    int32_t font, code;
    ShxMetrics row;
  } cases[] = {
      {kSimplex, 'A', {0.7619f, 1.0476f, 0, 1.0f}},     {kSimplex, 'I', {0, 0.381f, 0, 1.0f}},
      {kSimplex, 'g', {0.5714f, 0.9048f, 0, 0.6667f}},  {kTxt, 'W', {1.0f, 1.3333f, 0, 1.0f}},
      {kIsocp, 'A', {0.6f, 0.9f, 0.15f, 0.95f}},        {kShxGdt, 'i', {1.5f, 1.6905f, 0.0952f, 1.0f}},
      {kAsSym, 'A', {0, 0.3f, 0, 0}},                   {kAsSym, 200, {0, 0.3f, 0, 0}},
  };
  for (const auto& c : cases) {
    const ShxMetrics* m = shx_metrics(c.font, c.code);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->glyph_width, c.row.glyph_width) << c.font << " " << c.code;
    EXPECT_EQ(m->advance, c.row.advance) << c.font << " " << c.code;
    EXPECT_EQ(m->left_bearing, c.row.left_bearing) << c.font << " " << c.code;
    EXPECT_EQ(m->top, c.row.top) << c.font << " " << c.code;
  }
  EXPECT_EQ(shx_metrics(kSimplex, '(')->top, 1.1905f);
  EXPECT_EQ(shx_metrics(kShxGdt, 'g')->top, 1.2381f);
  EXPECT_EQ(shx_metrics(-1, 'A'), nullptr);
  EXPECT_EQ(shx_metrics(14, 'A'), nullptr);
  EXPECT_EQ(shx_metrics(kSimplex, 31), nullptr);
  EXPECT_EQ(shx_metrics(kSimplex, 259), nullptr);
}

TEST(ShxMetrics, OtherRowsAreMeasuredFromTheStrokeFonts) {
  // The blank has no strokes; letters have ink within their advance; the
  // symbol font's signs lie at 94..122.
  EXPECT_EQ(shx_metrics(kShxRomans, ' ')->top, -9.9f);
  for (int32_t font : {kSimplex, kShxRomans, kIsocp}) {
    for (int32_t code = 'B'; code <= 'Z'; ++code) {
      if (code == 'I') continue;  // one upright stroke: no width
      const ShxMetrics* m = shx_metrics(font, code);
      EXPECT_GT(m->glyph_width, 0.2f) << font << " " << code;
      EXPECT_LE(m->left_bearing + m->glyph_width, m->advance + 0.01f) << font << " " << code;
      EXPECT_NEAR(m->top, 1.0f, 0.06f) << font << " " << code;
    }
    EXPECT_LT(shx_metrics(font, 'x')->top, 0.8f);
    // Accented capitals stand above the capitals.
    EXPECT_GT(shx_metrics(font, 0xC9)->top, 1.05f);
  }
  EXPECT_GT(shx_metrics(kAsSym, 100)->top, 0.0f);
  EXPECT_GT(shx_metrics(kAsSym, 100)->advance, 0.3f);
}

TEST(ShxMetrics, WidthsBearingsAndGaps) {
  staged_text.width_factor = 1.0;
  // Advance of A, glyph width of g; trailing blanks removed.
  EXPECT_NEAR(shx_text_width("Ag  ", kSimplex, 2.0), (1.0476 + 0.5714) * 2.0, 1e-5);
  staged_text.width_factor = 0.5;
  EXPECT_NEAR(shx_text_width("A", kSimplex, 2.0), 0.7619 * 2.0 * 0.5, 1e-5);
  staged_text.width_factor = 1.0;
  // No record, no width: empty texts, blanks only, codes below 32, unknown fonts.
  EXPECT_EQ(shx_text_width("", kSimplex, 2.0), 0.0);
  EXPECT_EQ(shx_text_width("   ", kSimplex, 2.0), 0.0);
  EXPECT_EQ(shx_text_width("\x01\x1f", kSimplex, 2.0), 0.0);
  EXPECT_EQ(shx_text_width("A\x09", kSimplex, 1.0), 0.0);
  EXPECT_EQ(shx_text_width("A", -1, 2.0), 0.0);

  EXPECT_NEAR(shx_left_bearing('A', kIsocp, 2.0), 0.3, 1e-6);
  EXPECT_EQ(shx_left_bearing(int32_t(static_cast<signed char>(0xC9)), kIsocp, 2.0), 0.0);
  EXPECT_EQ(shx_left_bearing('A', -1, 2.0), 0.0);
  EXPECT_NEAR(shx_right_gap('A', kIsocp, 2.0), (0.9 - 0.6 - 0.15) * 2.0, 1e-6);
  EXPECT_NEAR(shx_right_gap('A', -1, 2.0), 0.4, 1e-12);
  EXPECT_NEAR(shx_right_gap(9, kIsocp, 2.0), 0.4, 1e-12);

  int32_t font = kShxGdt, code = 'i', control = 9;
  double height = 2.0, factor = 1.5, left = -1, right = -1;
  stacked_text_offsets(font, code, height, factor, left, right);
  EXPECT_NEAR(left, 0.0952 * 3.0, 1e-5);
  EXPECT_NEAR(right, (1.6905 - 1.5 - 0.0952) * 3.0, 1e-5);
  stacked_text_offsets(font, control, height, factor, left, right);
  EXPECT_EQ(left, 0.0);
  EXPECT_NEAR(right, 0.2 * 3.0, 1e-12);

  std::string blanks = "   ", word = "ab  ";
  trim_trailing_blanks(blanks);
  trim_trailing_blanks(word);
  EXPECT_EQ(blanks, "");
  EXPECT_EQ(word, "ab");
}

}  // namespace

// The shipped default font measured and stroked: every character ends where
// the width pass says, and its strokes stay within its cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "database/counters.h"
#include "database/font_table.h"
#include "runtime/engine_paths.h"
#include "testing/test_paths.h"
#include "text/font_loader.h"
#include "text/testing/stroke_capture.h"
#include "text/text_layout.h"
#include "text/text_widths.h"

namespace {

class ShippedFontStrokes : public StrokeCapture {
 protected:
  void SetUp() override {
    StrokeCapture::SetUp();
    XJPAWD = XjPawdBlock{};
    XJPAWD.program_dir.assign(std::string(VT_FONT_DIR) + "/");
    XJPAWD.program_dir_len = static_cast<int32_t>(std::string(VT_FONT_DIR).size()) + 1;
    XJCONT.font_count = 0;
    XJFONT = XjFontBlock{};
    reset_text_state();
    FixedText<256> name("SIMPLEX_UF");
    int32_t error = 0, font = 0;
    SYMLDF(name, error, font);
    ASSERT_EQ(error, 0);
    int32_t justification = 0;
    double cosine = 1.0, sine = 0.0, height = 10.0, width_factor = 1.0, obliquing = 0.0;
    SYMSET(font, justification, cosine, sine, height, width_factor, obliquing);
  }
  void TearDown() override {
    XJPAWD = XjPawdBlock{};
    StrokeCapture::TearDown();
  }
};

TEST_F(ShippedFontStrokes, CharactersEndWhereTheyAreMeasured) {
  const std::string text = "AOgB%&@Wij0123456789";
  FixedText<256> t(text);
  int32_t n = static_cast<int32_t>(text.size()), prefer_stroke = 1;
  double width = 0.0, height = 0.0;
  SYMWID(t, n, width, height, prefer_stroke);
  ASSERT_GT(width, 0.0);
  double x = 0.0, y = 0.0, z = 0.0;
  int32_t transform = 1;
  for (int32_t i = 1; i <= n; ++i) {
    forget_segments();
    int32_t k = static_cast<unsigned char>(text[static_cast<size_t>(i - 1)]) - 31;
    const double start = x;
    SYMDR1(k, x, y, z, transform);
    EXPECT_NEAR(x, XJPRTW.char_end(i), 1e-9) << text[static_cast<size_t>(i - 1)];
    EXPECT_FALSE(segments().empty()) << text[static_cast<size_t>(i - 1)];
    for (const Segment& s : segments()) {
      for (double sx : {s[0], s[3]}) {
        EXPECT_GE(sx, start - 1.0) << text[static_cast<size_t>(i - 1)];
        EXPECT_LE(sx, x + 1.0) << text[static_cast<size_t>(i - 1)];
      }
      for (double sy : {s[1], s[4]}) {
        EXPECT_GE(sy, -5.0) << text[static_cast<size_t>(i - 1)];
        EXPECT_LE(sy, 15.0) << text[static_cast<size_t>(i - 1)];
      }
    }
  }
  EXPECT_NEAR(x, width, 1e-9);
}

TEST_F(ShippedFontStrokes, TextsAreMeasuredUpTo256Characters) {
  const std::string text(300, 'A');
  FixedText<300> t(text);
  int32_t n = 300, prefer_stroke = 1;
  double width = 0.0, height = 0.0;
  SYMWID(t, n, width, height, prefer_stroke);
  EXPECT_NEAR(width, 256 * (XJCMS1.width('A' - 31) - 200) * XJCMS.x_step, 1e-9);
  EXPECT_EQ(XJPRTW.last_char, 256);
}

// Cyrillic letters at their Unicode codes: stroked within their cells, capitals
// up to the capital height, Й and Ё with their marks above it.
TEST_F(ShippedFontStrokes, CyrillicLettersAreStrokedAtTheirUnicodeCodes) {
  struct Case {
    int32_t code;
    double top_min, top_max;  // highest stroke point, text height 10
  };
  const Case cases[] = {
      {0x416, 9.5, 10.5},   // Ж
      {0x418, 9.5, 10.5},   // И
      {0x419, 11.0, 14.0},  // Й
      {0x401, 11.0, 14.0},  // Ё
      {0x42F, 9.5, 10.5},   // Я
      {0x436, 6.0, 7.5},    // ж
      {0x44F, 6.0, 7.5},    // я
      {0x44D, 6.0, 7.5},    // э
      {0x451, 7.5, 11.0},   // ё
  };
  size_t plain_i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    forget_segments();
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t k = c.code - 31, transform = 1;
    SYMDR1(k, x, y, z, transform);
    ASSERT_FALSE(segments().empty());
    EXPECT_NEAR(x, (XJCMS1.width(k) - 200) * XJCMS.x_step, 1e-9);
    EXPECT_GT(x, 3.0);
    double top = -1e9, bottom = 1e9;
    for (const Segment& s : segments()) {
      for (double sx : {s[0], s[3]}) {
        EXPECT_GE(sx, -1.0);
        EXPECT_LE(sx, x + 1.0);
      }
      top = std::max({top, s[1], s[4]});
      bottom = std::min({bottom, s[1], s[4]});
    }
    EXPECT_GE(top, c.top_min);
    EXPECT_LE(top, c.top_max);
    EXPECT_GE(bottom, -0.1);
    if (c.code == 0x418) plain_i = segments().size();
    if (c.code == 0x419) {
      EXPECT_GT(segments().size(), plain_i) << "Й is И with a breve";
    }
  }
}

// Every Cyrillic capital stands at the capital height and every small letter
// (but б and ф, which rise to it, and й with its breve) at the small letters'
// height: no letter of one case stands in for the other.
TEST_F(ShippedFontStrokes, CyrillicLettersHaveTheHeightOfTheirCase) {
  for (int32_t code = 0x410; code <= 0x44F; ++code) {
    if (code == 0x419 || code == 0x431 || code == 0x439 || code == 0x444) continue;
    SCOPED_TRACE(code);
    forget_segments();
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t k = code - 31, transform = 1;
    SYMDR1(k, x, y, z, transform);
    double top = -1e9;
    for (const Segment& s : segments()) top = std::max({top, s[1], s[4]});
    if (code < 0x430) {
      EXPECT_NEAR(top, 10.0, 0.5);
    } else {
      EXPECT_NEAR(top, 14.0 / 21.0 * 10.0, 0.6);
    }
  }
}

}  // namespace

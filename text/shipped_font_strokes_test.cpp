// The shipped default font measured and stroked: every character ends where
// the width pass says, and its strokes stay within its cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "database/counters.h"
#include "database/font_table.h"
#include "runtime/engine_paths.h"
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

}  // namespace

// The width cache: one record per font key, measured lazily at height 8192
// and scaled.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "graphics/upcalls.h"
#include "runtime/testing/qt_app.h"
#include "text/ttf_device.h"

namespace {

class TtfWidths : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    free_width_cache();
    set_width_scale(1.0);
    previous_ = ttf_select_font(font("Liberation Sans"));
  }
  void TearDown() override {
    ttf_select_font(previous_);
    free_width_cache();
  }
  static TtfLogFont font(const char* face, int32_t weight = 400, int32_t height = 20) {
    TtfLogFont f;
    f.face_name = face;
    f.weight = weight;
    f.height = height;
    return f;
  }
  static double width(const std::u16string& text, double height) {
    double w = 0, cell = 0;
    text_extent(height, text.c_str(), -1, w, cell);
    return w;
  }

  TtfLogFont previous_;
};

TEST_F(TtfWidths, SizesOfOneFaceShareARecordAndBoldHasItsOwn) {
  const double small = width(u"Hello", 10);
  ttf_select_font(font("Liberation Sans", 400, 50));
  const double large = width(u"Hello", 50);
  EXPECT_EQ(width_cache_records(), 1);
  EXPECT_NEAR(large, 5 * small, 1e-9);
  ttf_select_font(font("Liberation Sans", 700, 10));
  const double bold = width(u"Hello", 10);
  EXPECT_EQ(width_cache_records(), 2);
  EXPECT_GT(bold, small);
  ttf_select_font(font("Liberation Sans", 400, -10));  // a negative height is another key
  width(u"Hello", 10);
  EXPECT_EQ(width_cache_records(), 3);
}

TEST_F(TtfWidths, MeasuresOnlyThePagesOfCodesInUse) {
  width(u"Hello", 10);
  EXPECT_EQ(width_cache_measured(), 256);
  width(u"abc\u00e9", 10);  // the same page
  EXPECT_EQ(width_cache_measured(), 256);
  width(u"\u20ac", 10);
  EXPECT_EQ(width_cache_measured(), 512);
  free_width_cache();
  EXPECT_EQ(width_cache_records(), 0);
}

TEST_F(TtfWidths, ALackingCharacterTakesTheFaceItsPageWouldHaveMatchedWhenMeasured) {
  // The star lacks from Liberation Sans; DejaVu Sans and WenQuanYi have it,
  // WenQuanYi alone the ideograph. Which fallback face a lacking character
  // gets depends on the faces found before it, page by page in the order the
  // pages were first measured: matching a page's lacking characters only when
  // one of them is used must find the same faces as matching at once.
  struct Case {
    const char* face;
    int32_t weight;
    uint8_t italic;
  };
  for (const Case& c : {Case{"Liberation Sans", 400, 0}, Case{"Liberation Serif", 700, 0},
                        Case{"Liberation Sans", 400, 1}, Case{"No Such Face", 400, 0}}) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight) + " " + std::to_string(c.italic));
    TtfLogFont f = font(c.face, c.weight);
    f.italic = c.italic;
    ttf_select_font(f);
    // At once: each page's lacking characters used as soon as it is measured.
    free_width_cache();
    width(u"\u263a\u2605", 10);
    width(u"\u4e2d", 10);
    quint32 at_once[3];
    text_glyphs(u"\u2605\u4e2d\u00e9", 3, at_once);
    const double widths_at_once = width(u"\u2605", 10) + 2 * width(u"\u4e2d", 10);
    // Later: the star's page measured first through a character the face has,
    // the ideograph's page after it, the star used last.
    free_width_cache();
    width(u"\u263a", 10);
    width(u"\u4e2d", 10);
    quint32 later[3];
    text_glyphs(u"\u2605\u4e2d\u00e9", 3, later);
    EXPECT_EQ(width(u"\u2605", 10) + 2 * width(u"\u4e2d", 10), widths_at_once);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(later[i], at_once[i]) << i;
    EXPECT_NE(later[1], 0u) << "an installed face holds the ideograph";
  }
}

TEST_F(TtfWidths, WidthsScaleWithHeightAndWidthFactor) {
  // Liberation Sans: "H" advances 1479 of 2048 units.
  EXPECT_NEAR(width(u"H", 8192), std::round(1479.0 * 4), 1e-9);
  set_width_scale(-0.5);  // the magnitude counts
  EXPECT_DOUBLE_EQ(width_scale(), 0.5);
  EXPECT_NEAR(width(u"HH", 8192), std::round(1479.0 * 4), 1e-9);
  // Codes below 32 have no width.
  EXPECT_EQ(width(u"\u0001\u001b", 100), 0.0);
  double w = 0, cell = 0;
  text_extent(20, u"HHH", 1, w, cell);
  EXPECT_NEAR(w, width(u"H", 20), 1e-12);
  EXPECT_GT(cell, 20.0);  // ascent and descent exceed the em
}

TEST_F(TtfWidths, AdvancesRoundAlongTheRunningSum) {
  const std::u16string text = u"iiiiiiiiiiiiiiiiiiii";  // twenty narrow letters
  int32_t advances[20];
  for (double height : {7.0, 9.3, 13.0}) {
    text_advances(height, text.c_str(), -1, advances);
    const int32_t sum = std::accumulate(advances, advances + 20, 0);
    EXPECT_EQ(sum, static_cast<int32_t>(std::trunc(width(text, height) + 0.5))) << height;
    for (int32_t a : advances) EXPECT_LE(std::abs(a - advances[0]), 1) << height;
  }
}

TEST_F(TtfWidths, AWidthFactorOfExactlyOneLeavesTheWidthToTheFont) {
  TtfLogFont f = font("Liberation Sans", 400, 100);
  fit_logfont_width(f, 1.0);
  EXPECT_EQ(f.width, 0);
  fit_logfont_width(f, 1.0000001);
  EXPECT_GT(f.width, 0);
  const int32_t plain = f.width;
  fit_logfont_width(f, -2.0);
  EXPECT_NEAR(f.width, 2 * plain, 1);
  EXPECT_EQ(ttf_selected_font().height, 20);  // the selection is restored
  // The average width comes from the font at its height.
  set_width_scale(1.0);
  ttf_select_font(f);
  EXPECT_NEAR(text_metrics(100).average_char_width, plain, 1.0);
}

}  // namespace

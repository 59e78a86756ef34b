// The TrueType hand-off draws each line of a text with its face, by pixels in
// the kernel fixture's 64 x 48 view (one pixel per drawing unit).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/local_axes.h"
#include "graphics/device.h"
#include "graphics/testing/kernel_fixture.h"
#include "runtime/string_slots.h"
#include "text/fakes/text_services_fakes.h"
#include "text/stroke_text.h"
#include "text/text_state.h"
#include "text/text_widths.h"
#include "text/ttf_fonts.h"

namespace {

// Draws short texts through SYMDRW_TTF and judges them by the box and number of non-white pixels
// left in a band of rows. Setup registers the face in the font table and links it to font 1 before
// any text is drawn. Ink accumulates on the front image, so a test that draws twice must clear it
// in between. The last test draws nothing and checks only the choice between stroked and TrueType
// text.
struct Ink {
  // The bounds start inverted so that the first pixel found replaces all four; with a count of 0
  // they mean nothing.
  int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};

// Font 1 is drawn with the face "DejaVu Sans"; texts are 8 high.
class TtfHandOff : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    fake_text_services() = FakeTextServices{};
    XJLOCA = XjLocaBlock{};
    // Must come before init_ttf_table, which reads the ini path from this block, and before the
    // face index is stored in it.
    XJFONT = XjFontBlock{};
    init_ttf_table();
    put_cstring(1, "DejaVu Sans");
    int32_t index = -1, status = 0;
    get_ttf_font(index, status);
    ASSERT_EQ(status, 0);
    XJFONT.ttf_index[0] = index;
    XJCMS = XjCmsBlock{};
    XJCMS.font_number = 1;
    XJCMS.height = 8.0;
  }
  void TearDown() override {
    XJFONT = XjFontBlock{};
    KernelTest::TearDown();
  }
  static void hand_off(const std::string& s, double x, double y, double width) {
    FixedText<64> text;
    text.assign(s);
    int32_t n = static_cast<int32_t>(s.size());
    double z = 0.0;
    SYMDRW_TTF(text, n, x, y, z, width);
  }
  static void clear() { graphics_device.front.fill(Qt::white); }
  // Both row limits are inclusive, and rows count upward as drawing y does, so a lower line of
  // text lies in a smaller band.
  static Ink ink(int32_t y0, int32_t y1) {
    Ink b;
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = 0; x < 64; ++x)
        if (at(x, y) != white()) {
          b.x0 = std::min(b.x0, x);
          b.x1 = std::max(b.x1, x);
          b.y0 = std::min(b.y0, y);
          b.y1 = std::max(b.y1, y);
          ++b.count;
        }
    return b;
  }
};

TEST_F(TtfHandOff, EachLineGoesOverOneAndAHalfHeightsBelowTheLast) {
  // The literal is split because a hex escape takes every hex digit after it and would swallow
  // "CD".
  hand_off(std::string("AB\x7f") + "CD", 4.0, 30.0, 12.0);
  const Ink first = ink(29, 47), second = ink(14, 28), below = ink(0, 13);
  EXPECT_GT(first.count, 10);
  EXPECT_GT(second.count, 10) << "CD, 12 units lower";
  EXPECT_EQ(below.count, 0);
  EXPECT_NEAR(second.x0, first.x0, 1) << "both lines start at the insertion x";
  // The step is 1.5 text heights: 1.5 * 8 = 12, taking the baseline from 30 to 18.
  EXPECT_NEAR(first.y0 - second.y0, 12, 1);
  // The last line handed over is "CD", the slot holds it.
  EXPECT_EQ(get_cstring(1), "CD");

  // A break at the very end starts no line of its own.
  clear();
  // Here n is 3 and the scan stops at the break in position 3, so last >= m ends the loop after
  // one line.
  hand_off(std::string("AB\x7f"), 4.0, 30.0, 12.0);
  EXPECT_GT(ink(29, 47).count, 10);
  EXPECT_EQ(ink(0, 28).count, 0);
}

TEST_F(TtfHandOff, InsideAReferenceScaledTwoTheTextIsTwiceAsHighAndWide) {
  hand_off("AB", 4.0, 10.0, 12.0);
  const Ink single = ink(0, 47);
  clear();
  // Height goes from 8 to 16 and the fitted width from 12 to 24, while the insertion point stays
  // put.
  fake_text_services().reference_scale = 2.0;
  hand_off("AB", 4.0, 10.0, 12.0);
  const Ink twice = ink(0, 47);
  const int32_t h1 = single.y1 - single.y0 + 1, h2 = twice.y1 - twice.y0 + 1;
  const int32_t w1 = single.x1 - single.x0 + 1, w2 = twice.x1 - twice.x0 + 1;
  EXPECT_NEAR(h2, 2 * h1, 2);
  EXPECT_NEAR(w2, 2 * w1, 2);
}

TEST_F(TtfHandOff, ARecordThatNeverUsesAFaceStaysStrokedUnlessItsFontIsTrueType) {
  XJTEXT = XjTextBlock{};
  XJTEXT.rec.word(symbol_word::kTtfReference) = -1;
  int32_t font = 1;
  double height = 8.0;
  EXPECT_EQ(INQ_TTF_THIS_TEXT(font, height), -1);
  // The font's kind is tested before the record's word, so the result is 0 although the word still
  // holds -1.
  XJFONT.kind[0] = kFontKindTrueType;
  EXPECT_EQ(INQ_TTF_THIS_TEXT(font, height), 0);
}

}  // namespace

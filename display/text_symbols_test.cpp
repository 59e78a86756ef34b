#include "display/symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "database/entity_ids.h"
#include "database/extents.h"
#include "database/font_table.h"
#include "display/raster_symbols.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "display/block_references.h"
#include "display/redraw.h"
#include "graphics/drag_capture.h"
#include "runtime/engine_paths.h"
#include "runtime/trace.h"
#include "text/font_loader.h"
#include "text/ttf_fonts.h"
#include "text/testing/font_fixture.h"
#include "text/testing/pipeline_fixture.h"

namespace {

// Texts in a test font whose characters are one upright stroke and a
// quarter of the text height wide; the view is 64 x 48 pixels at one pixel
// per drawing unit.
class TextSymbols : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    reset_text_store();
    redraw_state = RedrawState{};
    XJCONT.extents[0] = -1.0e19;
    use_upright_stroke_font();
    XJLOCA = XjLocaBlock{};
    fake_text_services().current_scale_unit = 1.0;
    use_built_font_folder();
    forget_loaded_font();
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    XJPAWD = XjPawdBlock{};
    forget_loaded_font();
    REFDRAW.in_ref_flag = 0;
    XJCML.highlight = 0;
    drag_capture() = DragCapture{};
    free_text_store();
    PipelineTest::TearDown();
  }
  // A text (by default of font 1, left-justified) at the origin, height h, stored as a new
  // symbol; its record stays in the buffer for changes before store().
  static int32_t text(const std::string& s, double h = 16.0, int32_t code = 1 << 16) {
    return build::placed_symbol(s, {.code = code, .height = h});
  }
  static void store(int32_t n) { PSTSTR(n); }
  static std::vector<Segment> draw_one(int32_t n, int32_t mode = 0) {
    return draws([&] {
      int32_t number = n, m = mode, stop = 0;
      XJWS1(number, m, stop);
    });
  }
  static std::vector<std::string> texts_drawn() {
    std::vector<std::string> out;
    for (const StrokeTextCall& c : stroke_text_calls()) out.push_back(c.text);
    return out;
  }
};

TEST_F(TextSymbols, TheTextPassGoesFontByFontOverTheDrawingsFonts) {
  const int32_t a = text("AB"), b = text("CD", 16.0, 2 << 16), c = text("EF", 16.0, 5 << 16);
  (void)a;
  (void)b;
  (void)c;
  XJCONT.font_count = 2;
  for (int32_t f : {0, 1, 4}) {
    XJFONT.name[f].assign("ROMANS");
    XJFONT.real_name[f].assign("ROMANS");
  }
  int32_t first = 1, last = 3, stop = 0;
  draws([&] { DRAW_TEXT_SYMS(first, last, stop); });
  // Font 5 is beyond the drawing's two fonts: never drawn by the text pass.
  for (const std::string& t : texts_drawn()) EXPECT_NE(t, "EF");
  EXPECT_EQ(redraw_state.refs_done, 1);

  // No fonts at all: no text pass; the explode walker still makes one.
  stroke_text_calls().clear();
  XJCONT.font_count = 0;
  draws([&] { DRAW_TEXT_SYMS(first, last, stop); });
  EXPECT_TRUE(stroke_text_calls().empty());
  redraw_state.refs_done = 0;
  draws([&] { XJWSY(first, last, stop); });
  EXPECT_FALSE(stroke_text_calls().empty());
  EXPECT_EQ(stroke_text_calls()[0].text, "AB");
}

TEST_F(TextSymbols, MirroredUpsideDownTextIsPutRight) {
  const int32_t n = text("AB");
  SymbolRecord& r = XJTEXT.rec;
  r.set_dbl(symbol_word::kAngles, 180.0);
  r.set_dbl(symbol_word::kAngles + 4, 180.0);
  r.set_dbl(symbol_word::kSize2, -1.0);
  r.set_dbl(symbol_word::kSize1, -16.0);
  double c = 0.6, s = 0.8;
  int32_t word = 0;
  PCOSSI(word, c, s);
  r.word(symbol_word::kRotation) = word;
  store(n);
  draw_one(n);
  GCOSSI(XJTEXT.rec.word(symbol_word::kRotation), c, s);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize1), 16.0);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), 1.0);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kAngles), 0.0);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kAngles + 4), 0.0);
  EXPECT_NEAR(c, 0.6, 1e-4);
  EXPECT_NEAR(s, -0.8, 1e-4);

  // Mirrored but not upside down: left as it is.
  const int32_t m = text("AB");
  XJTEXT.rec.set_dbl(symbol_word::kAngles, 180.0);
  XJTEXT.rec.set_dbl(symbol_word::kAngles + 4, 180.0);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, -1.0);
  store(m);
  draw_one(m);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), -1.0);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kAngles + 4), 180.0);
}

TEST_F(TextSymbols, AFittedTextIsWidenedAndTurnedToItsPoints) {
  const int32_t p1 = test_point(5.0, 5.0), p2 = test_point(5.0 + 6.0, 5.0 + 8.0);  // 10 apart
  const int32_t n = text("A");  // 4 wide at height 16
  XJTEXT.rec.word(symbol_word::kPoint1) = p1;
  XJTEXT.rec.word(symbol_word::kPoint2) = p2;
  store(n);
  draw_one(n);
  int32_t number = n;
  GSTSTR(number);  // what was stored
  EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kSize2), 2.5, 1e-12);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion), 5.0);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion + 2), 5.0);
  double c = 0.0, s = 0.0;
  GCOSSI(XJTEXT.rec.word(symbol_word::kRotation), c, s);
  EXPECT_NEAR(c, 0.6, 1e-4);
  EXPECT_NEAR(s, 0.8, 1e-4);
  ASSERT_EQ(stroke_text_calls().size(), 1u);
  EXPECT_NEAR(stroke_text_calls()[0].width, 10.0, 1e-12) << "handed over as wide as its points are apart";

  // A text that measures nothing keeps its width factor.
  const int32_t q = text(" ");
  XJTEXT.rec.word(symbol_word::kPoint1) = p1;
  XJTEXT.rec.word(symbol_word::kPoint2) = p2;
  store(q);
  XJCMS1.width(' ' - 31) = 200;  // a blank of no width
  XJCMS1.pointer(' ' - 31) = 0;
  draw_one(q);
  number = q;
  GSTSTR(number);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), 1.0);
}

TEST_F(TextSymbols, TinyTextIsABoxOnScreenOnly) {
  fake_text_services().current_scale_unit = 100.0;  // 8 wide, 16 high: below half a pixel
  const int32_t n = text("AB");
  std::vector<Segment> s = draw_one(n);
  EXPECT_TRUE(stroke_text_calls().empty());
  EXPECT_EQ(s.size(), 4u) << "its box";
  g_print_running = 1;
  draw_one(n);
  EXPECT_EQ(stroke_text_calls().size(), 1u) << "printed as text";
  g_print_running = 0;
  stroke_text_calls().clear();
  REFDRAW.in_ref_flag = 1;
  draw_one(n);
  EXPECT_EQ(stroke_text_calls().size(), 1u) << "inside a block reference as text";
}

TEST_F(TextSymbols, ATrueTypeTextIsABoxUnderADragPreviewAndNotWindowTested) {
  // Font 1 is a TrueType font: its face draws it.
  XJFONT.name[0].assign("DejaVu Sans");
  XJFONT.kind[0] = kFontKindTrueType;
  XJFONT.ttf_index[0] = kTtfIndexNew;
  init_ttf_table();
  const int32_t n = text("AB", 16.0);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 500.0);  // far outside the view
  store(n);
  drag_capture().count = 0;
  std::vector<Segment> s = draw_one(n);
  EXPECT_TRUE(stroke_text_calls().empty());
  EXPECT_EQ(s.size(), 4u);
}

TEST_F(TextSymbols, UnsetExtentsAreFilledAndStored) {
  const int32_t n = text("AB", 16.0);  // 8 wide
  draw_one(n);
  int32_t number = n;
  GSTSTR(number);
  // Its box from the first glyph's start offset (0.4 at this height) on.
  EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kExtents), 8.4, 1e-12);
  EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kExtents + 2), 0.4, 1e-12);
  EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kExtents + 4), 16.4, 1e-12);
  EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kExtents + 6), 0.4, 1e-12);
}

TEST_F(TextSymbols, APdfPageDrawsNothingAndAHighlightedImageItsFrame) {
  const int32_t pdf = text("/plan.pdf", 10.0, kCodePdfPage);
  EXPECT_TRUE(draw_one(pdf).empty());
  EXPECT_TRUE(stroke_text_calls().empty());

  const int32_t image = text("/photo.png", 10.0, kCodeImage);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, 6.0);
  store(image);
  XJCML.highlight = 1;
  const std::vector<Segment> s = draw_one(image);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_DOUBLE_EQ(s[0].x1, 0.0);
  EXPECT_DOUBLE_EQ(s[0].x2, 10.0);
  XJCML.highlight = 0;
  raster_symbol_state.bitmap_drawn = 0;
  draw_one(image);
  EXPECT_EQ(raster_symbol_state.bitmap_drawn, 1) << "the image went to the raster drawer";
}

TEST_F(TextSymbols, ATextWhoseStrokeFontCannotBeHadIsStillShownAndKeepsItsExtents) {
  XJPAWD = XjPawdBlock{};  // neither the font nor the default font can be found
  XJFONT.name[2].assign("NOSUCH");
  XJFONT.real_name[2].assign("NOSUCH");
  XJFONT.name[3].assign("DejaVu Sans");  // a TrueType font: measured in the default stroke font
  XJFONT.kind[3] = kFontKindTrueType;
  XJFONT.ttf_index[3] = kTtfIndexNew;
  XJCONT.font_count = 4;
  init_ttf_table();
  const double stored[6] = {40.0, 2.0, 30.0, 1.0, 0.0, 0.0};
  auto with_extents = [&](int32_t n) {
    int32_t number = n;
    GSTSTR(number);
    for (int32_t i = 0; i < 6; ++i) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * i, stored[i]);
    store(n);
    return n;
  };
  const int32_t first = with_extents(text("AB", 16.0, 3 << 16)), second = with_extents(text("ABC", 16.0, 3 << 16));
  const int32_t truetype = with_extents(text("AB", 16.0, 4 << 16));
  ctrace_capture_take();
  // With a stroke font in memory (the test font) the text is laid out in it.
  draws([&] {
    int32_t number = first, stop = 0, status = 0;
    GSTSTR(number);
    XJWS1_XJSYM(number, stop, status);
    EXPECT_NE(status, 0);
  });
  EXPECT_EQ(texts_drawn(), std::vector<std::string>{"AB"});
  // With none, each stroke text of the missing font, the first and those
  // after it, is drawn as its box, fitted into its stored extents (one text
  // height a character would reach 32 and 48 from the origin, outside them),
  // and says so.
  clear_font_store();
  for (const int32_t n : {first, second, first}) {
    stroke_text_calls().clear();
    int32_t number = n, stop = 0, status = 0;
    GSTSTR(number);
    std::vector<Segment> s = draws([&] { XJWS1_XJSYM(number, stop, status); });
    EXPECT_NE(status, 0) << n;
    EXPECT_TRUE(stroke_text_calls().empty()) << n;
    ASSERT_EQ(s.size(), 4u) << "its box " << n;
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const Segment& g : s) {
      left = std::min({left, g.x1, g.x2});
      right = std::max({right, g.x1, g.x2});
      bottom = std::min({bottom, g.y1, g.y2});
      top = std::max({top, g.y1, g.y2});
    }
    EXPECT_NEAR(left, stored[1], 1e-9) << n;
    EXPECT_NEAR(right, stored[0], 1e-9) << n;
    EXPECT_GE(bottom, stored[3]) << n;
    EXPECT_LE(top, stored[2]) << n;
    EXPECT_NEAR(top - bottom, 16.0, 1e-9) << "one text height " << n;
    number = n;
    GSTSTR(number);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 2 * i), stored[i]) << n;
  }
  EXPECT_NE(ctrace_capture_take().find("font 3 (NOSUCH) could not be loaded"), std::string::npos);
  // A TrueType text goes to the text driver, which draws it in its face.
  stroke_text_calls().clear();
  int32_t number = truetype, stop = 0, status = 0;
  GSTSTR(number);
  draws([&] { XJWS1_XJSYM(number, stop, status); });
  EXPECT_NE(status, 0);
  EXPECT_EQ(texts_drawn(), std::vector<std::string>{"AB"});
}

// A text shown as its box for want of its font is the box its stored extents
// were measured from (in its font, which is not at hand): as wide as they say
// at its height, turned and justified as the text is, whatever one text
// height a character would give. Each case's box is made from its width,
// turn and justification, its extents taken from its corners.
TEST_F(TextSymbols, ATextShownAsItsBoxForWantOfItsFontIsTheBoxOfItsStoredExtents) {
  XJPAWD = XjPawdBlock{};  // neither the font nor the default font can be found
  XJFONT.name[2].assign("NOSUCH");
  XJFONT.real_name[2].assign("NOSUCH");
  XJCONT.font_count = 3;
  clear_font_store();
  struct Case {
    const char* text;
    double degrees;
    int32_t justification;  // low digit of the code: 3 per row, left, right, centre
    double width;           // as the font measured it
  };
  const Case cases[] = {
      {"AB", 0.0, 0, 30.0},     // wider than two heights
      {"ABCD", 0.0, 1, 20.0},   // right-justified, narrower than four
      {"AB", 30.0, 0, 24.0},    // turned
      {"ABC", 120.0, 2, 14.0},  // centred, turned past upright
      {"AB", 90.0, 4, 12.0},    // upright, its width all in y
      {"A", 200.0, 7, 9.0},     // top right, upside down
  };
  const double h = 8.0, ix = 30.0, iy = 24.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " turned " + std::to_string(c.degrees));
    const int32_t n = text(c.text, h, 3 << 16 | c.justification);
    const double radians = c.degrees * std::acos(-1.0) / 180.0;
    double cs = std::cos(radians), sn = std::sin(radians);
    int32_t word = 0;
    PCOSSI(word, cs, sn);
    GCOSSI(word, cs, sn);  // the turn as the record holds it
    XJTEXT.rec.word(symbol_word::kRotation) = word;
    XJTEXT.rec.set_dbl(symbol_word::kInsertion, ix);
    XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, iy);
    const int32_t across = c.justification % 3, up = c.justification / 3;
    const double left = across == 0 ? 0.0 : across == 1 ? -c.width : -c.width / 2.0;
    const double bottom = up == 0 ? 0.0 : up == 1 ? -h / 2.0 : -h;
    std::vector<std::array<double, 2>> box;
    for (const auto [u, v] : {std::pair{left, bottom}, std::pair{left + c.width, bottom},
                              std::pair{left + c.width, bottom + h}, std::pair{left, bottom + h}})
      box.push_back({ix + cs * u - sn * v, iy + sn * u + cs * v});
    double stored[6] = {-1e9, 1e9, -1e9, 1e9, 0.0, 0.0};
    for (const auto& [bx, by] : box) {
      stored[0] = std::max(stored[0], bx);
      stored[1] = std::min(stored[1], bx);
      stored[2] = std::max(stored[2], by);
      stored[3] = std::min(stored[3], by);
    }
    for (int32_t i = 0; i < 6; ++i) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * i, stored[i]);
    store(n);
    int32_t number = n, stop = 0, status = 0;
    GSTSTR(number);
    const std::vector<Segment> s = draws([&] { XJWS1_XJSYM(number, stop, status); });
    EXPECT_TRUE(stroke_text_calls().empty());
    ASSERT_EQ(s.size(), 4u) << "its box";
    auto on_box = [&](double x, double y) {
      for (const auto& [bx, by] : box)
        if (std::hypot(x - bx, y - by) < 1e-6) return true;
      return false;
    };
    std::vector<std::array<double, 2>> drawn;
    for (const Segment& g : s) {
      EXPECT_TRUE(on_box(g.x1, g.y1)) << g.x1 << " " << g.y1;
      EXPECT_TRUE(on_box(g.x2, g.y2)) << g.x2 << " " << g.y2;
      drawn.push_back({g.x1, g.y1});
    }
    for (const auto& [bx, by] : box)
      EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                              [&](const auto& d) { return std::hypot(d[0] - bx, d[1] - by) < 1e-6; }))
          << "corner " << bx << " " << by << " drawn";
  }
}

// SYMADJ adds the shift of an unturned text's frame to the extents (or
// takes them as they are without a frame) instead of taking each corner
// through the frame: the extents must come out bit for bit as the frame makes
// them, for extents in and out of order, zeros of either sign and values
// beyond any number, and frames it must not shortcut.
TEST_F(TextSymbols, ExtentsThroughAFrameThatOnlyShiftsComeOutAsThroughTheFrame) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  using Six = std::array<double, 6>;
  const Six extents[] = {
      {2.5, -1.0, 0.3, 0.1, 0.0, 0.0},     {-1.0, 2.5, 0.1, 0.3, 7.0, -7.0}, {0.0, -0.0, -0.0, 0.0, -0.0, -0.0},
      {1e300, -1e300, 5e-324, -5e-324, 1.0, 1.0}, {inf, -inf, 1.0, 0.0, 0.0, 0.0}, {nan, 0.0, 1.0, nan, 0.0, 0.0},
  };
  struct Frame {
    double shift[3];
    double turn;  // the sine of a turn about the third axis; 0: none
    int32_t in_use = 1;
  };
  const Frame frames[] = {
      {{10.0, 20.0, 0.0}, 0.0}, {{-2.5, 0.0, 3.0}, 0.0}, {{0.0, 0.0, 0.0}, 0.0},  {{-0.0, 1.0, -0.0}, 0.0},
      {{1e308, -1e308, 0.0}, 0.0}, {{inf, 0.0, 0.0}, 0.0}, {{1.0, 2.0, 0.0}, 0.5}, {{5.0, 5.0, 5.0}, 0.0, 0},
  };
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  for (const Frame& f : frames) {
    XJLOCA = XjLocaBlock{};
    XJLOCA.symbol_in_use = f.in_use;
    double* t = XJLOCA.symbol_frame;
    if (f.turn != 0.0) {
      t[0] = t[5] = std::sqrt(1.0 - f.turn * f.turn);
      t[1] = -f.turn;
      t[4] = f.turn;
    }
    t[3] = f.shift[0];
    t[7] = f.shift[1];
    t[11] = f.shift[2];
    for (const Six& in : extents) {
      // Each corner through the frame, then the highest and lowest of each
      // coordinate, in the corners' order.
      double pts[4][3] = {{in[0], in[2], in[4]}, {in[1], in[3], in[5]}, {in[0], in[3], in[4]}, {in[1], in[2], in[5]}};
      for (auto& q : pts) SYMGLO(q[0], q[1], q[2]);
      Six expected{};
      for (int32_t axis = 0; axis < 3; ++axis) {
        double hi = pts[0][axis], lo = pts[0][axis];
        for (auto& q : pts) {
          hi = std::max(hi, q[axis]);
          lo = std::min(lo, q[axis]);
        }
        expected[2 * axis] = hi;
        expected[2 * axis + 1] = lo;
      }
      Six out = in;
      SYMADJ(out.data());
      for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(bits(out[i]), bits(expected[i]))
            << "extent " << i << " of (" << in[0] << ", " << in[1] << ", " << in[2] << ", " << in[3] << ", " << in[4]
            << ", " << in[5] << ") shifted by (" << f.shift[0] << ", " << f.shift[1] << ", " << f.shift[2]
            << ") turned " << f.turn << (f.in_use == 0 ? ", not in use" : "");
    }
  }
  XJLOCA = XjLocaBlock{};
}

TEST_F(TextSymbols, TheBoxOfAJustifiedText) {
  FixedText<8> s("AB");
  int32_t length = 2;
  double h = 40.0, w = 20.0, x = 0.0, y = 0.0, z = 3.0, e[6], corners[8], bx = 0.0, by = 0.0;
  XJCMS.justification = 7;  // right, top
  SYMBOX(s, length, h, w, x, y, z, e, corners, bx, by);
  EXPECT_DOUBLE_EQ(bx, -1.0);
  EXPECT_DOUBLE_EQ(e[0], -1.0);
  EXPECT_DOUBLE_EQ(e[1], -21.0);
  XJCMS.justification = 8;  // centre, top
  SYMBOX(s, length, h, w, x, y, z, e, corners, bx, by);
  EXPECT_DOUBLE_EQ(bx, 10.0);
  EXPECT_DOUBLE_EQ(by, 1.0 - 40.0);
  EXPECT_DOUBLE_EQ(e[0], 10.0);
  EXPECT_DOUBLE_EQ(e[1], -10.0);
  EXPECT_DOUBLE_EQ(e[2], 1.0);
  EXPECT_DOUBLE_EQ(e[3], -39.0);
  EXPECT_DOUBLE_EQ(corners[2], -10.0);
  EXPECT_DOUBLE_EQ(corners[6], 1.0);
  EXPECT_DOUBLE_EQ(e[4], 3.0);
}

}  // namespace

// Character strokes reach the device as one polyline per character, or
// straight to the pixels, with the pixels and pens of their DRAWAS draws.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "database/line_widths.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "graphics/direct_draws.h"
#include "graphics/testing/kernel_fixture.h"
#include "text/character_strokes.h"
#include "text/fakes/text_services_fakes.h"
#include "text/testing/font_fixture.h"
#include "text/stroke_text.h"
#include "text/testing/pipeline_fixture.h"
#include "text/text_widths.h"

namespace {

// The kernel over the fixture's 64 x 48 view at one pixel per world unit.
class CharacterStrokesOnTheDevice : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    fake_text_services() = FakeTextServices{};
    set_test_text_state();
  }
};

TEST_F(CharacterStrokesOnTheDevice, EachCharacterIsFlushedWhenItIsDrawn) {
  // Inside a viewport clip draws go through the device's polyline buffer. A
  // stroke that ends where the next character starts: the final pen move
  // stays on the polyline's last point, so only the flush draws it.
  viewport_clip_flag() = 1;
  TestFont font(3);
  font.glyph('_', 2200, 0, 0, {{16777216 + 100, 0}, {100, 1000}, {2000, 1000}, {2000, 0}});
  int32_t k = '_' - 31, transform = 1;
  double x = 10.0, y = 10.0, z = 0.0;
  SYMDR1(k, x, y, z, transform);
  EXPECT_DOUBLE_EQ(x, 30.0);
  EXPECT_EQ(at(11, 15), 0xff0000u);
  EXPECT_EQ(at(20, 20), 0xff0000u);
  EXPECT_EQ(at(30, 12), 0xff0000u) << "the last stroke is on the picture";
  EXPECT_EQ(at(20, 15), white());
  viewport_clip_flag() = 0;
}

class SmallCharacterPixels : public PipelineTest {
 protected:
  enum Frame { kNoFrame, kShifted, kShiftedByNegativeZero, kTurned };
  // The text state (turned: rotated and obliqued) and the symbol frame.
  static void set_text(bool turned, Frame frame) {
    if (turned)
      set_test_text_state(0.8, 0.3, 0.8, 0.6);
    else
      set_test_text_state();
    IROTL0();
    double fx = 3.3, fy = -1.7, fz = 0.25, a1 = 0.0, a2 = 0.0, a3 = frame == kTurned ? 0.5 : 0.0;
    if (frame == kShifted || frame == kTurned) VTSYM_0(fx, fy, fz, a1, a2, a3);
    if (frame == kShiftedByNegativeZero) {
      XJLOCA.symbol_in_use = 1;
      XJLOCA.symbol_frame[3] = -0.0;
      XJLOCA.symbol_frame[7] = 2.5;
    }
  }
  // The test glyphs: 'Z' a zigzag of 90 draws 0.37 across and 0.23 up or
  // down; 'D' a dot, a short stroke, a move into the pixel it ended on and a
  // draw back and forth there, then a longer stroke; 'A' draws around a font
  // arc; the blank no strokes. kind: the font's kind, 3 (entries of two
  // words) or 0 (entries of two 16-bit halves, moves coded by 6400 more).
  static void load_font(int32_t kind = 3) {
    constexpr int32_t kMove = 16777216;
    std::vector<std::pair<int32_t, int32_t>> zigzag = {{kMove + 100, 100}};
    for (int32_t i = 1; i <= 90; ++i) zigzag.push_back({100 + 37 * i, 100 + 23 * (i % 2)});
    std::vector<std::pair<int32_t, int32_t>> dots = {
        {kMove + 250, 250}, {250, 250}, {kMove + 420, 600}, {480, 640}, {kMove + 460, 620},
        {470, 630},         {455, 610}, {470, 630},         {1300, 900}};
    std::vector<std::pair<int32_t, int32_t>> arc = {{kMove + 100, 0}, {130, 40},  {170, 20},
                                                    {-300, -500},     {700, 900}, {1100, 500},
                                                    {1120, 530},      {1160, 500}};
    if (kind == 0)
      for (auto* glyph : {&zigzag, &dots, &arc})
        for (auto& [x, y] : *glyph)
          if (x >= kMove) x = x - kMove + 6400;
    TestFont font(kind);
    font.glyph('Z', 3600, 0, 0, zigzag).glyph('D', 1500, 0, 0, dots).glyph('A', 1300, 0, 0, arc);
    font.glyph(' ', 900, 0, 0, {}, false);
  }
  // Draws twice on the target: first straight to the pixels, then with the
  // drawing captured, so that each draw goes through DRAWAS one by one; both
  // must set the same pixels, leave the same pens and draw something.
  // draw(by_drawas, pens) sets up the text and the capture, draws and keeps
  // the pens; thin() puts the one-pixel pen back after the draws.
  template <class Draw, class Thin>
  static void expect_the_pixels_of_drawas(int32_t target, bool no_clipping, int32_t rop, Draw draw, Thin thin) {
    QImage picture[2], prepared;
    std::vector<uint64_t> pens[2];
    for (int32_t by_drawas = 0; by_drawas < 2; ++by_drawas) {
      prepare_target(target, 0.0, 0);
      no_clipping_flag() = no_clipping ? 1 : 0;
      DeviceContext& dc = *graphics_device.output_dc;
      prepared = dc.image()->copy();
      dc.set_rop(rop);
      draw(by_drawas, pens[by_drawas]);
      flush_drawing();
      drag_capture().on = 0;
      thin();
      dc.set_rop(kRopCopyPen);
      picture[by_drawas] = dc.image()->copy();
      no_clipping_flag() = 0;
      IROTL0();
    }
    EXPECT_EQ(differing_pixels(picture[0], picture[1]), 0);
    EXPECT_GT(differing_pixels(picture[0], prepared), 0) << "the strokes drew";
    EXPECT_EQ(pens[0], pens[1]);
  }
  // The pen's values, bit for bit.
  static void keep_pen(std::vector<uint64_t>& pens, double x, double y) {
    for (double v : {x, y, double(XJGSCA.IXPEN), double(XJGSCA.IYPEN), XJGSCA.XPEN, XJGSCA.YPEN, XJGSCA.XPEN3,
                     XJGSCA.YPEN3, XJGSCA.ZPEN3}) {
      uint64_t bits = 0;
      std::memcpy(&bits, &v, sizeof bits);
      pens.push_back(bits);
    }
  }
};

// Characters of a few pixels, as most texts of a drawing are: steps shorter
// than a pixel, so that a stroke often ends in the pixel it started from;
// more draws in a row than a character's gathered lines hold; a dot (a draw
// to where the pen was just moved); a move into the pixel the last draw
// ended on and a draw there; a font arc between draws. Drawn straight to
// the pixels they set the pixels and leave the pens of their DRAWAS draws
// (a capture that is on but not started keeps them on the DRAWAS path), on
// the bitmap and on the window, clipping left to the device or done by the
// engine (characters inside, across the window's edges and outside), in each
// kind of symbol frame, with a pen that XORs its lines (a line drawn twice
// or left out shows) and a wide one; from a font of word pairs and one of
// 16-bit halves.
TEST_F(SmallCharacterPixels, StrokesSetThePixelsOfTheirDrawasDraws) {
  struct Case {
    const char* what;
    int32_t target;    // output target (10: the background bitmap)
    bool no_clipping;  // the window leaves clipping to the device
    bool turned;       // the text turned and obliqued
    Frame frame;
    int32_t rop;
    int32_t pen_width;
  };
  const Case cases[] = {
      {"plan view on the bitmap", 10, false, false, kNoFrame, kRopCopyPen, 1},
      {"shifted frame", 10, false, false, kShifted, kRopCopyPen, 1},
      {"frame shifted by -0", 10, false, false, kShiftedByNegativeZero, kRopCopyPen, 1},
      {"turned text in a turned frame", 10, false, true, kTurned, kRopCopyPen, 1},
      {"turned text in a shifted frame", 10, false, true, kShifted, kRopCopyPen, 1},
      {"window, clipping left to the device", 1, true, false, kShifted, kRopCopyPen, 1},
      {"window clipped by the engine", 1, false, false, kShifted, kRopCopyPen, 1},
      {"turned text on the window clipped by the engine", 1, false, true, kTurned, kRopCopyPen, 1},
      {"window clipped by the engine, XOR pen", 1, false, false, kNoFrame, kRopXorPen, 1},
      {"XOR pen", 10, false, false, kShifted, kRopXorPen, 1},
      {"turned text, XOR pen", 10, false, true, kTurned, kRopXorPen, 1},
      {"wide pen", 10, false, true, kShifted, kRopCopyPen, 3},
  };
  // The last far beyond the view: its pixels stop at the limit of far ones.
  const double origins[][2] = {{10.3, 10.6}, {-3.5, 30.2}, {40.45, 20.55}, {300.0, 300.0}, {5.0e10, 40.0}};
  for (const Case& k : cases) {
    for (int32_t kind : {3, 0}) {
      SCOPED_TRACE(k.what);
      SCOPED_TRACE(kind == 3 ? "font of word pairs" : "font of 16-bit halves");
      const auto draw = [&](int32_t by_drawas, std::vector<uint64_t>& pens) {
        DeviceContext& dc = *graphics_device.output_dc;
        dc.set_pen(dc.pen_colour(), k.pen_width, true);
        set_text(k.turned, k.frame);
        load_font(kind);
        drag_capture().on = by_drawas;
        DirectPixelRun run;
        EXPECT_TRUE(begin_direct_draws() != 0 && (run.begin() || begin_clipped_pixel_run(run)))
            << "the state lets the strokes go to the pixels";
        for (const auto& o : origins) {
          double x = o[0], y = o[1], z = 0.0;
          int32_t transform = k.turned ? 1 : 0;
          for (int32_t c : {'Z', 'D', 'A', 'D'}) {
            int32_t index = c - 31;
            SYMDR1(index, x, y, z, transform);
            keep_pen(pens, x, y);
          }
        }
      };
      const auto thin = [] {
        DeviceContext& dc = *graphics_device.output_dc;
        dc.set_pen(dc.pen_colour(), 1, true);
      };
      expect_the_pixels_of_drawas(k.target, k.no_clipping, k.rop, draw, thin);
    }
  }
}

// The characters of a text drawn one after another keep the state that let
// the first go straight to the pixels only while nothing else comes between
// them: texts of several characters, a blank and an arc among them, set the
// pixels and leave the pens of their DRAWAS draws with the text's pen width
// (one pixel, wider, or dotted, which keeps the strokes off the pixel path),
// on the bitmap and the window, with a copying and an XOR pen.
TEST_F(SmallCharacterPixels, TextsOfSeveralCharactersSetThePixelsOfTheirDrawasDraws) {
  struct Case {
    const char* what;
    int32_t target;
    bool no_clipping;
    int32_t thick;  // the text's thickness index
    int32_t rop;
  };
  const Case cases[] = {
      {"one pixel on the bitmap", 10, false, 0, kRopCopyPen},
      {"one pixel on the window", 1, true, 0, kRopCopyPen},
      {"one pixel on the window clipped by the engine", 1, false, 0, kRopCopyPen},
      {"one pixel, XOR pen", 10, false, 0, kRopXorPen},
      {"wider", 10, false, 14, kRopCopyPen},
      {"wider, XOR pen", 10, false, 14, kRopXorPen},
      {"dotted", 10, false, 24, kRopCopyPen},
  };
  const char* texts[] = {"ZDZD", "DZ DA DZ", "AAZ", "D", "ZZZZZZ"};
  const int32_t kept_thick = XJCML.thick, kept_ltype = XJCML.ltype;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const auto draw = [&](int32_t by_drawas, std::vector<uint64_t>& pens) {
      set_text(false, kShifted);
      load_font();
      XJCML.thick = k.thick;
      XJCML.ltype = 0;
      drag_capture().on = by_drawas;
      double y = 6.4;
      for (const char* t : texts) {
        FixedText<32> text(t);
        int32_t n = static_cast<int32_t>(std::strlen(t));
        double x = 2.35, z = 0.0;
        SYMDRW_CORE(text, n, x, y, z);
        keep_pen(pens, x, y);
        pens.push_back(static_cast<uint64_t>(graphics_device.output_dc->pen_width()));
        y += 11.3;
      }
    };
    // Back to the one-pixel solid pen through the pen's own setting.
    const auto thin = [] {
      int32_t one = 0;
      LINWDS(one);
    };
    expect_the_pixels_of_drawas(k.target, k.no_clipping, k.rop, draw, thin);
  }
  XJCML.thick = kept_thick;
  XJCML.ltype = kept_ltype;
}

}  // namespace

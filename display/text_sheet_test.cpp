// A sheet of drawing texts drawn by the text pass into a 480 x 320 view, in
// the program's stroke font ROMANS and in TrueType faces (the shipped
// TTF.INI, Liberation and DejaVu fonts), checked by its pixels. With
// VT_SAVE_PICTURES set to a folder the sheets are written there as PNG files.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "database/entity_ids.h"
#include "database/font_table.h"
#include "database/local_axes.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "display/redraw.h"
#include "graphics/device.h"
#include "graphics/testing/pixel_view.h"
#include "runtime/engine_paths.h"
#include "testing/test_paths.h"
#include "text/font_loader.h"
#include "text/testing/font_fixture.h"
#include "text/testing/pipeline_fixture.h"
#include "text/ttf_fonts.h"

namespace {

constexpr int32_t kWidth = 480, kHeight = 320;

struct Box {
  int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, ink = 0;
  int32_t width() const { return x1 - x0 + 1; }
  int32_t height() const { return y1 - y0 + 1; }
};

class TextSheet : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    open(true, kWidth, kHeight);
    set_pixel_view(kWidth, kHeight);
    XJCONT.extents[0] = -1.0e19;
    CLIDEF();
    colour(1);
    reset_text_store();
    redraw_state = RedrawState{};
    XJLOCA = XjLocaBlock{};
    fake_text_services().current_scale_unit = 1.0;
    use_built_font_folder();
    forget_loaded_font();
    XJFONT = XjFontBlock{};
    for (int32_t& i : XJFONT.ttf_index) i = kTtfIndexNew;
    for (int32_t f : {0, 1}) {
      XJFONT.name[f].assign(f == 0 ? "ROMANS" : "DejaVu Sans");
      XJFONT.real_name[f].assign(f == 0 ? "ROMANS" : "DejaVu Sans");
    }
    XJFONT.kind[1] = kFontKindTrueType;
    XJFONT.ttf_ini_path.assign(std::string(VT_FONT_DIR) + "/TTF.INI");
    XJCONT.font_count = 2;
    init_ttf_table();
    XJMODX.ttf_mode = 0;
  }
  void TearDown() override {
    XJMODX.ttf_mode = 0;
    XJPAWD = XjPawdBlock{};
    XJFONT = XjFontBlock{};
    forget_loaded_font();
    free_text_store();
    PipelineTest::TearDown();
  }
  // A text of font (1 ROMANS, 2 the TrueType font) at (x, y), height h,
  // turned by angle degrees, width factor wf.
  static int32_t text(const std::string& s, double x, double y, double h, int32_t font = 1, double angle = 0.0,
                      double wf = 1.0, int32_t p1 = 0, int32_t p2 = 0, int32_t codes = 0) {
    double c = std::cos(angle * M_PI / 180.0), si = std::sin(angle * M_PI / 180.0);
    int32_t rotation = 0;
    PCOSSI(rotation, c, si);
    return build::placed_symbol(s, {.code = font << 16, .rotation = rotation, .point1 = p1, .point2 = p2,
                                    .text_codes = codes, .height = h, .width = wf, .x = x, .y = y});
  }
  static void sheet() {
    text("Stroked ROMANS", 10, 285, 20);
    text("1\x1b\\S1/2;\" pipe", 10, 235, 16);
    text("%%uUnder%%u and %%oover%%o", 10, 190, 16, 1, 0.0, 1.0, 0, 0, 1);
    text("Up", 300, 20, 20, 1, 90.0);
    text("Mirror", 470, 150, 16, 1, 0.0, -1.0);
    text("Fit", 10, 100, 16, 1, 0.0, 1.0, test_point(10, 100), test_point(210, 100));
    text("Face", 10, 40, 24, 2);
  }
  static void pass() {
    int32_t first = 1, last = XJCONT.highest[kSymbol - 1], stop = 0;
    DRAW_TEXT_SYMS(first, last, stop);
    flush_polyline();
  }
  static bool ink(int32_t x, int32_t y) { return at(x, y) != white(); }
  // The ink inside [x0, x1] x [y0, y1] (view pixels, y up).
  static Box ink_in(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Box b;
    for (int32_t y = std::max(y0, 0); y <= std::min(y1, kHeight - 1); ++y)
      for (int32_t x = std::max(x0, 0); x <= std::min(x1, kWidth - 1); ++x)
        if (ink(x, y)) {
          b.x0 = std::min(b.x0, x);
          b.x1 = std::max(b.x1, x);
          b.y0 = std::min(b.y0, y);
          b.y1 = std::max(b.y1, y);
          ++b.ink;
        }
    return b;
  }
  static int32_t longest_run_in_row(int32_t y, int32_t x0, int32_t x1) {
    int32_t best = 0, run = 0;
    for (int32_t x = x0; x <= x1; ++x) {
      run = ink(x, y) ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  }
  static void save(const char* name) {
    if (const char* dir = std::getenv("VT_SAVE_PICTURES"))
      graphics_device.front.copy(0, 0, kWidth, kHeight).save(QString::fromStdString(std::string(dir) + "/" + name));
  }
};

TEST_F(TextSheet, StrokedAndTrueTypeTextsByTheirPixels) {
  sheet();
  pass();
  save("text_sheet_stroked.png");

  const Box title = ink_in(0, 275, 479, 319);
  EXPECT_GT(title.ink, 200);
  EXPECT_LE(title.x0, 14);
  EXPECT_NEAR(title.height(), 20, 6) << "capitals the text height high";

  // The fraction: its numerator above the line, its bar and denominator.
  const Box fraction = ink_in(0, 225, 479, 274);
  EXPECT_GT(fraction.y1, 235 + 16 + 8) << "the raised numerator";

  // The underline runs below the base line under "Under"; the overline
  // above "over".
  int32_t under = 0, over = 0;
  for (int32_t y = 180; y <= 189; ++y) under = std::max(under, longest_run_in_row(y, 0, 479));
  for (int32_t y = 207; y <= 214; ++y) over = std::max(over, longest_run_in_row(y, 0, 479));
  EXPECT_GT(under, 50);
  EXPECT_GT(over, 25);

  // Turned a quarter: taller than wide, left of its point (but for the
  // descender of the p) and above it.
  const Box up = ink_in(260, 10, 320, 80);
  EXPECT_GT(up.height(), up.width());
  EXPECT_LE(up.x1, 310);
  EXPECT_LT(up.x0, 285);
  EXPECT_GE(up.y0, 18);

  // Mirrored: drawn leftwards from its point.
  const Box mirror = ink_in(300, 140, 479, 175);
  EXPECT_GT(mirror.ink, 50);
  EXPECT_LE(mirror.x1, 471);
  EXPECT_LT(mirror.x0, 470 - 40);

  // Fitted between (10, 100) and (210, 100): stretched to span them.
  const Box fit = ink_in(0, 95, 479, 130);
  EXPECT_LE(fit.x0, 35);  // the F's side bearing is stretched too
  EXPECT_GE(fit.x1, 195);
  EXPECT_LE(fit.x1, 215);

  // The TrueType font's text in its face: filled glyphs, wider strokes.
  const Box face = ink_in(0, 30, 250, 80);
  EXPECT_GT(face.ink, 250);
  EXPECT_GT(longest_run_in_row(40 + 12, 0, 250), 2);
  EXPECT_EQ(XJFONT.ttf_face[1].str(), "DejaVu Sans");
}

TEST_F(TextSheet, TheTrueTypeModeDrawsTheStrokeFontsInTheirMappedFaces) {
  XJMODX.ttf_mode = 1;
  sheet();
  pass();
  save("text_sheet_truetype.png");
  EXPECT_EQ(XJFONT.ttf_face[0].str(), "Liberation Sans") << "ROMANS as the shipped TTF.INI maps it";
  ASSERT_GE(XJFONT.ttf_index[0], 0);
  const Box title = ink_in(0, 275, 479, 319);
  EXPECT_GT(title.ink, 400) << "filled glyphs hold more ink than strokes";
  EXPECT_NEAR(title.height(), 24, 8);
  const Box mirror = ink_in(300, 140, 479, 175);
  EXPECT_GT(mirror.ink, 50);
  EXPECT_LE(mirror.x1, 472) << "mirrored in its face too";
  EXPECT_LT(mirror.x0, 470 - 40);
  const Box up = ink_in(260, 10, 320, 80);
  EXPECT_GT(up.height(), up.width());
}

}  // namespace

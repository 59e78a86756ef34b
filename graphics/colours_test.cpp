#include "graphics/device.h"
#include "graphics/testing/device_fixture.h"
#include "runtime/fakes/print_fakes.h"
#include "runtime/testing/trace_capture.h"

namespace {

QRgb palette_colour(int32_t entry) { return resolve_colour(palette_index(entry)) & 0xffffff; }

}  // namespace

using Colours = DeviceTest;

TEST_F(Colours, TheTableHas4000EntriesAndTheDefaultPens) {
  EXPECT_EQ(graphics_device.colour_table.size(), 4000u);
  EXPECT_EQ(view_palette().entries.size(), 4000u);
  EXPECT_EQ(pen_colour_rgb(0), 232 * 65536 + 232 * 256 + 232);
  EXPECT_EQ(pen_colour_rgb(1), 0xff0000);
  EXPECT_EQ(pen_colour_rgb(17), 163 * 65536 + 103 * 256 + 103);
  EXPECT_EQ(pen_colour_rgb(249), 117 * 65536 + 74 * 256 + 85);
  EXPECT_EQ(pen_colour_rgb(257), 0);
  EXPECT_EQ(pen_colour_rgb(300), 0);
  // Pen c sits at entry c + 3; pen 7 is the contrast pen (black on white).
  EXPECT_EQ(palette_colour(4), 0xff0000u);
  EXPECT_EQ(palette_colour(10), 0x000000u);
  EXPECT_EQ(palette_colour(0), 0xffffffu);
  EXPECT_EQ(palette_colour(1), 0x000000u);
}

TEST_F(Colours, RgbToPenMatchesPensThenAddsThenReusesNearColours) {
  EXPECT_EQ(rgb_to_pen(255, 0, 0), 1);  // pen 1 before pen 10
  EXPECT_EQ(rgb_to_pen(128, 128, 128), 8);
  // The first 100 new colours are always added, however near.
  for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(rgb_to_pen(1, 2, 3 + i), 301 + i) << i;
  EXPECT_EQ(count_rgb_pens(), 100);
  EXPECT_EQ(rgb_to_pen(1, 2, 50), 301 + 47);  // an exact match among the added
  // From the 101st on, a colour within squared distance 30 reuses the pen.
  EXPECT_EQ(rgb_to_pen(1, 7, 5), 301 + 2);  // 5 * 5 + 0 + 0 = 25 from (1, 2, 5)
  EXPECT_EQ(count_rgb_pens(), 100);
  EXPECT_EQ(rgb_to_pen(40, 200, 9), 401);  // far from everything: added
  EXPECT_EQ(count_rgb_pens(), 101);
  int32_t packed[2] = {};
  get_rgb_pens(packed, 301, 2);
  EXPECT_EQ(packed[0], 1 * 65536 + 2 * 256 + 3);
  EXPECT_EQ(packed[1], 1 * 65536 + 2 * 256 + 4);
  // Pure white and black are answered without a search.
  EXPECT_EQ(nearest_palette_colour(255, 255, 255) - 3, 256);
  EXPECT_EQ(nearest_palette_colour(0, 0, 0) - 3, 8);
}

TEST_F(Colours, SwappingTheBackgroundTwiceRestoresIt) {
  const std::vector<ViewPaletteEntry> before = view_palette().entries;
  swap_background_colour();
  EXPECT_EQ(palette_colour(0), 0x000000u);
  EXPECT_EQ(palette_colour(1), 0xffffffu);
  EXPECT_EQ(palette_colour(10), 0xffffffu);  // pen 7 follows: white on black
  EXPECT_EQ(palette_colour(258), 0xffffffu);
  EXPECT_EQ(graphics_device.white_background, 0);
  swap_background_colour();
  const std::vector<ViewPaletteEntry>& after = view_palette().entries;
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].red, before[i].red) << i;
    EXPECT_EQ(after[i].green, before[i].green) << i;
    EXPECT_EQ(after[i].blue, before[i].blue) << i;
  }
  EXPECT_EQ(graphics_device.white_background, 1);
}

TEST_F(Colours, ThreeShadingBandsAre255ColoursFrom65) {
  fake_device_world().band_pen = 1;
  XJCOLR.pen[0] = 255 * 65536;  // every band's pen (pen 1) is pure red
  int32_t bands = 3, size = 0;
  setup_shade_palette(bands, size);
  EXPECT_EQ(size, 255);
  // Each band ramps from 0.15 of the pen's colour to the full colour.
  for (int32_t first : {65, 320, 575}) {
    EXPECT_EQ(palette_colour(first + 3), 0x260000u) << first;
    EXPECT_EQ(palette_colour(first + 254 + 3), 0xff0000u) << first;
  }
  // The band ramps overwrite pen entries; the restore puts the pens back.
  int32_t c = 70, r = 1, g = 2, b = 3;
  set_pen_rgb(c, r, g, b);
  EXPECT_EQ(palette_colour(73), 0x010203u);
  restore_shade_palette();
  EXPECT_EQ(palette_colour(73), static_cast<QRgb>(pen_colour_rgb(70)));
  int32_t none = 0, zero_size = -1;
  setup_shade_palette(none, zero_size);  // no bands: no division by zero
  EXPECT_EQ(zero_size, 0);
  restore_shade_palette();
}

TEST_F(Colours, SetColourFollowsTheDisplayAndDocumentRules) {
  auto drawn = [] { return resolve_colour(graphics_device.pen_colour) & 0xffffff; };
  int32_t c = 3;
  set_colour(c);
  EXPECT_EQ(graphics_device.palette_entry, 6);
  EXPECT_EQ(drawn(), 0x00ff00u);
  c = 0;
  set_colour(c);
  EXPECT_EQ(graphics_device.palette_entry, 1);
  c = -1;  // the last positive colour
  set_colour(c);
  EXPECT_EQ(graphics_device.palette_entry, 6);
  c = 5000;  // beyond the table: entry 4
  set_colour(c);
  EXPECT_EQ(graphics_device.palette_entry, 4);

  // Black-and-white display: black on white, white on black.
  int32_t bw = 1;
  toggle_colour_mode(bw);
  c = 3;
  set_colour(c);
  EXPECT_EQ(drawn(), 0x000000u);
  TearDown();
  open(false);
  bw = 1;
  toggle_colour_mode(bw);
  set_colour(c);
  EXPECT_EQ(drawn(), 0xffffffu);
  // A raster document on a black background draws in entry 0 (black).
  fake_device_world().raster_document = 1;
  set_colour(c);
  EXPECT_EQ(graphics_device.palette_entry, 0);
  bw = 0;
  toggle_colour_mode(bw);
  // Raster documents draw near-white pens in black.
  c = 7;
  set_colour(c);
  EXPECT_EQ(graphics_device.palette_entry, 260);  // pen 7 becomes 257
  int32_t pen = 20, white = 0xffffff;
  set_palette_pen(pen, white);
  c = 20;
  set_colour(c);  // a near-white pen keeps the entry of the colour before
  EXPECT_EQ(graphics_device.palette_entry, 260);
  // With the line types display switched off every colour is 8.
  fake_device_world().raster_document = 0;
  fake_device_world().linetypes_on = 0;
  c = 2;
  set_colour(c);
  EXPECT_EQ(graphics_device.palette_entry, 11);
}

TEST_F(Colours, PalettePensSetTheTableAndTheHighlightEntry) {
  int32_t c = 12, packed = 0x102030;
  set_palette_pen(c, packed);
  EXPECT_EQ(palette_colour(15), 0x102030u);
  EXPECT_EQ(graphics_device.colour_table[15].green, 0x20);
  c = -2, packed = 0;
  set_palette_pen(c, packed);  // highlight = background
  EXPECT_EQ(palette_colour(3), 0xffffffu);
  c = 9999;
  set_palette_pen(c, packed);  // outside the pens: nothing
  int32_t r = 9, g = 8, b = 7;
  c = 12;
  set_pen_rgb(c, r, g, b);  // the palette only
  EXPECT_EQ(palette_colour(15), 0x090807u);
  EXPECT_EQ(graphics_device.colour_table[15].green, 0x20);
}

// The pen that set_colour() makes on paper, in images being written and in the
// other pen modes. The rows run one after another on the same device, so that
// each also shows that a setting changed between two calls is followed.
TEST_F(Colours, SetColourOnPaperAndInImagesFollowsEachSettingBetweenCalls) {
  struct Row {
    const char* what;
    int32_t printing, print_bw, markups, keep_markups, writing, mono, pen_mode, line_style, colour;
    QRgb drawn;              // the resolved pen colour on the output context
    int32_t entry;           // palette entry, -1 not looked at
    int32_t brush;           // brush colour number, -1 not looked at
    int32_t style;           // pen style made (2: dotted, one pixel wide)
    bool opaque;             // background mode of the context
  };
  const Row rows[] = {
      {"screen, pen 3", 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x00ff00u, 6, 3, 0, true},
      {"paper, pen 3", 1, 0, 0, 0, 0, 0, 0, 0, 3, 0x00ff00u, 6, 3, 0, true},
      {"paper, pen 7 is black", 1, 0, 0, 0, 0, 0, 0, 0, 7, 0x000000u, 260, 257, 0, true},
      {"paper, pen 255 becomes 256 (white, kept)", 1, 0, 0, 0, 0, 0, 0, 0, 255, 0xffffffu, 259, 256, 0, true},
      {"paper in black and white", 1, 1, 0, 0, 0, 0, 0, 0, 3, 0x000000u, 1, -1, 0, true},
      {"paper in black and white, markups kept coloured", 1, 1, 1, 1, 0, 0, 0, 0, 2, 0xffff00u, 5, 2, 0, true},
      {"screen again", 0, 0, 0, 0, 0, 0, 0, 0, 5, 0x0000ffu, 8, 5, 0, true},
      {"monochrome image being written", 0, 0, 0, 0, 1, 1, 0, 0, 5, 0x000000u, 1, -1, 0, true},
      {"colour image being written", 0, 0, 0, 0, 1, 0, 0, 0, 5, 0x0000ffu, 8, 5, 0, true},
      {"complement pen on paper", 1, 0, 0, 0, 0, 0, 2, 0, 3, 0x000000u, 6, 3, 0, true},
      {"complement pen on screen", 0, 0, 0, 0, 0, 0, 2, 0, 3, 0x000000u, 6, -1, 0, true},
      {"dotted line on paper", 1, 0, 0, 0, 0, 0, 0, 1, 3, 0x00ff00u, 6, 3, 2, false},
      {"dotted line on screen", 0, 0, 0, 0, 0, 0, 0, 1, 3, 0x00ff00u, 6, 3, 0, true},
  };
  int32_t wide = 3;
  set_line_width(wide);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    g_print_running = r.printing;
    fake_device_world().print.black_and_white = r.print_bw;
    fake_device_world().drawing_markups = r.markups;
    fake_device_world().print.keep_markup_pens_coloured = r.keep_markups;
    fake_device_world().image.writing = r.writing;
    fake_device_world().image.mono_or_grey = r.mono;
    int32_t mode = r.pen_mode, style = r.line_style;
    set_pen_mode(mode);
    set_line_style(style);
    int32_t c = r.colour;
    set_colour(c);
    const DeviceContext& dc = *graphics_device.output_dc;
    EXPECT_EQ(dc.pen_colour() & 0xffffff, r.drawn);
    EXPECT_EQ(resolve_colour(graphics_device.drawing_colour) & 0xffffff, r.drawn);
    if (r.entry >= 0) {
      EXPECT_EQ(graphics_device.palette_entry, r.entry);
    }
    if (r.brush >= 0) {
      EXPECT_EQ(graphics_device.brush_colour_number, r.brush);
    }
    EXPECT_EQ(graphics_device.pen_style, r.style);
    EXPECT_EQ(dc.pen_width(), r.style == 2 ? 1 : 3);
    EXPECT_EQ(dc.opaque_background(), r.opaque);
    EXPECT_EQ(graphics_device.end_pixel_off, r.pen_mode == 2 ? 1 : 0);
    EXPECT_EQ(dc.rop(), r.pen_mode == 2 ? kRopNot : kRopCopyPen);
    mode = 0;
    set_pen_mode(mode);
    style = 0;
    set_line_style(style);
  }
  g_print_running = 0;
}

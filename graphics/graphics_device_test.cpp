#include <functional>
#include <string>

#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/testing/block_list_capture.h"
#include "graphics/testing/device_fixture.h"
#include "runtime/fakes/print_fakes.h"

namespace {

// What a pen set-up leaves: the device's pen, colour and mode values, the
// output context's pen and modes, and the picture.
struct PenState {
  int32_t line_style, pen_width, pen_style, saved_pen_width, saved_pen_style, end_pixel_off, palette_entry,
      remembered_entry, brush_colour_number, pen_mode, point_count, cached_bk_mode, cached_rop, force_gdi_modes;
  uint32_t pen_colour, saved_pen_colour, drawing_colour, cached_bk_colour;
  QRgb dc_pen;
  int32_t dc_width, dc_rop;
  bool dc_opaque;
  QRgb dc_background;
  QImage picture;

  static PenState now() {
    const GraphicsDevice& g = graphics_device;
    const DeviceContext& dc = *g.output_dc;
    return {g.line_style,    g.pen_width,        g.pen_style,           g.saved_pen_width,
            g.saved_pen_style, g.end_pixel_off,  g.palette_entry,       g.remembered_entry,
            g.brush_colour_number, g.pen_mode,   g.point_count,         g.cached_bk_mode,
            g.cached_rop,    g.force_gdi_modes,  g.pen_colour,          g.saved_pen_colour,
            g.drawing_colour, g.cached_bk_colour, dc.pen_colour(),      dc.pen_width(),
            dc.rop(),        dc.opaque_background(), dc.background_colour(), g.front.copy()};
  }
};

void expect_same(const PenState& a, const PenState& b) {
  EXPECT_EQ(a.line_style, b.line_style);
  EXPECT_EQ(a.pen_width, b.pen_width);
  EXPECT_EQ(a.pen_style, b.pen_style);
  EXPECT_EQ(a.saved_pen_width, b.saved_pen_width);
  EXPECT_EQ(a.saved_pen_style, b.saved_pen_style);
  EXPECT_EQ(a.end_pixel_off, b.end_pixel_off);
  EXPECT_EQ(a.palette_entry, b.palette_entry);
  EXPECT_EQ(a.remembered_entry, b.remembered_entry);
  EXPECT_EQ(a.brush_colour_number, b.brush_colour_number);
  EXPECT_EQ(a.pen_mode, b.pen_mode);
  EXPECT_EQ(a.point_count, b.point_count);
  EXPECT_EQ(a.cached_bk_mode, b.cached_bk_mode);
  EXPECT_EQ(a.cached_rop, b.cached_rop);
  EXPECT_EQ(a.force_gdi_modes, b.force_gdi_modes);
  EXPECT_EQ(a.pen_colour, b.pen_colour);
  EXPECT_EQ(a.saved_pen_colour, b.saved_pen_colour);
  EXPECT_EQ(a.drawing_colour, b.drawing_colour);
  EXPECT_EQ(a.cached_bk_colour, b.cached_bk_colour);
  EXPECT_EQ(a.dc_pen, b.dc_pen);
  EXPECT_EQ(a.dc_width, b.dc_width);
  EXPECT_EQ(a.dc_rop, b.dc_rop);
  EXPECT_EQ(a.dc_opaque, b.dc_opaque);
  EXPECT_EQ(a.dc_background, b.dc_background);
  EXPECT_TRUE(a.picture == b.picture);
}

// The general set-up of an entity's pen, as LINSN2 runs it.
void general_pen(int32_t style, int32_t width, int32_t colour) {
  LINSTY(style);
  GLINWD(width);
  STLNCL(colour);
}

// A polyline of three points waiting in the buffer: the set-up draws it
// with the pen before it (the general path when it changes the pen).
void pending_polyline() {
  int32_t x = 4, y = 4;
  polyline_move(x, y);
  x = 40, y = 30;
  polyline_draw(x, y);
  x = 60, y = 6;
  polyline_draw(x, y);
}

// An image being written whose pens print mapped (the pen table moves each
// pen on by 2), as the image settings' background 1 maps them.
void image_pens_mapped() {
  fake_device_world().image.writing = 1;
  fake_device_world().image.background = 1;
  fake_device_world().print_pen_shift = 2;
}

// Image output whose lines are at least `least` pixels wide, each width
// first scaled by the factor.
void image_output_widths(int32_t least, double factor) {
  graphics_device.image_output = 1;
  fake_device_world().image.min_width = least;
  fake_device_world().print.line_width_factor = factor;
}

// A line in the pen that the set-up left.
void line_after() {
  int32_t x1 = 2, y1 = 40, x2 = 62, y2 = 12;
  polyline_move(x1, y1);
  polyline_draw(x2, y2);
  flush_polyline();
}

}  // namespace

class ViewPen : public DeviceTest {
 protected:
  void TearDown() override {
    DeviceTest::TearDown();
    g_print_running = 0;
    XJFCIR = XjFcirBlock{};
  }
};

// The pen set up in one step on the plain view or an image render leaves
// the same device state and draws the same pixels as LINSTY, GLINWD and
// STLNCL. Each row sets a pen
// up by the general path, changes something (or nothing), and then asks for
// a pen; the row says whether the one step applies.
TEST_F(ViewPen, TheOneStepSetUpLeavesWhatTheGeneralSetUpLeaves) {
  struct Row {
    const char* what;
    int32_t style0, width0, colour0;   // the pen set up first
    std::function<void()> between;     // what changes before the next set-up
    int32_t style, width, colour;      // the pen asked for
    bool one_step;
  };
  const auto nothing = [] {};
  const Row rows[] = {
      {"the same pen again", 0, 1, 3, nothing, 0, 1, 3, true},
      {"a polyline begun at one point", 0, 1, 3, [] { int32_t x = 9, y = 9; polyline_move(x, y); }, 0, 1, 5, true},
      {"the same wide pen again", 0, 4, 12, nothing, 0, 4, 12, true},
      {"the same dotted pen again", 2, 1, 5, nothing, 2, 1, 5, true},
      {"width 0 draws as width 1", 0, 1, 3, nothing, 0, 0, 3, true},
      {"another colour", 0, 1, 3, nothing, 0, 1, 5, true},
      {"another width", 0, 1, 3, nothing, 0, 2, 3, false},
      {"dotted after solid", 0, 1, 3, nothing, 2, 1, 3, false},
      {"the colour's palette entry changed",
       0, 1, 3, [] { int32_t pen = 3, rgb = 0x123456; set_palette_pen(pen, rgb); }, 0, 1, 3, true},
      {"the context's pen set directly",
       0, 1, 3, [] { graphics_device.output_dc->set_pen(qRgb(9, 9, 9), 5, true); }, 0, 1, 3, true},
      {"the last positive colour again", 0, 1, 3, nothing, 0, 1, -1, true},
      {"the last positive colour after a reset",
       0, 1, 3, [] { int32_t reset = -999; set_colour(reset); }, 0, 1, -1, true},
      {"the same colour after a reset",
       0, 1, 3, [] { int32_t reset = -999; set_colour(reset); }, 0, 1, 3, true},
      {"a negative colour number", 0, 1, 3, nothing, 0, 1, -5, true},
      {"contrast after contrast", 0, 1, 0, nothing, 0, 1, 0, true},
      {"highlight after highlight", 0, 1, -2, nothing, 0, 1, -2, true},
      {"a colour beyond the table twice", 0, 1, 5000, nothing, 0, 1, 5000, true},
      {"a colour beyond the table after entry 4's pen", 0, 1, 1, nothing, 0, 1, 5000, true},
      {"line types off: every colour is 8",
       0, 1, 8, [] { fake_device_world().linetypes_on = 0; }, 0, 1, 3, true},
      {"complement pen mode",
       0, 1, 3, [] { int32_t mode = 2; set_pen_mode(mode); }, 0, 1, 3, false},
      {"printing", 0, 1, 3, [] { g_print_running = 1; }, 0, 1, 3, false},
      {"a raster document", 0, 1, 3, [] { fake_device_world().raster_document = 1; }, 0, 1, 3, false},
      {"an image being written", 0, 1, 3, [] { fake_device_world().image.writing = 1; }, 0, 1, 3, true},
      {"an image being written with its pens mapped",
       0, 1, 3, [] { image_pens_mapped(); }, 0, 1, 5, true},
      {"an image being written with its pens mapped, contrast",
       0, 1, 3, [] { image_pens_mapped(); }, 0, 1, 0, true},
      {"an image being written with its pens mapped, the last colour again",
       0, 1, 3, [] { image_pens_mapped(); }, 0, 1, -1, true},
      {"an image being written with its pens mapped, line types off",
       0, 1, 3, [] { image_pens_mapped(); fake_device_world().linetypes_on = 0; }, 0, 1, 3, true},
      {"an image being written in grey",
       0, 1, 3, [] { image_pens_mapped(); fake_device_world().image.mono_or_grey = 1; }, 0, 1, 5, false},
      {"image output", 0, 1, 3, [] { graphics_device.image_output = 1; }, 0, 1, 3, true},
      {"image output of a least width in force",
       0, 3, 3, [] { image_output_widths(3, 1.0); }, 0, 1, 5, true},
      {"image output of a least width not yet in force",
       0, 1, 3, [] { image_output_widths(3, 1.0); }, 0, 1, 5, false},
      {"image output of widths scaled, in force",
       0, 2, 3, [] { image_output_widths(1, 2.0); general_pen(0, 2, 3); }, 0, 2, 5, true},
      {"image output of widths scaled, not in force",
       0, 2, 3, [] { image_output_widths(1, 2.0); }, 0, 2, 5, false},
      {"image output with widths scaled a little",
       0, 2, 3, [] { image_output_widths(1, 1.006); general_pen(0, 2, 3); }, 0, 2, 5, true},
      {"image output and an image being written, pens mapped, least width",
       0, 2, 3, [] { image_pens_mapped(); image_output_widths(2, 1.0); general_pen(0, 1, 7); }, 0, 1, 9, true},
      {"black-and-white display",
       0, 1, 3, [] { int32_t on = 1; toggle_colour_mode(on); }, 0, 1, 3, false},
      {"selection highlight", 0, 1, 3, [] { XJFCIR.ISELHL = 1; }, 0, 1, 3, false},
      {"feedback drawing", 0, 1, 3, [] { XJFCIR.IFASKD = 1; }, 0, 1, 3, false},
      {"drawing suppressed", 0, 1, 3, [] { graphics_device.no_draw = 1; }, 0, 1, 3, false},
      {"device modes to be applied again", 0, 1, 3, [] { graphics_device.force_gdi_modes = 1; }, 0, 1, 3, true},
      {"the background bitmap as target",
       0, 1, 3, [] { int32_t target = 10; select_target(target); }, 0, 1, 5, true},
      {"the background bitmap as target, its pen set up",
       0, 1, 3,
       [] {
         int32_t target = 10;
         select_target(target);
         general_pen(0, 1, 3);
       },
       0, 1, 3, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PenState state[2];
    bool one_step = false;
    for (int32_t pass = 0; pass < 2; ++pass) {
      TearDown();
      open(true);
      general_pen(r.style0, r.width0, r.colour0);
      line_after();
      r.between();
      // Every other row leaves the polyline buffer empty.
      if ((&r - rows) % 2 == 0) pending_polyline();
      if (pass == 0) {
        one_step = set_view_pen(r.style, r.width, r.colour);
        if (!one_step) general_pen(r.style, r.width, r.colour);
      } else {
        general_pen(r.style, r.width, r.colour);
      }
      // The state as the set-up leaves it, and the picture once a line is
      // drawn in its pen.
      state[pass] = PenState::now();
      line_after();
      state[pass].picture = graphics_device.front.copy();
    }
    EXPECT_EQ(one_step, r.one_step);
    expect_same(state[0], state[1]);
  }
}

// Into a block display list being recorded the general path records the
// line style: the one step never applies there.
TEST_F(ViewPen, ABlockListBeingRecordedTakesTheGeneralPath) {
  general_pen(0, 1, 3);
  ScopedBlockListRecording list;
  EXPECT_FALSE(set_view_pen(0, 1, 3));
  EXPECT_EQ(list.records().size(), 0u);
}

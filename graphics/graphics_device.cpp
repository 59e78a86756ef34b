// The viewport table, output targets, pens and GDI modes of the device layer.
#include <QWidget>
#include <fenv.h>
#include <algorithm>
#include <cmath>

#include "graphics/blink_waits.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/kernel_services.h"
#include "graphics/view_output.h"
#include "graphics/upcalls.h"
#include "runtime/trace.h"

ViewportRecord viewport_table[kViewportCount];
int32_t current_viewport = 1;
GraphicsDevice graphics_device;

namespace {

using device_shorthand::G;
bool view_dirty = false;
const DeviceContext* cached_dc = nullptr;

using device_shorthand::printing;

int32_t pen_style_for_output(bool print) { return print && G.line_style != 0 && G.pen_mode == 0 ? 2 : 0; }

}  // namespace

// ---- Colours and brushes ----------------------------------------------------------

DeviceBrush background_brush() {
  DeviceBrush b;
  b.kind = DeviceBrush::Solid;
  b.colour = resolve_colour(palette_index(0));
  return b;
}

void view_changed() {
  if (view_dirty) return;
  view_dirty = true;
  if (QWidget* w = view_window()) w->update();
}

const QImage& view_picture() {
  view_dirty = false;
  return G.front;
}

// ---- Pens and modes -----------------------------------------------------------------

void set_gdi_modes(DeviceContext& dc, uint32_t bk_colour, int32_t rop, int32_t opaque) {
  // The cache holds the modes of the context it was last applied to; another
  // context gets all three.
  const bool force = G.force_gdi_modes || cached_dc != &dc;
  if (force || bk_colour != G.cached_bk_colour) dc.set_background_colour(resolve_colour(bk_colour));
  if (force || rop != G.cached_rop) dc.set_rop(rop);
  if (force || opaque != G.cached_bk_mode) dc.set_opaque_background(opaque != 0);
  G.cached_bk_colour = bk_colour;
  G.cached_rop = rop;
  G.cached_bk_mode = opaque;
  G.force_gdi_modes = 0;
  cached_dc = &dc;
}

namespace {

// select_pen() with is_printing() already read.
void select_pen_as(DeviceContext& dc, uint32_t c, int32_t w, int32_t s, bool print) {
  int32_t made_width = w;
  if (print && s == 2) {
    // Dotted printer pens: transparent background, one pixel wide.
    dc.set_opaque_background(false);
    G.cached_bk_mode = 0;
    made_width = 1;
  }
  dc.set_pen(resolve_colour(c), made_width, s != 5);
  G.pen_colour = G.saved_pen_colour = c;
  G.pen_width = G.saved_pen_width = w;
  G.pen_style = G.saved_pen_style = s;
}

}  // namespace

void select_pen(DeviceContext& dc, int64_t colour, int32_t width, int32_t style) {
  select_pen_as(dc, colour == -1 ? G.pen_colour : static_cast<uint32_t>(colour), width == -1 ? G.pen_width : width,
                style == -1 ? G.pen_style : style, printing());
}

void apply_pen_state() { apply_pen_state(printing()); }

void apply_pen_state(bool print) {
  if (G.no_draw && !print) return;
  int32_t rop = kRopCopyPen;
  if (G.pen_mode == 1) {
    G.drawing_colour = print ? palette_entry_rgb(0) : palette_index(0);
    G.end_pixel_off = 0;
    G.pen_style = 0;
  } else if (G.pen_mode == 2) {
    G.drawing_colour = print ? palette_entry_rgb(1) : palette_index(1);
    rop = G.white_background ? kRopNot : kRopXorPen;
    G.end_pixel_off = 1;
    G.pen_style = 0;
  } else {
    const bool black_already = print && (resolve_colour(G.drawing_colour) & 0xffffff) == 0;
    if (!black_already) G.drawing_colour = palette_entry_rgb(G.palette_entry);
    G.end_pixel_off = 0;
  }
  DeviceContext& dc = *G.output_dc;
  const uint32_t background = palette_index(0);
  // Modes already applied to this context are not applied again (as
  // set_gdi_modes() itself decides).
  if (G.force_gdi_modes || cached_dc != &dc || background != G.cached_bk_colour || rop != G.cached_rop ||
      G.cached_bk_mode != 1)
    set_gdi_modes(dc, background, rop, 1);
  select_pen_as(dc, G.drawing_colour, G.pen_width, pen_style_for_output(print), print);
}

// Each entity drawn sets up its pen through LINSTY, GLINWD and STLNCL, and
// on the view these mostly answer the same questions again (printing? an
// image written? a raster document? ...) through several calls each. On the
// plain view or an image render (not printing, no raster document, no
// black-and-white display or monochrome or grey image, the normal pen mode,
// no feedback drawing or selection highlight, no block list recorded),
// asked on every call, this sets the pen up in one step as they would: the
// style and width in force kept (an image's width as set_line_width() makes
// it), the colour's pen mapped as set_colour() maps it for an image, its
// palette entry, brush number and remembered entry as set_colour() sets
// them there, and the pen and device modes as apply_pen_state() makes them.
// Elsewhere, or for another style or width, it does nothing and answers
// false: the general path runs. set_colour(), set_line_width() and
// apply_pen_state() are changed together with it.
bool set_view_pen(int32_t style, int32_t width, int32_t colour) {
  // set_line_style() and set_line_width() change nothing when the style and
  // the width (at least 1 on the view, the image's own least width and its
  // factor for an image output) are in force.
  if (style != G.line_style) return false;
  if (G.no_draw || G.black_white || G.pen_mode != 0) return false;
  if (XJFCIR.IFASKD != 0 || XJFCIR.ISELHL == 1 || colour == -999) return false;
  if (printing() || block_list_recording() != 0) return false;
  const bool rendering = image_rendering() != 0;
  const ImageOutputSettings* image = G.image_output || rendering ? &image_output_settings() : nullptr;
  int32_t w = std::max(width, 1);
  if (G.image_output) {
    const PrintOutputSettings& p = print_output_settings();
    if (p.line_width_factor < 0.99 || p.line_width_factor > 1.01)
      w = static_cast<int32_t>(std::lround(w * p.line_width_factor));
    w = std::max(w, image->min_width);
  }
  if (w != G.pen_width) return false;
  int32_t b = inq_linetypes_on() ? colour : 8;
  if (IS_LIGHT_RASTER_DOC() != 0) return false;
  if (rendering) {
    if (image->mono_or_grey) return false;
    if (image->background == 1 && b > 0) b = map_print_pen(b);
  }
  // set_colour() on the plain view. With drawing not suppressed, the flush
  // of an empty polyline buffer changes nothing.
  if (G.point_count != 0) flush_polyline();
  if (!set_code_palette_entry(b)) {
    G.palette_entry = pen_palette_entry(b);
    G.brush_colour_number = b;
    G.remembered_entry = G.palette_entry;
  }
  // apply_pen_state() in the normal pen mode, not printing.
  G.drawing_colour = palette_entry_rgb(G.palette_entry);
  G.end_pixel_off = 0;
  DeviceContext& dc = *G.output_dc;
  const uint32_t background = palette_index(0);
  if (G.force_gdi_modes || cached_dc != &dc || background != G.cached_bk_colour || G.cached_rop != kRopCopyPen ||
      G.cached_bk_mode != 1)
    set_gdi_modes(dc, background, kRopCopyPen, 1);
  select_pen_as(dc, G.drawing_colour, G.pen_width, 0, false);
  return true;
}

void set_pen_mode(int32_t& mode) {
  if (G.no_draw && !printing()) return;
  if (mode == G.pen_mode) return;
  flush_polyline();
  G.pen_mode = mode;
  apply_pen_state();
}

void set_line_style(int32_t& style) {
  // The style in force is kept without asking whether a print runs.
  if (style == G.line_style) return;
  if (G.no_draw && !printing()) return;
  flush_polyline();
  G.line_style = style;
  select_pen(*G.output_dc, -1, -1, pen_style_for_output(printing()));
}

void set_line_width(int32_t& width) {
  if (G.no_draw && !printing()) return;
  int32_t w = width < 1 ? 1 : width;
  if (printing() || is_image_output()) {
    const PrintOutputSettings& p = print_output_settings();
    if (p.line_width_factor < 0.99 || p.line_width_factor > 1.01)
      w = static_cast<int32_t>(std::lround(w * p.line_width_factor));
    const int32_t least = printing() ? p.min_width : image_output_settings().min_width;
    if (w < least) w = least;
  }
  if (w == G.pen_width) return;
  flush_polyline();
  G.pen_width = w;
  select_pen(*G.output_dc, -1, w, pen_style_for_output(printing()));
}

void set_no_draw(int32_t& flag) { G.no_draw = flag; }

void toggle_colour_mode(int32_t& flag) {
  if (flag == -1) {
    G.black_white = G.black_white ? 0 : 1;
    flag = G.black_white;
  } else {
    G.black_white = flag;
  }
}

int32_t white_background_on() { return G.white_background != 0 ? 1 : 0; }

void set_fpu_mode() { fedisableexcept(FE_ALL_EXCEPT); }

void set_text_pass_flag(int32_t& flag) { G.text_pass_flag = flag; }
void set_rotate_flag(int32_t& flag) { G.rotate_flag = flag; }
int32_t is_image_output() { return G.image_output; }
int32_t get_colour_bits() { return G.colour_bits; }

// ---- Viewports and targets ----------------------------------------------------------

void set_viewport_rect(DeviceContext& dc, int32_t index, int32_t left, int32_t top, int32_t width,
                       int32_t height) {
  if (index < 0 || index >= kViewportCount) return;
  viewport_table[index] = {left, top, width, height};
  G.palette_entry = 1;
  G.pen_width = 1;
  G.pen_style = 0;
  G.pen_mode = 0;
  select_pen(dc, palette_index(1), G.pen_width, G.pen_style);
  set_gdi_modes(dc, palette_index(0), kRopCopyPen, 1);
}

void reset_viewports() {
  for (int32_t index : {1, 10, 11, 12})
    set_viewport_rect(*G.window_dc, index, 0, 0, G.view_width, G.view_height);
}

void get_viewport_rect_c(int32_t target, int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
  if (target < 0 || target >= kViewportCount) {
    x = y = w = h = 0;
    return;
  }
  const ViewportRecord& r = viewport_table[target];
  const ViewportRecord& v = viewport_table[1];
  x = r.left - v.left;
  y = (r.top + r.height) - (v.top + v.height);
  w = r.width;
  h = r.height;
}

void get_viewport_rect(int32_t& target, int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
  get_viewport_rect_c(target, x, y, w, h);
}

int32_t vport_x_to_dc(int32_t x) { return to_device_x(x); }
int32_t vport_y_to_dc(int32_t y) { return to_device_y(y); }

DevicePolygonBuffer device_polygon_buffer() {
  return {G.points, kPolylineCapacity, &G.point_count, G.clip_polygon_counts, kClipPolygonCapacity,
          &G.clip_polygon_count};
}

void select_target_c(int32_t code) {
  flush_polyline();
  G.window_dc->set_font(G.text_font);
  if (printing() || code == current_viewport) return;
  if (code == 10 || code == 12) {
    current_viewport = 10;
    G.output_dc = &G.background;
    QImage* bitmap = code == 10 ? &G.background_bitmap : &G.second_bitmap;
    G.hold_bgw = G.background.select_image(bitmap);
    if (!G.hold_bgw) ctrace_printf("ERROR: hold_bgw==NULL\n");
  } else {
    current_viewport = 1;
    G.output_dc = G.window_dc;
  }
  G.palette_entry = 1;
  G.remembered_entry = -1;
  apply_pen_state();
}

void select_target(int32_t& code) {
  if (G.clip_active) return;
  select_target_c(code);
}

void clear_viewport_c(int32_t code) {
  if (printing() || G.no_draw) return;
  cancel_mouse_tracking();
  PatOp op = PatOp::PatCopy;
  if (code == 100) {
    code = 12;
    op = PatOp::Blackness;
  }
  DeviceContext* dc = G.window_dc;
  if (code == 10 || code == 12) {
    G.background.select_image(code == 10 ? &G.background_bitmap : &G.second_bitmap);
    dc = &G.background;
  }
  if (op == PatOp::PatCopy) dc->set_brush(background_brush());
  const ViewportRecord r = code >= 0 && code < kViewportCount ? viewport_table[code] : ViewportRecord{};
  dc->pat_blt(r.left, r.top, r.width, r.height, op);
  if (dc == &G.screen) {
    view_changed();
    forget_position_marker();
  }
  apply_pen_state();
}

void clear_viewport(int32_t& target) { clear_viewport_c(target); }

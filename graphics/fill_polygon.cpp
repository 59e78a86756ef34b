// Filled polygons: solid, pattern, wipe-out and highlight fills with the thin
// outline that keeps small polygons visible.
#include <algorithm>

#include "graphics/block_display_list.h"
#include "graphics/device.h"
#include "graphics/fill_patterns.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

using device_shorthand::G;

using device_shorthand::printing;

DeviceBrush solid(QRgb colour) {
  DeviceBrush b;
  b.kind = DeviceBrush::Solid;
  b.colour = colour;
  return b;
}
const QRgb kBlackRgb = qRgb(0, 0, 0);
const QRgb kWhiteRgb = qRgb(255, 255, 255);

DeviceBrush pattern_brush(int32_t code) {
  DeviceBrush b;
  b.kind = DeviceBrush::Pattern;
  b.pattern = fill_pattern_rows(code);
  if (!b.pattern) {
    ctrace_printf("88:hbmp==NULL!!\n");
    b.kind = DeviceBrush::Null;
  }
  return b;
}

// Codes 12 and 15 on a printer, in an image or for a raster document.
DeviceBrush wipeout_brush() {
  if (printing() || IS_LIGHT_RASTER_DOC()) {
    const ImageOutputSettings& image = image_output_settings();
    return solid(image.writing && image.colour_mode == 0 ? kBlackRgb : kWhiteRgb);
  }
  return solid(G.white_background ? kWhiteRgb : kBlackRgb);
}

DeviceBrush choose_brush(int32_t code) {
  const int32_t colour_number = G.brush_colour_number;
  if (G.pen_mode == 1) return background_brush();
  // Colour 7 reaches the printer as 257, the foreground: on white paper it
  // fills black, as its lines print.
  if (code != 12 && colour_number == 257 && printing()) return solid(kBlackRgb);
  if (code != 12 && (colour_number == 256 || colour_number == 257))
    return solid(colour_number == 256 ? kBlackRgb : kWhiteRgb);
  const QRgb current = resolve_colour(palette_index(G.palette_entry));
  const bool black_print = printing() && is_black_print_output();
  if (G.black_white) {
    if (code >= 2 && code <= 11) return pattern_brush(code);
    if (code == 12 || code == 15) return wipeout_brush();
    if (printing() || IS_LIGHT_RASTER_DOC()) return solid(kBlackRgb);
    return solid((resolve_colour(G.drawing_colour) & 0xffffff) == 0 ? kBlackRgb : kWhiteRgb);
  }
  if (code >= 2 && code <= 11) return pattern_brush(code);
  if (code == 12) return wipeout_brush();
  if (code == 15) return black_print ? solid(kWhiteRgb) : solid(current);
  return black_print ? solid(kBlackRgb) : solid(current);
}

}  // namespace

void fill_polygon(int32_t& n, int32_t* x, int32_t* y, int32_t& fill_code, int32_t& outline) {
  note_device_output();
  if (G.no_draw && !printing()) return;
  flush_polyline();
  DeviceContext& dc = *G.output_dc;

  // Converted, clamped points without repeats; the first four kept apart.
  const int32_t limit = printing() ? 256 * 32766 : 32766;
  const int32_t count = std::min(n, kPolylineCapacity);
  int32_t kept[8] = {};
  int32_t m = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t px = std::clamp(to_device_x(x[i]), -limit, limit);
    const int32_t py = std::clamp(to_device_y(y[i]), -limit, limit);
    if (i < 4) {
      kept[2 * i] = px;
      kept[2 * i + 1] = py;
    }
    if (m > 0 && G.points[2 * m - 2] == px && G.points[2 * m - 1] == py) continue;
    G.points[2 * m] = px;
    G.points[2 * m + 1] = py;
    ++m;
  }
  if (m > 1 && G.points[0] == G.points[2 * m - 2] && G.points[1] == G.points[2 * m - 1]) --m;

  // Code 33 reaches the highlighter where the brush rules would pick its own
  // brush: colour display, normal or complement mode, colour numbers below 256.
  if (fill_code == 33 && G.pen_mode != 1 && G.brush_colour_number != 256 && G.brush_colour_number != 257 &&
      !G.black_white) {
    // Highlighter: the box of the first four points.
    const int32_t k = std::min(count, 4);
    if (k > 0) {
      int32_t lx = kept[0], hx = kept[0], ly = kept[1], hy = kept[1];
      for (int32_t i = 1; i < k; ++i) {
        lx = std::min(lx, kept[2 * i]);
        hx = std::max(hx, kept[2 * i]);
        ly = std::min(ly, kept[2 * i + 1]);
        hy = std::max(hy, kept[2 * i + 1]);
      }
      int32_t status = 0;
      highlight_rect(lx, ly, hx - lx, hy - ly, status);
    }
    G.point_count = 0;
    return;
  }

  const DeviceBrush previous_brush = dc.brush();
  dc.set_brush(choose_brush(fill_code));
  const uint32_t saved_colour = G.saved_pen_colour;
  const int32_t saved_width = G.saved_pen_width, saved_style = G.saved_pen_style;
  bool frame_pen = false;

  if (m >= 2) {
    if (fill_code == 12 && wipeout_frames_shown() && !IN_REFSYM()) {
      select_pen(dc, palette_index(1), 1, 0);
      if (printing() || IS_LIGHT_RASTER_DOC()) {
        const ImageOutputSettings& image = image_output_settings();
        dc.set_pen(image.writing && image.colour_mode == 0 ? kWhiteRgb : kBlackRgb, 1, true);
      }
      frame_pen = true;
    } else if (!printing() && m < 6 && fill_code != 12) {
      select_pen(dc, G.drawing_colour, 1, 0);  // thin polygons stay visible
    } else {
      select_pen(dc, -1, -1, 5);  // no outline
    }
    const bool old_opaque = dc.opaque_background();
    dc.set_opaque_background(false);
    if (&dc == &G.screen) {
      draw_crosshair(1);
      view_changed();
    }
    dc.polygon(G.points, m);
    if (outline && n == 4) {
      // Centre line from the middle of points 1-2 to the middle of points 3-4.
      dc.set_pen(resolve_colour(saved_colour), 1, true);
      dc.line((kept[0] + kept[2]) / 2, (kept[1] + kept[3]) / 2, (kept[4] + kept[6]) / 2, (kept[5] + kept[7]) / 2);
      frame_pen = true;
    }
    dc.set_opaque_background(old_opaque);
  }

  if (frame_pen)
    select_pen(dc, saved_colour, saved_width, saved_style);
  else
    select_pen(dc, G.drawing_colour, G.pen_width, saved_style);
  dc.set_brush(previous_brush);
  G.point_count = 0;
  flush_polyline();
}

// The drawing primitives: lines, styled screen lines, the polyline buffer,
// pixels, ellipses, the readout text, block copies between targets and clip
// regions.
#include <QPolygon>
#include <algorithm>
#include <cstdlib>

#include "geometry/polygon_records.h"
#include "graphics/block_display_list.h"
#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "platform/qt_text.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

using device_shorthand::G;

using device_shorthand::printing;
// The no-draw flag holds back screen output only; a print goes on regardless.
bool suppressed() { return G.no_draw && !printing(); }

// Whether the end pixel of a line is set.
bool end_pixel_wanted() {
  if (G.end_pixel_off) return false;
  return !printing() || print_end_pixels() != 0;
}

// Drawing on the view window first takes the XOR cross-hair off it.
void before_window_drawing(const DeviceContext& dc) {
  if (&dc == &G.screen) {
    draw_crosshair(1);
    view_changed();
  }
}

// The point at step i of the pixel walk from (x1, y1) to (x2, y2): the
// longer axis moves one pixel per step, the other by i * d / n rounded.
void walk_point(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int64_t i, int32_t& x, int32_t& y) {
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const int64_t n = std::max(adx, ady);
  // Both ends on one pixel would make the division below a division by zero.
  if (n == 0) {
    x = x1;
    y = y1;
    return;
  }
  auto offset = [&](int64_t d) {
    // Rounds i * |d| / n to the nearest pixel in integers, halves away from the start. From (0, 0)
    // to (10, 5), step 3 gives (30 + 10) / 20 = 2 for y; the sign is applied last, so a line to
    // (10, -5) gives -2 there.
    int64_t a = (2 * i * std::llabs(d) + n) / (2 * n);
    return d < 0 ? -a : a;
  };
  x = static_cast<int32_t>(x1 + offset(dx));
  y = static_cast<int32_t>(y1 + offset(dy));
}

void styled_dot_pixel(int32_t x, int32_t y) {
  if (printing() && print_end_pixels() == 0) return;
  // Through the raster operation, so that a complement dot drawn twice goes.
  G.output_dc->rop_pixel(x, y);
}

void styled_dash_segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  dc_line(*G.output_dc, x1, y1, x2, y2);
}

// Styled screen line: dotted (style 2) sets every 4th pixel of the walk,
// dashed draws pixels 0-3, 6-9, 12-15 … as dashes. Only the steps whose
// longer-axis coordinate lies on the output image are visited.
void walk_styled_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // draw_line() passes viewport pixels, flush_polyline() points that were converted when they were
  // buffered; converting those again would misplace them.
  if (!G.device_points) {
    x1 = to_device_x(x1);
    y1 = to_device_y(y1);
    x2 = to_device_x(x2);
    y2 = to_device_y(y2);
  }
  const QImage* image = G.output_dc->image();
  // Without an image there is no size to bound the walk by, so nothing is drawn.
  if (!image) return;
  const int64_t adx = std::llabs(int64_t(x2) - x1), ady = std::llabs(int64_t(y2) - y1);
  const bool x_major = adx >= ady;
  const int64_t n = std::max(adx, ady);
  const int64_t start = x_major ? x1 : y1;
  const int64_t dir = (x_major ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const int64_t limit = x_major ? image->width() - 1 : image->height() - 1;
  // Steps whose longer-axis coordinate lies within 0..limit.
  int64_t lo = dir > 0 ? -start : start - limit, hi = dir > 0 ? limit - start : start;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, n);
  if (lo > hi) return;
  int32_t ax, ay, bx, by;
  if (G.line_style == 2) {
    // Rounds the first visible step up to a multiple of 4, so dots keep their places counted from
    // the line's true start: 101 becomes 104, 100 stays.
    for (int64_t i = (lo + 3) / 4 * 4; i <= hi; i += 4) {
      walk_point(x1, y1, x2, y2, i, ax, ay);
      styled_dot_pixel(ax, ay);
    }
    return;
  }
  // Too short for one dash. The division below truncates towards zero, so n = 2 would still yield
  // dash 0 and draw past the end.
  if (n < 3) return;
  // Dash k covers steps 6k to 6k + 3. k0 is the first dash that ends at or after lo: for lo = 100
  // it is 17, steps 102 to 105, as dash 16 ends at 99. k1 is the last dash that starts by hi and
  // fits whole in the line, so with n = 20 the last is 12 to 15 and the tail stays blank.
  int64_t k0 = lo <= 3 ? 0 : (lo - 3 + 5) / 6, k1 = std::min((n - 3) / 6, hi / 6);
  for (int64_t k = k0; k <= k1; ++k) {
    walk_point(x1, y1, x2, y2, 6 * k, ax, ay);
    walk_point(x1, y1, x2, y2, 6 * k + 3, bx, by);
    styled_dash_segment(ax, ay, bx, by);
  }
}

}  // namespace

// ---- Lines ---------------------------------------------------------------------------

void dc_line(DeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The ends are device pixels here, and the line style is not looked at; draw_line() does both
  // the conversion and the choice of style.
  before_window_drawing(dc);
  if (end_pixel_wanted())
    dc.line_with_end_pixel(x1, y1, x2, y2, resolve_colour(G.drawing_colour));
  else
    dc.line(x1, y1, x2, y2);
}

void draw_line(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  note_device_output();
  if (suppressed()) return;
  if (G.line_style == 0 || printing()) {
    dc_line(*G.output_dc, to_device_x(x1), to_device_y(y1), to_device_x(x2), to_device_y(y2));
    return;
  }
  before_window_drawing(*G.output_dc);
  G.device_points = 0;
  walk_styled_line(x1, y1, x2, y2);
}

void draw_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  if (suppressed()) return;
  // The sides run round the rectangle, each starting where the one before ended. When end pixels
  // are left off, a solid outline still sets each corner once, by the side that starts there,
  // which matters in complement mode.
  draw_line(x1, y1, x2, y1);
  draw_line(x2, y1, x2, y2);
  draw_line(x2, y2, x1, y2);
  draw_line(x1, y2, x1, y1);
}

void draw_pixel(int32_t& x, int32_t& y) {
  note_device_output();
  if (suppressed()) return;
  if (printing() && print_end_pixels() == 0) return;
  const uint32_t colour = G.pen_mode == 0 ? G.drawing_colour : palette_index(1);
  before_window_drawing(*G.output_dc);
  G.output_dc->set_pixel(to_device_x(x), to_device_y(y), resolve_colour(colour));
}

// ---- Polyline buffer -------------------------------------------------------------------

void polyline_move(int32_t& x, int32_t& y) {
  note_device_output();
  if (suppressed()) return;
  const int32_t dx = to_device_x(x), dy = to_device_y(y);
  const int32_t n = G.point_count;
  // A move to the point the buffer already ends at keeps the buffer, so touching segments stay one
  // polyline.
  if (n > 0 && G.points[2 * n - 2] == dx && G.points[2 * n - 1] == dy) return;
  // A buffer of one point has no line to draw: flush_polyline() would only
  // empty it (the output is not suppressed here).
  if (n > 1) flush_polyline();
  G.points[0] = dx;
  G.points[1] = dy;
  G.point_count = 1;
}

void polyline_draw(int32_t& x, int32_t& y) {
  note_device_output();
  if (suppressed()) return;
  int32_t& n = G.point_count;
  // The buffer needs a start point from polyline_move(); with an empty one this point only becomes
  // the start. There is room for it because a full buffer is emptied below before returning.
  G.points[2 * n] = to_device_x(x);
  G.points[2 * n + 1] = to_device_y(y);
  ++n;
  if (n < kPolylineCapacity) return;
  // Read before the flush, because n refers to the count that the flush sets to 0 and the index
  // would become -2. The point then starts the next buffer, so a long polyline continues without a
  // gap.
  const int32_t last_x = G.points[2 * n - 2], last_y = G.points[2 * n - 1];
  flush_polyline();
  G.points[0] = last_x;
  G.points[1] = last_y;
  G.point_count = 1;
}

void flush_polyline() {
  if (suppressed()) return;
  const int32_t n = G.point_count;
  // Emptied before anything is drawn, so a flush reached again from the drawing below finds
  // nothing to repeat. While output is suppressed the buffer is left as it was.
  G.point_count = 0;
  if (n < 2) return;
  DeviceContext& dc = *G.output_dc;
  before_window_drawing(dc);
  if (G.line_style == 0 || printing()) {
    dc.polyline(G.points, n);
    // Inner points are set as the start of the following segment; only the last point of the whole
    // polyline needs its pixel added.
    if (end_pixel_wanted()) dc.set_pixel(G.points[2 * n - 2], G.points[2 * n - 1], resolve_colour(G.drawing_colour));
    return;
  }
  G.device_points = 1;
  // The pattern starts afresh at every segment, since each is walked from its own step 0.
  for (int32_t i = 1; i < n; ++i)
    walk_styled_line(G.points[2 * i - 2], G.points[2 * i - 1], G.points[2 * i], G.points[2 * i + 1]);
  G.device_points = 0;
}

int32_t flush_drawing_c() {
  flush_polyline();
  return 0;
}

void flush_drawing() { flush_drawing_c(); }

void discard_polyline() { G.point_count = 0; }

// ---- Ellipse and text ------------------------------------------------------------------

void draw_ellipse(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  note_device_output();
  DeviceContext& dc = *G.output_dc;
  const DeviceBrush previous = dc.brush();
  DeviceBrush brush;
  brush.kind = DeviceBrush::Solid;
  brush.colour = printing() && is_black_print_output() ? qRgb(0, 0, 0) : resolve_colour(palette_index(G.palette_entry));
  dc.set_brush(brush);
  before_window_drawing(dc);
  dc.ellipse(to_device_x(x1), to_device_y(y1), to_device_x(x2), to_device_y(y2));
  dc.set_brush(previous);
}

void text_out(int32_t& x, int32_t& y, int32_t& length) {
  note_device_output();
  if (printing() || current_viewport == 10) return;
  DeviceContext& dc = *G.window_dc;
  draw_crosshair(1);
  std::string text = get_cstring(6);
  // A negative length, or one beyond the text, keeps the whole string; length 3 cuts "12.50" to
  // "12.".
  if (length >= 0 && static_cast<size_t>(length) < text.size()) text.resize(static_cast<size_t>(length));
  dc.set_font(G.text_font);
  const QRgb old_bk = dc.background_colour();
  const bool old_opaque = dc.opaque_background();
  dc.set_opaque_background(true);
  dc.set_text_colour(resolve_colour(palette_index(1)));
  dc.set_background_colour(resolve_colour(palette_index(0)));
  // Lifts an active clip so that the text is not cut by it; reclip_window() puts it back.
  unclip_window();
  const ViewportRecord& r = viewport_table[current_viewport];
  dc.text(r.left + x, r.top + r.height - y - 3, from_cp1252(text));
  reclip_window();
  if (crosshair_visible()) draw_crosshair(0);
  if (&dc == &G.screen) view_changed();
  apply_pen_state();
  dc.set_background_colour(old_bk);
  dc.set_opaque_background(old_opaque);
}

// ---- Block copies -------------------------------------------------------------------------

void blit_viewport(int32_t& op, int32_t& w, int32_t& h, int32_t& source, int32_t& sx, int32_t& sy,
                   int32_t& dest, int32_t& dx, int32_t& dy) {
  if (printing()) return;
  // Buffered lines must reach their target first, or they would be missing from the copied pixels
  // or be drawn later over the result.
  flush_polyline();
  if (source < 0 || source >= kViewportCount || dest < 0 || dest >= kViewportCount) return;
  const ViewportRecord& s = viewport_table[source];
  const ViewportRecord& d = viewport_table[dest];
  const int32_t bw = std::min(w, d.width - 2), bh = std::min(h, d.height - 2);
  // sy and dy count up from the viewport's bottom edge while device rows count down, so the
  // block's top row depends on its capped height. With top 0, height 50, sy 1 and bh 48 the top
  // row is 1.
  const int32_t src_x = s.left + sx, src_y = s.top + s.height - sy - bh;
  const int32_t dst_x = d.left + dx, dst_y = d.top + d.height - dy - bh;
  DeviceContext& src_dc = source == 10 ? G.background : *G.window_dc;
  DeviceContext& dst_dc = dest == 10 ? G.background : *G.window_dc;
  // This case blanks the destination with the background brush and reads no source pixels;
  // ZBLNKO() reaches it for target 1.
  if (op == 6 && source == 1) {
    draw_crosshair(1);
    const DeviceBrush previous = G.window_dc->brush();
    G.window_dc->set_brush(background_brush());
    patblt_unclipped(*G.window_dc, dst_x, dst_y, bw, bh, PatOp::PatCopy);
    G.window_dc->set_brush(previous);
  } else {
    BlockOp block = BlockOp::Copy;
    if (op == 6 && source == 10) block = BlockOp::Invert;
    if (op == 7 && source == 10) block = BlockOp::Paint;
    blit_unclipped(dst_dc, dst_x, dst_y, bw, bh, src_dc, src_x, src_y, block);
  }
  apply_pen_state();
}

void blit_unclipped(DeviceContext& dest, int32_t x, int32_t y, int32_t w, int32_t h,
                    const DeviceContext& source, int32_t sx, int32_t sy, BlockOp op) {
  if (suppressed()) return;
  unclip_window();
  dest.bit_blt(x, y, w, h, source, sx, sy, op);
  reclip_window();
  // The copy does not pass through before_window_drawing(), so the change of the view is reported
  // here.
  if (&dest == &G.screen) view_changed();
}

void patblt_unclipped(DeviceContext& dest, int32_t x, int32_t y, int32_t w, int32_t h, PatOp op) {
  if (suppressed()) return;
  unclip_window();
  dest.pat_blt(x, y, w, h, op);
  reclip_window();
  if (&dest == &G.screen) view_changed();
}

// ---- Clipping ------------------------------------------------------------------------------

void unclip_window() {
  // Leaves clip_active and clip_region alone, because reclip_window() restores the clip from them;
  // the two calls belong in pairs.
  if (G.clip_active) G.screen.clear_clip();
}

void reclip_window() {
  if (G.clip_active) G.screen.set_clip(G.clip_region);
}

void set_clip_region(int32_t& polygons, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  DeviceContext& dc = *G.output_dc;
  dc.clear_clip();
  QRegion region;
  if (polygons) {
    // The clip polygons that the polygon code left in the point array, one
    // count per polygon, combined with the alternate rule.
    int32_t first = 0;
    const int32_t count = std::clamp(G.clip_polygon_count, 0, kClipPolygonCapacity);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t m = G.clip_polygon_counts[k];
      // A negative count, or one that would read past the point array, ends the list; the polygons
      // already combined still make up the region.
      if (m < 0 || first + m > kPolylineCapacity) break;
      QPolygon poly(m);
      for (int32_t i = 0; i < m; ++i) poly.setPoint(i, G.points[2 * (first + i)], G.points[2 * (first + i) + 1]);
      // Exclusive-or makes a polygon inside another a hole: a small square within a large one
      // leaves a ring.
      region = region.xored(QRegion(poly, Qt::OddEvenFill));
      first += m;
    }
    // The clip polygons lie in the polyline's own buffer; without this reset the next flush could
    // draw them as lines.
    G.point_count = 0;
    poly_free_all();
  } else {
    // The corners may come in any order and the y conversion swaps top and bottom, so they are
    // sorted after conversion. QRect includes its second corner, hence the - 1: columns 10 and 50
    // give 10 to 49.
    int32_t ax, ay, bx, by;
    if (printing()) {
      ax = x1 + print_page_x_offset();
      bx = x2 + print_page_x_offset();
      ay = print_page_height() - y1;
      by = print_page_height() - y2;
    } else {
      ax = to_device_x(x1);
      bx = to_device_x(x2);
      ay = to_device_y(y1);
      by = to_device_y(y2);
    }
    // A rectangle region leaves out its right and bottom edges.
    region = QRegion(QRect(QPoint(std::min(ax, bx), std::min(ay, by)),
                           QPoint(std::max(ax, bx) - 1, std::max(ay, by) - 1)));
  }
  G.clip_region = region;
  dc.set_clip(region);
  G.clip_active = 1;
}

void clear_clip_region() {
  if (printing()) {
    select_print_clip();
  } else {
    G.output_dc->clear_clip();
    G.clip_region = QRegion();
  }
  // Stops reclip_window() from putting the old region back; after a print, clip_region itself
  // still holds it.
  G.clip_active = 0;
}

void clip_rect_to_vport(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& outside) {
  outside = 0;
  // Off the printer the rectangle is returned unchanged and counts as not outside.
  if (!printing()) return;
  const int32_t off = print_page_x_offset(), page_h = print_page_height();
  int32_t ax = x1 + off, bx = x2 + off, ay = page_h - y1, by = page_h - y2;
  int32_t px1, py1, px2, py2;
  get_print_page_corners(px1, py1, px2, py2);
  const int32_t lx = std::max(std::min(ax, bx), std::min(px1, px2));
  const int32_t hx = std::min(std::max(ax, bx), std::max(px1, px2));
  const int32_t ly = std::max(std::min(ay, by), std::min(py1, py2));
  const int32_t hy = std::min(std::max(ay, by), std::max(py1, py2));
  // Rectangles that only share an edge still count as overlapping. When there is no overlap the
  // caller's corners are left unchanged.
  if (lx > hx || ly > hy) {
    outside = 1;
    return;
  }
  x1 = lx - off;
  x2 = hx - off;
  // The flip swaps the ends, so the larger page row gives the smaller y and the result comes back
  // with y1 <= y2. With page height 1000, y from 900 to 100 becomes rows 100 to 900; a page area
  // of rows 200 to 1000 cuts that to 200 to 900, returned as y1 = 100 and y2 = 800.
  y1 = page_h - hy;
  y2 = page_h - ly;
}

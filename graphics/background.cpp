// The background bitmap: the saved picture of the view window, put back in
// one block copy whenever the window must be repainted, and the decision
// between that copy and a full redraw.
#include <QWidget>
#include <algorithm>

#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "runtime/trace.h"

namespace {

using device_shorthand::G;

using device_shorthand::printing;

// Selects the background bitmap into the background context; the image it
// held is returned for putting back.
QImage* select_background_bitmap() { return G.background.select_image(&G.background_bitmap); }

void copy_background_to_window(int32_t x, int32_t y, const char* failure) {
  QImage* previous = select_background_bitmap();
  if (G.background_bitmap.isNull()) {
    ctrace_printf("%s\n", failure);
    G.background.select_image(previous);
    return;
  }
  const ViewportRecord& v = viewport_table[1];
  unclip_window();
  G.screen.bit_blt(x, y, v.width, v.height, G.background, 0, 0, BlockOp::Copy);
  reclip_window();
  view_changed();
  G.background.select_image(previous);
}

// Paints the strips the moved picture no longer covers.
void fill_exposed_strips(int32_t x, int32_t y, int32_t old_x, int32_t old_y) {
  if (x == old_x && y == old_y) return;
  const int32_t w = viewport_table[1].width, h = viewport_table[1].height;
  if (old_x < x && x > 0) fill_window_rect(old_x, 0, x - old_x, h);
  if (x < old_x && x < 0) fill_window_rect(x + w, 0, old_x - x, h);
  if (old_y < y && y > 0) fill_window_rect(0, old_y, w, y - old_y);
  if (y < old_y && y < 0) fill_window_rect(0, y + h, w, old_y - y);
}

}  // namespace

void fill_window_rect(int32_t x, int32_t y, int32_t w, int32_t h) {
  DeviceContext& dc = *G.window_dc;
  const DeviceBrush previous = dc.brush();
  dc.set_brush(background_brush());
  const ViewportRecord& v = viewport_table[1];
  dc.pat_blt(x + v.left, y + v.top, w, h, PatOp::PatCopy);
  dc.set_brush(previous);
  if (&dc == &G.screen) view_changed();
  apply_pen_state();
}

// The front image is never covered by other windows: the whole view is
// always visible to the save.
int32_t measure_visible_area() {
  G.visible_left = 1;
  G.visible_top = 1;
  G.visible_right = viewport_table[1].width - 2;
  G.visible_bottom = viewport_table[1].height - 2;
  return 1;
}

void clear_visible_area() { G.visible_left = G.visible_top = G.visible_right = G.visible_bottom = 0; }

int32_t rect_in_visible_area(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return left >= G.visible_left && top >= G.visible_top && right <= G.visible_right && bottom <= G.visible_bottom
             ? 1
             : 0;
}

void save_background(int32_t& flags, int32_t& exists) {
  if (current_viewport == 10 || (G.no_draw && !printing())) return;
  exists = G.background_exists;
  clear_visible_area();
  if (!G.background_exists) return;
  flush_polyline();
  QImage* previous = select_background_bitmap();
  const ViewportRecord& v = viewport_table[1];
  G.background.bit_blt(0, 0, v.width, v.height, G.screen, 0, 0, BlockOp::Copy);
  G.whole_window_visible = measure_visible_area();
  G.skip_full_redraw_once = flags & 1;
  G.repaint_from_bitmap = (flags & 2) ? 1 : 0;
  G.background.select_image(previous);
}

void restore_background(int32_t& exists) {
  exists = G.background_exists;
  if (!G.background_exists || G.hold) return;
  copy_background_to_window(0, 0, "997 err");
}

void hold_background(int32_t& flag) { G.hold = flag; }

void restore_background_at(int32_t& x, int32_t& y, int32_t& old_x, int32_t& old_y) {
  fill_exposed_strips(x, y, old_x, old_y);
  copy_background_to_window(x, y, "997 err");
}

void restore_readout_area() {
  QImage* previous = select_background_bitmap();
  if (G.background_bitmap.isNull()) {
    ctrace_printf("997mtr err\n");
  } else {
    unclip_window();
    G.screen.bit_blt(0, 0, 320, 40, G.background, 0, 0, BlockOp::Copy);
    reclip_window();
    view_changed();
  }
  G.background.select_image(previous);
}

void invert_background(int32_t&) {
  if (!G.background_exists) return;
  QImage* previous = select_background_bitmap();
  const ViewportRecord& r = viewport_table[10];
  G.background.pat_blt(r.left, r.top, r.width, r.height, PatOp::DstInvert);
  G.background.select_image(previous);
}

int32_t set_bg_repaint_c(int32_t value) {
  if (value > 0) G.repaint_from_bitmap = 1;
  if (value > 1) G.skip_full_redraw_once = 1;
  return value > 0 ? 1 : 0;
}

void set_bg_repaint(int32_t& value) { set_bg_repaint_c(value); }

void repaint_view(int32_t refit) {
  if (!G.device_open) return;
  if (resize_countdown_running()) {
    G.full_repaint_pending = 1;
    return;
  }
  int32_t exists = 0;
  if (G.repaint_from_bitmap || is_printer_dc_open() || printing()) {
    restore_background(exists);
    return;
  }
  if (G.skip_full_redraw_once) {
    G.skip_full_redraw_once = 0;
    restore_background(exists);
    return;
  }
  // A repaint that falls due while a walk draws (the resize settle's last
  // tick, handed over by the walk's poll for a break) would clear the view
  // under the walk and draw nothing, no walk starting inside another, or be
  // lost to the repaint under way: what the walk had drawn, and what was
  // placed just before, stayed away until the next redraw. It is done once
  // the walk has ended (serve_view_requests).
  if (G.repaint_in_progress || INQ_IN_REDRAW() != 0) {
    G.repaint_after_walk = std::max(G.repaint_after_walk, refit + 1);
    return;
  }
  G.repaint_in_progress = 1;
  const int32_t saved_target = current_viewport;
  int32_t width = 0, height = 0;
  if (get_client_size(view_window(), width, height)) set_view_client_size(width, height);
  flush_polyline();
  const int32_t crosshair = crosshair_visible();
  if (crosshair) draw_crosshair(1);
  set_busy_cursor(1);
  reset_viewports();
  select_target_c(11);
  clear_viewport_c(11);
  POPPED(refit);
  select_target_c(saved_target);
  if (crosshair) {
    draw_crosshair(0);
    pump_one_message(0);
  }
  set_busy_cursor(0);
  G.repaint_in_progress = 0;
  flush_polyline();
}

// The view window's timers: the resize settle (1778), the image redraw after
// a wheel zoom (3337) and the markup import (3340); the start-up handler
// takes the others (the open queue's 3335 and the start-up delay 3336).
#include "graphics/device.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "graphics/view_window.h"

namespace {

using device_shorthand::G;
using device_shorthand::S;

constexpr int32_t kMarkupImportTimer = 3340;

void stop_view_timer(int32_t id) { kill_window_timer(view_window_index(), id); }

void on_resize_tick() {
  if (S.countdown <= 0) return;  // a late tick after the settle does nothing
  // A click that waits for the running command was made on the picture shown
  // now: it points at that picture's drawing places. The settle fits the view
  // to its new size and redraws it, which would move them under the click, so
  // it waits for a tick after the command has read its clicks.
  if (S.countdown == 1 && pointer_events_held() > 0) return;
  if (--S.countdown > 0) return;
  stop_view_timer(kResizeTimer);
  reset_viewports();
  ADJBOR();
  SETCLI();
  if (G.full_repaint_pending || IS_ZOOMED_ALL()) {
    G.full_repaint_pending = 0;
    const int32_t from_bitmap = G.repaint_from_bitmap, skip = G.skip_full_redraw_once;
    G.repaint_from_bitmap = G.skip_full_redraw_once = 0;
    repaint_view(1);
    G.repaint_from_bitmap = from_bitmap;
    G.skip_full_redraw_once = skip;
  }
}

void on_image_timer() {
  if (S.wheel_busy) return;  // left to fire again
  stop_view_timer(kWheelImageTimer);
  S.image_redraw_pending = 0;
  S.image_redraw_running = 1;
  if (INQ_HAS_BASE_BITMAP()) DRAW_IMAGES();
  S.image_redraw_running = 0;
}

}  // namespace

void view_timer_tick(int32_t index, int32_t id) {
  if (id == kResizeTimer) on_resize_tick();
  else if (id == kWheelImageTimer) on_image_timer();
  else if (id == kMarkupImportTimer) {
    stop_view_timer(kMarkupImportTimer);
    load_imported_markups();
  } else {
    on_startup_timer(index, id, G.repaint_in_progress);
  }
}


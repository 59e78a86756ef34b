// What the view window's procedure does with buttons, keys, wheel turns,
// resizes and its timers. The handlers only record: events and keys go to the
// rings, flags are set, timers started; zooms, pans and repaints that they ask
// for wait as requests until a pump serves them outside the event handler.
#include <deque>

#include "graphics/device.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/cursors.h"
#include "graphics/freehand_sketch.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "graphics/view_window.h"

namespace {

using device_shorthand::G;
using device_shorthand::S;

struct ZoomPanRequest {
  int32_t code = 0, mode = 0;
  bool wheel = false;
};
std::deque<ZoomPanRequest> zoom_pan_requests;
int32_t repaint_requested = 0;
int32_t serving = 0;

// The key code of a function key (F2..F5 1..4, F7..F10 5..8), 0 for others.
int32_t function_key_code(int32_t key) {
  if (key >= kVkF1 + 1 && key <= kVkF1 + 4) return key - kVkF1;
  if (key >= kVkF1 + 6 && key <= kVkF10) return key - kVkF1 - 1;
  return 0;
}

// Pushes the function key as 255 and its code plus the modifier, then lets
// the engine's key wait take it and hides the cross-hair.
void push_function_key(int32_t code) {
  push_key(255);
  push_key(code + S.key_modifier);
  pause_for_key();
  reset_cursor_on_key();
}

void start_view_timer(int32_t id, int32_t ms) { set_window_timer(view_window_index(), id, ms); }

// The middle-button press and release that a chord of a two-button mouse
// gives, in the engine's order, with the move that follows them.
void push_middle_click(int32_t x, int32_t y) {
  push_event(2, x, y);
  push_event(0, x, y);
  S.chord = 2;
  redraw_crosshair();
}

// A button of a two-button mouse let go. Pressed alone (chord alone), it gives
// its own click code and then a release, the chord becoming after; while the
// other button is still held, a release; otherwise both were pressed
// together: a middle click.
void two_button_release(int32_t alone, int32_t code, int32_t after, bool other_held, int32_t x, int32_t y) {
  if (S.chord == alone) {
    push_event(code, x, y);
    S.chord = after;
    push_event(0, x, y);
  } else if (other_held) {
    push_event(0, x, y);
  } else {
    push_middle_click(x, y);
  }
}

void serve_zoom_pan(ZoomPanRequest r) {
  if (r.wheel) S.wheel_busy = 1;
  MOUSE_ZOOMPAN(r.code, r.mode);
  if (!r.wheel) return;
  S.wheel_busy = 0;
  if (!S.image_redraw_pending && imaging_display_mode() != 0) {
    start_view_timer(kWheelImageTimer, 1500);
    S.image_redraw_pending = 1;
  }
}

}  // namespace

int32_t resize_countdown_running() { return S.countdown > 0 ? 1 : 0; }

// ---- Buttons and the pointer ----------------------------------------------------------

void view_mouse_move(int32_t x, int32_t y) {
  S.last_x = x;
  S.last_y = y;
  S.inside = 1;
  redraw_crosshair();
  if (current_cursor() == ViewCursor::Pen) sketch_step(x, y);
}

void view_pointer_inside(int32_t inside) {
  S.inside = inside;
  if (!inside) {
    wipe_rubber_box(-2);
    redraw_crosshair();  // the pointer left: erases only
  }
}

void view_mouse_button(int32_t button, int32_t down, int32_t x, int32_t y, int32_t shift_held) {
  S.last_x = x;
  S.last_y = y;
  const bool two_button = G.two_button_mouse != 0;
  if (button == 1 && S.pan_mode) {
    S.left = down;
    if (down) {
      if (!INQ_NO_STOP()) {
        set_drag_cursor(1);
        push_event(1, x, y);
      }
    } else if (current_cursor() == ViewCursor::Drag) {
      set_hand_cursor(1);
      push_event(1, x, y);
    }
    return;
  }
  if (button == 1 && down) {
    S.left = 1;
    if (shift_held) {
      push_event(2, x, y);
      S.chord = 5;
    } else if (two_button) {
      S.chord = S.right ? 5 : 4;
    } else {
      push_event(1, x, y);
    }
    if (current_cursor() == ViewCursor::Pen) sketch_start(x, y);
  } else if (button == 1) {
    S.left = 0;
    if (sketch_active()) sketch_finish();
    if (shift_held) {
      push_event(0, x, y);
      S.chord = 2;
    } else if (two_button) {
      two_button_release(4, 1, 1, S.right != 0, x, y);
    } else {
      push_event(0, x, y);
      S.chord = 2;
    }
  } else if (button == 3 && down) {
    if (two_button) {
      S.right = 1;
      if (S.left) {
        S.chord = 5;
      } else {
        S.chord = 6;
        if (current_cursor() == ViewCursor::Pen && !sketch_active()) set_pen_cursor_c(0);
      }
    } else if (current_cursor() == ViewCursor::Pen && !sketch_active()) {
      set_pen_cursor_c(0);
    } else {
      push_event(4, x, y);
    }
  } else if (button == 3) {
    if (two_button) {
      S.right = 0;
      two_button_release(6, 4, 3, S.left != 0, x, y);
    } else {
      push_event(0, x, y);
      S.chord = 2;
    }
  } else if (button == 2) {
    push_event(down ? 2 : 0, x, y);
    S.chord = down ? 5 : 2;
  }
}

// ---- Keys ---------------------------------------------------------------------------------

int32_t on_modifier_key(int32_t key) {
  if (key >= kVkLeft && key <= kVkDown) return 0;
  if (key == kVkShift) S.key_modifier = 8;
  else if (key == kVkControl) S.key_modifier = 16;
  return 0;
}

int32_t on_keyup(int32_t key) {
  if (key == kVkShift || key == kVkControl) S.key_modifier = 0;
  if (const int32_t code = function_key_code(key)) push_function_key(code);
  return 0;
}

int32_t on_syskey(int32_t key) {
  if (key == kVkMenu) S.key_modifier = 0;
  if (const int32_t code = function_key_code(key)) push_function_key(code);
  return 0;
}

int32_t on_char(int32_t character, int32_t repeat, int32_t ctrl_held) {
  if (S.ctrl_a_armed && character == 1 && ctrl_held) {
    S.ctrl_a_hit = 1;
    S.ctrl_a_armed = 0;
    return 0;
  }
  if (character < 1 || character > 127) return 0;
  for (int32_t i = 0; i < repeat; ++i) push_key(character);
  return 0;
}

void clear_key_modifier() { S.key_modifier = 0; }

// ---- Wheel and navigation keys ----------------------------------------------------------

int32_t on_mouse_wheel(int32_t wparam, int32_t shift_held, int32_t alt_held) {
  if (S.selecting || S.image_redraw_running) return 1;
  const int32_t flags = wparam & 0xffff;
  const int32_t delta = static_cast<int16_t>((wparam >> 16) & 0xffff);
  ZoomPanRequest r;
  r.wheel = true;
  if (flags == kMkShift || shift_held || flags == kMkLButton) {
    r.code = delta > 0 ? 14 : 13;
  } else if ((flags & kMkRButton) || ((flags & kMkControl) && G.wheel_present && !alt_held)) {
    r.code = delta > 0 ? 12 : 11;
  } else {
    r.code = delta > 0 ? 2 : 3;
    r.mode = flags == kMkControl ? 1 : 0;
  }
  zoom_pan_requests.push_back(r);
  return 1;
}

int32_t on_nav_key(int32_t key, int32_t shift_held) {
  if (S.selecting) return 0;
  const bool pdf = IS_PDF_DOCUMENT() != 0;
  const bool shift = shift_held != 0;
  int32_t code = 0;
  switch (key) {
    case kVkHome: code = pdf ? 55 : 5; break;
    case kVkEnd: code = pdf ? 56 : 6; break;
    case kVkPrior: code = shift ? 9 : 7; break;
    case kVkNext: code = shift ? 10 : 8; break;
    case kVkLeft: code = pdf ? 57 : 12; break;
    case kVkRight: code = pdf ? 58 : 11; break;
    case kVkUp: code = shift ? 2 : 14; break;
    case kVkDown: code = shift ? 3 : 13; break;
    default: break;
  }
  if (code != 0) zoom_pan_requests.push_back(ZoomPanRequest{code, 1, false});
  return 0;
}

// ---- Resize, paint and timers -----------------------------------------------------------

void view_resized(int32_t width, int32_t height) {
  set_view_client_size(width, height);
  S.countdown = 4;
  G.whole_window_visible = 0;
  int32_t abort = 1;
  set_pick_abort(abort);
  start_view_timer(kResizeTimer, 50);
}

void view_exposed(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (right <= left || bottom <= top || !G.paint_enabled || G.view_width < 3 || G.view_height < 3) return;
  if ((rect_in_visible_area(left, top, right, bottom) || G.whole_window_visible) && S.countdown == 0) return;
  repaint_requested = 1;
}

int32_t serve_view_requests() {
  if (serving) return 0;
  serving = 1;
  int32_t served = serve_sketch();
  while (!zoom_pan_requests.empty()) {
    const ZoomPanRequest r = zoom_pan_requests.front();
    zoom_pan_requests.pop_front();
    serve_zoom_pan(r);
    ++served;
  }
  if (view_repaint_after_walk_due()) {
    // The full repaint that fell due while a walk drew; a repaint asked for
    // meanwhile is part of it.
    const int32_t refit = G.repaint_after_walk - 1;
    G.repaint_after_walk = 0;
    repaint_requested = 0;
    const int32_t from_bitmap = G.repaint_from_bitmap, skip = G.skip_full_redraw_once;
    G.repaint_from_bitmap = G.skip_full_redraw_once = 0;
    repaint_view(refit);
    G.repaint_from_bitmap = from_bitmap;
    G.skip_full_redraw_once = skip;
    ++served;
  }
  if (repaint_requested) {
    repaint_requested = 0;
    G.repaint_from_bitmap = G.skip_full_redraw_once = 0;
    repaint_view(0);
    ++served;
  }
  serving = 0;
  return served;
}

int32_t view_repaint_after_walk_due() {
  return G.repaint_after_walk != 0 && G.repaint_in_progress == 0 && INQ_IN_REDRAW() == 0 ? 1 : 0;
}

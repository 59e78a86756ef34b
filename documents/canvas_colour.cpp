// The view's background ("canvas") between white and black, remembered as
// "canvas" of section "system colours" of the user ini.
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/canvas_colour.h"
#include "documents/menu_commands.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/view_helpers.h"

namespace {
constexpr int32_t kWhiteRgb = 0xFFFFFF, kBlackRgb = 0;
constexpr int32_t kWhiteBackgroundToggle = 6;
}  // namespace

void toggle_canvas_colour(int32_t mode, int32_t no_write) {
  // File and section are selected before the write below, which names only its key.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("system colours");
  // The target is worked out before the state changes, and all later steps use it: from black,
  // to_white is 1, the key becomes "white", the colour 0xFFFFFF, the black flag 0 and the button
  // on.
  const int32_t to_white = is_black_canvas() != 0 ? 1 : 0;
  if (no_write == 0) ini_write_string("canvas", to_white != 0 ? "white" : "black");
  int32_t colour = to_white != 0 ? kWhiteRgb : kBlackRgb;
  set_black_canvas(to_white != 0 ? 0 : 1);
  int32_t toggle = kWhiteBackgroundToggle, on = to_white;
  set_toggle_button_state(toggle, on);
  reset_cursor_f();
  SET_BACKGROUND_COL(colour, mode);
  reset_cursor_f();
}

// Mode 1 asks the background setter to redraw; the frame's colours follow once the canvas state
// has changed.
void toggle_canvas_colour_menu() {
  toggle_canvas_colour(1, 0);
  refresh_frame_colours();
}

void set_canvas_colour_f(int32_t& mode, int32_t& no_write) { toggle_canvas_colour(mode, no_write); }

int32_t inq_canvas_black() { return is_black_canvas() != 0 ? 1 : 0; }

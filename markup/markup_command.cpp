// MARKUP, the command behind the Markup menu: it prepares the mark-up layer,
// runs the tool, then marks the drawing changed, flags the mark-ups as
// needing saving when the tool added or removed something, redraws the
// mark-ups and refreshes the menus.
#include "database/layer_table.h"
#include "display/upcalls.h"
#include "dwgread/staged_polyline.h"
#include "documents/session_list.h"
#include "graphics/cursors.h"
#include "graphics/device_entries.h"
#include "graphics/upcalls.h"
#include "import/upcalls.h"
#include "markup/markup_commands.h"
#include "markup/markup_state.h"
#include "markup/markup_tools.h"
#include "views/upcalls.h"
#include "views/zoom.h"

namespace {

void ensure_markup_layer() {
  int32_t idx = 0;
  ADD_MARKUP_LAYER(idx);
}

void save_view() {
  int32_t whole = 2, exists = 0;
  save_background(whole, exists);
}

void add_text(int32_t& nothing_added) {
  ensure_markup_layer();
  const int32_t result = enter_markup_text(-1, 0);
  if (result != 4) nothing_added = 0;
  if (result == 4 && take_text_dialog_moved() != 0) {
    int32_t repaint = 9;
    DRAW_BG_MAP_FG(repaint);
  }
  save_view();
}

void freehand(int32_t& nothing_added) {
  ensure_markup_layer();
  int32_t on = 1;
  set_markup_drawing_flag(on);
  set_pen_cursor(on);
  nothing_added = 0;
}

}  // namespace

void MARKUP(int32_t& tool) {
  if (session_list.hist_count < 1) return;
  int32_t nothing_added = 1;
  if (INQ_MARKUP_LAYER_STATE() == 0) TOGGLE_MARKUP_LAYER();
  SKETCH.command_running = 1;
  switch (tool) {
    case 3: add_text(nothing_added); break;
    case 7: TEXT_MARKUP_EDIT(nothing_added); break;
    case 8: TEXT_MARKUP_MOVE(nothing_added); break;
    case 5: DEL_MARKUP_ENTS(nothing_added); break;
    case 6: freehand(nothing_added); break;
    case 2: ensure_markup_layer(); SKETCH_LEADER(nothing_added); break;
    case 1: ensure_markup_layer(); SKETCH_LINE(nothing_added); break;
    case 4: ensure_markup_layer(); SKETCH_BOX(nothing_added); break;
    case 9: ensure_markup_layer(); DRAW_HILITE(nothing_added); break;
    default: break;
  }
  set_subdrawing_stale(1);
  if (nothing_added == 0) FLAG_MARKUPS_NEED_SAVE();
  DRAW_MARKUPS();
  SKETCH.command_running = 0;
  update_menu_states();
}

/*
 * Turns a path of numbers, pulled one at a time from the caller's function, into a call of one
 * command routine. Reading a code consumes it, and the same source is handed down from group to
 * item to submenu, so each level picks up where the level above stopped. The position in the path
 * lives in that source; no state is kept here between calls. The result is 0 whether or not a
 * command ran, so it cannot be used to tell the two apart.
 */
#include "app/menu_dispatch.h"

#include "app/clipboard_commands.h"
#include "app/find_text.h"
#include "app/help_dde.h"
#include "app/main_loop.h"
#include "database/layer_states.h"
#include "display/display_commands.h"
#include "documents/frame_services.h"
#include "documents/menu_commands.h"
#include "inquiry/inquiry_commands.h"
#include "markup/markup_commands.h"
#include "views/view_commands.h"

namespace {
// The next code, skipping the filler code 1.
int32_t read_code(CodeSource next) {
  // The loop ends only when the source yields something other than 1, and 1 can therefore never
  // serve as a case label in the handlers. The path 105, 1, 10 reads the same as 105, 10.
  int32_t code = next();
  while (code == 1) code = next();
  return code;
}

// Engine routines take their options by reference.
template <class F>
void with(int32_t option, F f) {
  // A literal cannot bind to a non-const reference, but the by-value parameter is a variable the
  // routine can take. Anything the routine writes into it is lost on return.
  f(option);
}
template <class F>
void with(int32_t a, int32_t b, F f) {
  f(a, b);
}

// The 3-D view commands work in model space only.
void model_space_view(int32_t view) {
  // A nonzero answer means the view is refused. The parameter is already a variable, so it needs
  // no wrapper to be passed by reference.
  if (!check_paper_space_msg(1)) XJ_VIEWS(view);
}
}  // namespace

// The caller must have read the menu id off the path first, or the id would be taken for the group
// code. With 171, 125, 20 the id 171 is gone, 125 picks menu_markup, and 20 there runs MARKUP with
// option 1.
int32_t dispatch_menu_command(CodeSource next) {
  switch (read_code(next)) {
    case 10: return menu_file(next);
    case 102: return menu_edit(next);
    case 105: return menu_view(next);
    case 110: return menu_image(next);
    case 120: return menu_settings(next);
    case 125: return menu_markup(next);
    case 126: return menu_measure(next);
    case 128: return menu_qa(next);
    case 140: return menu_inquire(next);
    case 150: return menu_help(next);
  }
  return 0;
}

int32_t menu_file(CodeSource next) {
  // Kept in a variable because the default branch needs the value again; a second read would take
  // the next code of the path.
  const int32_t code = read_code(next);
  switch (code) {
    case 10: file_open_command(0); break;
    case 20: save_image_command(0); break;
    case 21: save_image_command(1); break;
    case 22: save_copy_command(); break;
    case 25: save_markup_edits_command(); break;
    case 27: delete_markup_edits(); break;
    case 40: with(1, XJBCKFWD); break;
    case 50: with(2, XJBCKFWD); break;
    case 60: file_open_command(2); break;
    case 120: run_print(0, -1); break;
    case 125: run_email_pdf(); break;
    case 160: close_drawing(0, 1); break;
    case 165: close_drawing(-1, 1); break;
    case 170: request_quit(0); break;
    default:
      // Ten codes map to list positions 0 to 9: 140 gives 0 and 144 gives 4, while 150 falls
      // outside and runs nothing.
      if (code >= 140 && code <= 149) goto_recent_file(code - 140);
  }
  return 0;
}

int32_t menu_edit(CodeSource next) {
  switch (read_code(next)) {
    case 10: open_find_dialog(); break;
    case 50: menu_edit_touchup(next); break;
    case 60: with(1, CLIPBD); break;
    case 70: with(2, CLIPBD); break;
    case 80: show_preferences_dialog(); break;
  }
  return 0;
}

int32_t menu_edit_touchup(CodeSource next) {
  switch (read_code(next)) {
    case 20: with(1, 1, XJ6XX); break;
    case 30: with(4, 1, XJ6XX); break;
    case 40: with(4, 2, XJ6XX); break;
    case 45: with(3, 1, XJ6XX); break;
    case 50: with(4, 3, XJ6XX); break;
  }
  return 0;
}

int32_t menu_view(CodeSource next) {
  switch (read_code(next)) {
    case 5: menu_view_goto(next); break;
    case 10: ZOOM_ALL(); break;
    case 15: ZOOM_LIMITS(); break;
    case 20: with(3, XJ_ZOOM); break;
    case 30: with(6, XJ_ZOOM); break;
    case 40: with(7, XJ_ZOOM); break;
    case 45: FIT_PAGE_WIDTH(); break;
    case 50: XJ_PAN(); break;
    case 52: VWREVERT(); break;
    case 54: VWSCALE1TO1(); break;
    case 55: menu_view_rotate(next); break;
    // Calls XJ_VIEWS directly, without the paper space check, so this view also works in paper
    // space, unlike codes 60, 70 and 80.
    case 58: with(21, XJ_VIEWS); break;
    case 60: model_space_view(1); break;
    case 65: select_named_view(1); break;
    case 70: model_space_view(3); break;
    case 80: model_space_view(5); break;
    case 90: XJ12X(); break;
  }
  return 0;
}

int32_t menu_view_goto(CodeSource next) {
  switch (read_code(next)) {
    case 10: navigate_pages(1, 0); break;
    case 20: navigate_pages(2, 0); break;
    case 30: navigate_pages(3, 0); break;
    case 40: navigate_pages(4, 0); break;
    case 50: navigate_pages(5, 0); break;
  }
  return 0;
}

int32_t menu_view_rotate(CodeSource next) {
  switch (read_code(next)) {
    // Angles count counterclockwise, so the menu's clockwise quarter turn is the 270 case.
    case 10: with(90, 0, ROTVIEW); break;
    case 20: with(180, 0, ROTVIEW); break;
    case 30: with(270, 0, ROTVIEW); break;
  }
  return 0;
}

int32_t menu_image(CodeSource next) {
  switch (read_code(next)) {
    case 10: with(1, set_image_display_mode); break;
    case 25: with(3, set_image_display_mode); break;
    case 30: with(4, set_image_display_mode); break;
    case 40: with(5, set_image_display_mode); break;
    case 60: with(7, set_image_display_mode); break;
  }
  return 0;
}

int32_t menu_settings(CodeSource next) {
  switch (read_code(next)) {
    case 10: TTF_TOGGLE(); break;
    case 20: with(1, SELECT_LAYOUT_OR_PAGE); break;
    case 33: TOGGLE_DRAW_PTS(); break;
    case 23:
      // The same guard as in model_space_view, written out because TOGGLE_RENDER takes no view
      // number.
      if (!check_paper_space_msg(1)) TOGGLE_RENDER();
      break;
    case 24: with(0, TOGGLE_COLOR); break;
    case 26: toggle_canvas_colour_menu(); break;
    case 30: with(3, LAYER_ONOFF); break;
    case 40: XJ10X(); break;
    case 59: EXPLODE_BLOCKS(); break;
  }
  return 0;
}

int32_t menu_markup(CodeSource next) {
  // Options do not follow the order of the codes: 10 passes 6 while 20 passes 1. Change a pair
  // only together with what the routine expects.
  switch (read_code(next)) {
    case 10: with(6, MARKUP); break;
    case 20: with(1, MARKUP); break;
    case 30: with(2, MARKUP); break;
    case 40: with(4, MARKUP); break;
    case 42: menu_markup_wipeout(next); break;
    // Runs the same QAMARKUP option as code 40 of menu_qa, so a change to option 7 affects both
    // menus.
    case 48: with(7, QAMARKUP); break;
    case 50: with(5, MARKUP); break;
    case 55: delete_markup_edits(); break;
    case 60: with(3, MARKUP); break;
    case 70: with(7, MARKUP); break;
    case 75: with(8, MARKUP); break;
    case 80: TOGGLE_MARKUP_LAYER(); break;
    case 90: open_markup_settings(); break;
    case 100: markup_import_command(); break;
    case 110: markup_export_command(); break;
  }
  return 0;
}

int32_t menu_markup_wipeout(CodeSource next) {
  switch (read_code(next)) {
    case 10: with(2, WIPEOUT); break;
    case 20: with(1, WIPEOUT); break;
    case 30: with(3, WIPEOUT); break;
  }
  return 0;
}

int32_t menu_measure(CodeSource next) {
  switch (read_code(next)) {
    case 104: with(5, MEASURE); break;
    case 106: with(6, MEASURE); break;
    case 108: with(7, MEASURE); break;
    case 109: with(1, MEASURE); break;
    case 110: with(2, MEASURE); break;
    case 115: with(4, MEASURE); break;
    case 125: measure_styles_dialog(); break;
    case 130: measure_settings_command(); break;
  }
  return 0;
}

int32_t menu_qa(CodeSource next) {
  switch (read_code(next)) {
    case 20: with(3, QAMARKUP); break;
    case 24: with(5, QAMARKUP); break;
    case 25: with(9, QAMARKUP); break;
    case 30: with(8, QAMARKUP); break;
    case 35: with(2, QAMARKUP); break;
    case 40: with(7, QAMARKUP); break;
    case 60: with(6, QAMARKUP); break;
    case 70: open_qa_settings(); break;
  }
  return 0;
}

int32_t menu_inquire(CodeSource next) {
  // One inquiry: the item code to match and the two values XJ13X receives for it.
  struct Row {
    int32_t code, option, argument;
  };
  // The first matching row wins, so codes must stay unique. Options may repeat with another
  // argument: 220, 235 and 238 all pass 7, with 1, 3 and 4.
  static constexpr Row kRows[] = {
      {10, 1, 1},   {130, 2, 1},  {145, 13, 2}, {150, 4, 1},  {190, 5, 1},  {210, 6, 1},
      {220, 7, 1},  {235, 7, 3},  {238, 7, 4},  {240, 8, 1},  {280, 11, 3}, {300, 13, 1},
  };
  // Read once before the search, since reading inside the loop would use up a code per row.
  const int32_t code = read_code(next);
  for (const Row& r : kRows) {
    if (r.code == code) {
      // The rows are constant, so the values are copied into variables that XJ13X can take by
      // reference.
      with(r.option, r.argument, XJ13X);
      break;
    }
  }
  return 0;
}

int32_t menu_help(CodeSource next) {
  switch (read_code(next)) {
    case 10: show_help(); break;
    case 20: show_user_help(); break;
    case 40: open_forum_page(); break;
    // Options 2 and 3 of the routine that menu_settings calls with 1; 3 goes to the previous
    // layout.
    case 130: with(2, SELECT_LAYOUT_OR_PAGE); break;
    case 140: with(3, SELECT_LAYOUT_OR_PAGE); break;
    case 150: show_about_box(); break;
  }
  return 0;
}

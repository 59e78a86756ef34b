// The print options step: the stored settings read, the shaded question and
// the range rules, then the full or the compact options dialog; the full
// one closes to let the user pick a print window or locate the paper on the
// drawing and shows again.
#include "print/print_options_dialogs.h"

#include "documents/permissions.h"
#include "documents/print_entries.h"
#include "documents/zoom_switches.h"
#include "print/grid_layout.h"
#include "print/print_job.h"
#include "print/print_range.h"
#include "print/print_settings.h"
#include "print/print_state.h"
#include "runtime/trace.h"

namespace {

// The full dialog until it ends without a request: a window picked makes
// the range the window; the paper located sets the offsets from the
// range's corner to the paper's, in paper units.
int32_t run_full_options_loop() {
  OptionsDialogState& st = options_dialog_state();
  PrintSettings& s = print_settings();
  st.first_show = 1;
  int32_t result = 2;
  for (;;) {
    st.window_request = st.locate_request = 0;
    result = full_options_dialog();
    st.first_show = 0;
    if (st.window_request == 0 && st.locate_request == 0) break;
    // The paper area is as large as the grid of sheets the settings ask for.
    int32_t key = 0;
    get_grid_settings(VWPRNT.grid_cols, VWPRNT.grid_rows, VWPRNT.grid_reverse, key);
    if (VWPRNT.grid_cols < 1) VWPRNT.grid_cols = VWPRNT.grid_rows = 1;
    int32_t mode = st.window_request != 0 ? 1 : 2, picked = 0;
    GET_PRN_WINDOW(mode, picked);
    if (picked != 0) continue;
    if (mode == 1) {
      st.window_picked = 1;
      if (s.range_type != 2) {
        s.range_type = 2;
        s.offset_x = s.offset_y = 0.0;
      }
    } else {
      st.offset_located = 1;
      s.offset_center = 0;
      int32_t type = s.range_type;
      double rx1 = 0.0, ry1 = 0.0, rx2 = 0.0, ry2 = 0.0, px1 = 0.0, py1 = 0.0, px2 = 0.0, py2 = 0.0;
      GET_PRN_RANGE(type, rx1, ry1, rx2, ry2);
      GET_PRN_PAPER_POS(px1, py1, px2, py2);
      const double scale = print_options().print_scale;
      if (scale > 0.0) {
        s.offset_x = (rx1 - px1) / scale;
        s.offset_y = (ry1 - py1) / scale;
      }
    }
  }
  st.papers.clear();
  return result;
}

}  // namespace

OptionsDialogState& options_dialog_state() {
  static OptionsDialogState state;
  return state;
}

void get_print_range_type(int32_t& range) { range = print_settings().range_type; }

void print_options_dialog(int32_t dialogs, int32_t& range, int32_t& print_kind, int32_t& view, int32_t& status) {
  PrintSettings& s = print_settings();
  PrintOptions& o = print_options();
  status = -1;
  s.print_min_line_px = o.min_line_px != 0 ? o.min_line_px : 1;
  s.shaded_print = all_listed_shaded();
  print_kind = s.shaded_print != 0 ? 2 : 1;
  view = 0;
  load_print_settings();
  status = 0;
  const bool command = print_command_settings() == 1;
  // A command-line print that set the view with a zoom switch prints what
  // it shows.
  if (command && zoom_switch.previous_mode != 0) {
    s.range_type = 1;
    range = 1;
  }
  const bool stored_range = command && print_run_flags.option16 != 0;
  if (dialogs != 0 || stored_range) {
    s.range_type = load_print_range();
    if (stored_range) range = s.range_type;
  }
  if (dialogs == 0) return;
  OptionsDialogState& st = options_dialog_state();
  st = OptionsDialogState{};
  const int32_t result = new_print_setting() == 1 ? run_full_options_loop() : compact_options_dialog();
  range = s.range_type;
  view = s.view_choice;
  if (result != 1) {
    ctrace_printf("print options cancelled\n");
    print_job.to_printer = 0;
    print_job.dc_open = 0;
    status = result;
    return;
  }
  save_print_settings(0);
  s.print_min_line_px = o.min_line_px;
}

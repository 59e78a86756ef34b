// The engine's print run: settings, the loop over the items, the printer
// opened and closed for each item, the no-print layers, and the starting
// drawing loaded back.
#include "print/print_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "database/counters.h"
#include "database/interactive_state.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "geometry/upcalls.h"
#include "documents/document_kinds.h"
#include "documents/frame_queries.h"
#include "documents/print_entries.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "documents/preferences.h"
#include "documents/window_title.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "graphics/view_output.h"
#include "import/upcalls.h"
#include "print/command_line_printer.h"
#include "print/email_pdf.h"
#include "print/pdf_output.h"
#include "print/print_job.h"
#include "print/print_job_info.h"
#include "print/print_options_dialogs.h"
#include "print/print_dialog.h"
#include "print/grid_layout.h"
#include "print/paper_area.h"
#include "print/print_page_grid.h"
#include "print/print_range.h"
#include "print/print_settings.h"
#include "print/printer_setups.h"
#include "print/print_state.h"
#include "print/print_tags.h"
#include "print/printer_output.h"
#include "print/upcalls.h"
#include "resources/string_table.h"
#include "runtime/engine_messages.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "runtime/string_slots.h"
#include "views/named_views.h"
#include "views/shade_faces.h"
#include "views/view_history.h"
#include "views/view_rotation.h"
#include "views/view_state.h"
#include "views/view_commands.h"
#include "views/zoom.h"

VwPrntBlock VWPRNT;
XjPrntBlock XJPRNT;
XjPrnstoBlock XJPRNSTO;

PrintOptions& print_options() {
  static PrintOptions options;
  return options;
}

namespace {

PrintOutcome g_outcome = PrintOutcome::None;
int32_t g_run_active = 0;  // a run is under way
int32_t g_no_draw = 0;     // the run has stopped drawing to the window
int32_t g_item = 0;        // item of the print list being printed (from 1)
int32_t g_start_position = 0;
int32_t g_stored = 0;      // the starting drawing was stored and must be loaded back
// The layouts or pages of the item walked: the one printed (from 1) and how
// many (0: the item is printed as shown).
int32_t g_sub_page = 0, g_sub_count = 0;
bool g_open_failed = false;
bool g_paper_placed = false;  // the user placed the paper area of this run
// The quarter turn of "Rotate", given to the drawing, layout or page about to
// print and taken back once it is printed, so that the user's view is kept.
int32_t g_turned = 0;
struct ViewKept {
  double x0 = 0.0, y0 = 0.0, scale = 1.0, angle = 0.0;
} g_view_before_turn;

// Session positions printed in this run: a plot's sheets walked as pages of
// one item are not printed again when the list names them too.
std::vector<int32_t> g_printed_positions;

bool printed_already(int32_t position) {
  return std::find(g_printed_positions.begin(), g_printed_positions.end(), position) != g_printed_positions.end();
}

// Layers switched off for printing: their state words before.
std::vector<int32_t> g_saved_layers;
int32_t g_noprint = 0;

// The named view being printed gives the stored window; a drawing
// without it prints its extents in its place.
void take_named_view_window() {
  double* w = VWPRNT.stored_window;
  int32_t view = VWPRNT.view_index;
  if (view >= 1 && view <= NUM_NAMED_VIEWS()) {
    VIEW_SIZE(view, w[0], w[1], w[2], w[3]);
    return;
  }
  double e[6] = {};
  CALC_RANGE(e);
  w[0] = e[1], w[1] = e[3], w[2] = e[0], w[3] = e[2];
}

// The print's range, orientation, paper and page grid for the item; the
// display scale is kept to be put back when the item ends.
void SET_PRINTER_SCALE() {
  int32_t dpi = 0;
  STORE_DISPLAY_SCALE(dpi);
  if (XJPRNT.print_range == 4) take_named_view_window();
  // At an exact scale the paper area placed by hand is printed; a print
  // that nobody placed (a run without its dialogs, or over other drawings)
  // is centred on its range.
  if (print_options().fit_to_page == 0 && !(g_paper_placed && XJPRNT.multi_drawing == 0)) place_paper_area_centred();
  int32_t type = LGET_PRN_RANGE_TYPE();
  PRN_RANGE_THIS_DRAWING(type);
  // The orientation follows the print window with the automatic setting; a
  // view turned a quarter turn switches a fixed one over, once per item.
  const bool quarter_turn = XJPRNSTO.on != 0 && std::fabs(XJPRNSTO.sine) > double(0.999f);
  if ((quarter_turn && XJPRNT.print_rotated == 0) || is_auto_rotate() == 1) {
    int32_t unused = 0, landscape = VWPRNT.landscape;
    set_print_orientation(unused, landscape);
    XJPRNT.print_rotated = 1;
  }
  GET_PAPER_DIMENSIONS();
  CALC_PRN_GRID_PARAMS();
}

void save_rotation_for_print() { XJPRNSTO = {XJGROT.ROTANG, XJGROT.ROTCOS, XJGROT.ROTSIN, XJGROT.IROT}; }

// The print's range no longer holds the drawing passes.
void end_print_range() {
  XJNOCH.range_fixed = 0;
  XJNOCH.never_clip = 0;
}

void restore_rotation() {
  XJGROT.ROTANG = XJPRNSTO.angle, XJGROT.ROTCOS = XJPRNSTO.cosine, XJGROT.ROTSIN = XJPRNSTO.sine;
  XJGROT.IROT = XJPRNSTO.on;
}

std::string current_file_title() {
  std::string name;
  get_current_drawing_name(name);
  return get_file_title(name);
}

// The options loop: the options dialog, the range and page grid it gives,
// and for the drawing shown the print window: a window picked with the
// rubber box for the window range, or at an exact scale the paper placed
// by hand, whose "Options" shows the options dialog again. A run placed
// from inside the full options dialog (direct 1) picks nothing here.
void PRINT_OPTIONS(int32_t direct, int32_t& status) {
  for (;;) {
    int32_t kind = 1, view = 0, options = 0;
    int32_t& range = print_options().print_range;
    print_options_dialog(VWPRNT.copy_mode == 0 ? 1 : 0, range, kind, view, options);
    if (options != 0) {
      status = options == 2 ? 2 : 1;
      abandon_print();
      return;
    }
    int32_t type = range;
    if (type < 0 || type > 4) type = 1;
    if ((XJPRNT.multi_drawing != 0 || print_options().layouts_mode >= 1) && (type == 1 || type == 2)) type = 0;
    // A hidden run shows no display: its window has no shape a user chose,
    // and the drawing's extents stand for what the display would show.
    if (hidden_mode() != 0 && type == 1) type = 0;
    VWPRNT.view_index = VWPRNT.view_count = 0;
    if (type == 4) {
      // Every named view, or only the one chosen.
      const int32_t views = NUM_NAMED_VIEWS();
      if (view >= 1 && view <= views) {
        VWPRNT.view_index = view;
      } else {
        VWPRNT.view_count = views;
        VWPRNT.view_index = 1;
      }
      if (views < 1) type = 0;
    }
    VWPRNT.grid_cols = VWPRNT.grid_rows = 1;
    VWPRNT.grid_reverse = 0;
    if (VWPRNT.copy_mode == 0) {
      int32_t key = 0;
      get_grid_settings(VWPRNT.grid_cols, VWPRNT.grid_rows, VWPRNT.grid_reverse, key);
      if (VWPRNT.grid_cols < 1) VWPRNT.grid_cols = VWPRNT.grid_rows = 1;
      clamp_print_grid();
    }
    const bool pick_here = VWPRNT.copy_mode == 0 && direct != 1 && kind == 1 && XJPRNT.multi_drawing == 0;
    if (pick_here && print_options().fit_to_page != 0 && type == 2) {
      int32_t mode = 1, picked = 0;
      GET_PRN_WINDOW(mode, picked);
      if (picked != 0) {
        status = 2;
        abandon_print();
        return;
      }
    }
    // An exact-scale print of the drawing shown: the user places the paper.
    if (pick_here && print_options().fit_to_page == 0) {
      int32_t mode = 2, placed = 0;
      GET_PRN_WINDOW(mode, placed);
      if (placed == 2) continue;
      if (placed != 0) {
        status = 2;
        abandon_print();
        return;
      }
      g_paper_placed = true;
    }
    if (direct == 1 && options_dialog_state().offset_located != 0) g_paper_placed = true;
    // The paper placed by hand is the window an exact scale prints.
    if (g_paper_placed) std::copy(VWPRNT.paper_window, VWPRNT.paper_window + 4, VWPRNT.stored_window);
    // A window is printed once one was picked: without one the display
    // stands for it.
    const double* picked = VWPRNT.stored_window;
    if (type == 2 && (picked[0] == picked[2] || picked[1] == picked[3])) type = 1;
    XJPRNT.print_range = type;
    XJPRNT.print_setup_done = 1;
    status = 0;
    return;
  }
}

// Settings of the run: the Print dialog with the printer and the drawings
// to print, then the options loop.
void PRN_INIT(int32_t&, int32_t& status) {
  status = 1;
  int32_t others = 0, layouts = 0, chosen = 1, new_print = 0;
  run_print_dialog(VWPRNT.copy_mode, others, layouts, chosen, new_print);
  if (chosen != 0) {
    status = chosen;
    return;
  }
  print_options().layouts_mode = layouts;
  set_paper_area_direct_print(new_print);
  g_paper_placed = false;
  print_job_info().pages_printed = 0;
  const PrinterSetup* setup = printer_setup_of(print_job.current_setup);
  print_job_info().copies = setup && setup->valid != 0 ? setup->copies : 1;
  XJPRNT.multi_drawing = others;
  PRINT_OPTIONS(new_print, status);
  if (status != 0) return;
  XJPRNT.printing = 1;
}

// The starting drawing's layout: the slot, its layout number and whether
// paper space was shown.
int32_t g_start_slot = 0, g_start_layout = 0, g_start_paper = 0;

void STORE_ORIG_DRAWING() {
  g_start_position = session_list.hist_current;
  g_start_slot = IDX_CUR_HIST();
  if (g_start_slot >= 1 && g_start_slot <= kMaxSessionEntries) {
    g_start_layout = session_list.current_layout[g_start_slot];
    g_start_paper = session_list.slot_flags[g_start_slot] & 2;
  }
  WRITE_ICUR_HIST_FLAGS();
  // The layout is saved with the view it is shown in, the one the reload
  // afterwards shows again: marked so that its due Zoom All is dropped even
  // though the print has started. Left due (as a page of a PDF document
  // shown since its open is), the reload fitted the layout or page to the
  // window instead, and the user's view was lost.
  int32_t mark = 1;
  SAVE_LAYOUT_SUBD(mark);
  g_stored = 1;
}

void RELOAD_ORIG_DRAWING() {
  if (g_stored == 0) return;
  g_stored = 0;
  if (session_list.hist_current != g_start_position || XJPRNT.multi_drawing != 0 ||
      print_options().layouts_mode >= 1) {
    session_list.hist_current = g_start_position;
    // The layout shown at the start is loaded, not the last one printed.
    if (g_start_slot >= 1 && g_start_slot <= kMaxSessionEntries && g_start_slot == IDX_CUR_HIST()) {
      session_list.current_layout[g_start_slot] = g_start_layout;
      session_list.slot_flags[g_start_slot] = (session_list.slot_flags[g_start_slot] & ~2) | g_start_paper;
    }
    int32_t error = 0;
    VW_LOAD_DRAWING(error);
  }
  XJPRNT.multi_drawing = 0;
  int32_t allow = 0;
  SET_NO_DRA_W(allow);
  g_no_draw = 0;
  update_window_title();
}

// Loads listed item k (from 1) as the current drawing: 0 when it could not,
// 2 when it was printed already (a sheet of a plot walked before).
int32_t load_item(int32_t) {
  const int32_t position = next_print_drawing();
  if (position < 1 || position > session_list.hist_count) return 0;
  if (printed_already(position)) return 2;
  if (position != session_list.hist_current) {
    session_list.hist_current = position;
    int32_t error = 0;
    VW_LOAD_DRAWING(error);
    if (error != 0) return 0;
  }
  XJPRNT.printing = 1;
  return 1;
}

// A PDF or raster document's page goes onto the paper as a picture that
// covers the page: its tags are drawn after it, or the picture would hide
// them. A drawing's tags are drawn as each page starts.
bool tags_after_page() { return XJPRNT.print_source == 1 && (IS_PDF_DOCUMENT() != 0 || IS_RASTER_DOCUMENT() != 0); }

// Draws sheet number `sheet` of the grid: its origin and clip, then the
// drawing into it; a new printer page follows every sheet but the last.
void PRN_CORE(int32_t& sheet) {
  SET_PRN_PARAMS_THIS_PAGE();
  int32_t mode = 0;
  XJWAL_P(mode);
  if (tags_after_page()) print_tags_on_page();
  if (sheet == VWPRNT.grid_cols * VWPRNT.grid_rows) return;
  int32_t status = 0;
  next_print_page(status);
  const bool new_page = status == 0;
  set_printer_mapping(status);
  if (new_page && !tags_after_page()) print_tags_on_page();
}

// Prints the shaded view as its rendered picture on one sheet: the render
// opens and closes the printer itself. false when it printed nothing (the
// drawing has no faces to shade), so that its lines print instead.
bool print_shaded_item() {
  XJPRNT.print_source = 11;
  VWPRNT.grid_cols = VWPRNT.grid_rows = 1;
  VWPRNT.grid_row = VWPRNT.grid_col = 1;
  const int32_t before = print_job_info().pages_printed;
  int32_t mode = 4, status = 0;
  XJSHAD(mode, status);
  flush_drawing();
  if (print_job_info().pages_printed != before || print_cancelled() != 0 || g_open_failed) return true;
  ctrace_printf("shaded print: nothing rendered, the drawing prints unshaded\n");
  XJPRNT.printing = 1;
  return false;
}

void XJ12X_VW_PRINT() {
  int32_t view = 1;
  SELVP(view);
  XJPRNT.printing = 1;
  int32_t shown = -1;
  if (IMODE_RENDER(shown) == 1 && print_shaded_item()) return;
  XJPRNT.print_source = 1;
  int32_t status = 0;
  START_PRINTJOB(status);
  if (status != 0) return;
  // Normally the rows from the top, each from the left: ascending sheet
  // numbers; reversed the rows from the bottom, each from the right.
  const int32_t cols = VWPRNT.grid_cols, rows = VWPRNT.grid_rows;
  const bool reverse = VWPRNT.grid_reverse == 1;
  int32_t sheet = 0;
  for (int32_t k = 0; k < rows && print_cancelled() == 0; ++k) {
    const int32_t row = reverse ? k + 1 : rows - k;
    for (int32_t m = 0; m < cols && print_cancelled() == 0; ++m) {
      VWPRNT.grid_row = row;
      VWPRNT.grid_col = reverse ? cols - m : m + 1;
      ++sheet;
      PRN_CORE(sheet);
    }
  }
  END_PRINTJOB();
}

// Prints the current item with its no-print layers off.
void print_item() {
  ctrace_printf("print item %d\n", g_item);
  TURN_OFF_NOPRINT_LAYERS();
  XJ12X_VW_PRINT();
  TURN_ON_NOPRINT_LAYERS();
}

// Prints the current item, and with the named-view range each further
// named view of it, one page each: the views are walked once per run, by
// the first drawing that has them.
void print_views_of_item() {
  print_item();
  while (XJPRNT.print_range == 4 && VWPRNT.view_count > VWPRNT.view_index && !g_open_failed &&
         print_cancelled() == 0) {
    ++VWPRNT.view_index;
    ctrace_printf("in main print loop call GET_PRINT_WINDOW\n");
    XJPRNT.printing = 1;
    print_item();
  }
}

// The sheets of the plot file shown: its first session position and count
// (0 when the drawing is no plot of several sheets).
int32_t plot_sheets(int32_t& first) {
  const int32_t slot = IDX_CUR_HIST();
  if (slot < 1 || slot > kMaxSessionEntries || session_list.group_size[slot] < 2) return 0;
  first = session_list.hist_current - session_list.group_member[slot] + 1;
  return session_list.group_size[slot];
}

// The pages of the current item that the run walks with "All Layouts /
// Pages": a drawing's model space and layouts; a PDF or raster document's
// pages and a plot file's sheets in mode 1. In mode 2 the print selection
// chooses the pages: a plot's sheets are entries of it, each printed when
// listed, and a PDF or raster document prints the page shown. 0 when the
// item prints as shown.
int32_t pages_to_walk() {
  const int32_t mode = print_options().layouts_mode;
  if (mode < 1) return 0;
  int32_t page = 1, layouts = 0;
  const int32_t count = INQ_CUR_DRWG_PAGES(page, layouts);
  if (count < 2) return 0;
  if (layouts != 0) return count;
  if (mode != 1) return 0;
  int32_t first = 0;
  return IS_PDF_DOCUMENT() != 0 || IS_RASTER_DOCUMENT() != 0 || plot_sheets(first) == count ? count : 0;
}


// "Rotate" given to the item about to print.
void turn_for_print() {
  g_turned = 0;
  int32_t turn = get_print_rotation();
  if (turn != 90 && turn != 180 && turn != 270) return;
  int32_t quiet = 1;
  g_view_before_turn = {XJGSCA.X0, XJGSCA.Y0, XJGSCA.SX, XJGROT.ROTANG};
  if (INQ_HAS_BASE_PDF() != 0) PDF_ROTVIEW(turn);
  else ROTVIEW_CORE(turn, quiet);
  g_turned = turn;
}

void turn_back_after_print() {
  if (g_turned == 0) return;
  // A PDF page turns by quarter turns forward only; a plan view turns back.
  int32_t forward = 360 - g_turned, back = -g_turned, quiet = 1;
  g_turned = 0;
  if (INQ_HAS_BASE_PDF() != 0) PDF_ROTVIEW(forward);
  else ROTVIEW_CORE(back, quiet);
  // The turn may have fitted the view to the turned drawing: the view the
  // user had is put back as it was.
  ViewKept& v = g_view_before_turn;
  PUTVIE(v.x0, v.y0, v.scale, v.angle);
}

void goto_item_page(int32_t page) {
  int32_t first = 0;
  if (IS_PDF_DOCUMENT() != 0) {
    set_pdf_page(page);
  } else if (IS_RASTER_DOCUMENT() != 0) {
    goto_bitmap_page(page);
  } else if (plot_sheets(first) > 1) {
    // Each sheet of a plot is its own session entry.
    const int32_t position = first + page - 1;
    if (position != session_list.hist_current) {
      session_list.hist_current = position;
      int32_t error = 0;
      VW_LOAD_DRAWING(error);
    }
  } else {
    goto_layout_page(page);
  }
}

// Prints the current item: each of its layouts or pages from the first, one
// page each, or the item as shown.
void print_pages_of_item() {
  g_sub_count = pages_to_walk();
  if (g_sub_count == 0) {
    g_sub_page = 0;
    g_printed_positions.push_back(session_list.hist_current);
    turn_for_print();
    print_views_of_item();
    turn_back_after_print();
    return;
  }
  for (g_sub_page = 1; g_sub_page <= g_sub_count; ++g_sub_page) {
    goto_item_page(g_sub_page);
    g_printed_positions.push_back(session_list.hist_current);
    XJPRNT.printing = 1;
    turn_for_print();
    print_views_of_item();
    turn_back_after_print();
    if (g_open_failed || print_cancelled() != 0) break;
  }
  g_sub_page = g_sub_count = 0;
}

void MAIN_PRINT_LOOP() {
  ctrace_printf("MAIN_PRINT_LOOP\n");
  VWPRNT.run_start_pending = 1;
  const std::vector<int32_t> list = print_list();
  g_printed_positions.clear();
  const int32_t turn = get_print_rotation();
  const bool turned = turn == 90 || turn == 180 || turn == 270;
  if (XJPRNT.multi_drawing == 0 && pages_to_walk() == 0 && !turned) {
    g_item = 1;
    XJPRNT.run_start = 1;
    print_views_of_item();
  } else if (XJPRNT.multi_drawing == 0) {
    // The layouts or pages of the current drawing: the drawing shown is
    // kept and loaded back with its layout or page and view.
    int32_t off = 1;
    SET_NO_DRA_W(off);
    g_no_draw = 1;
    STORE_ORIG_DRAWING();
    g_item = 1;
    XJPRNT.run_start = 1;
    print_pages_of_item();
    RELOAD_ORIG_DRAWING();
  } else {
    int32_t off = 1;
    SET_NO_DRA_W(off);
    g_no_draw = 1;
    STORE_ORIG_DRAWING();
    XJPRNT.run_start = 1;
    for (int32_t k = 1; k <= static_cast<int32_t>(list.size()); ++k) {
      g_item = k;
      const int32_t loaded = load_item(k);
      if (loaded == 2) continue;
      if (loaded != 1) {
        ctrace_printf("MAIN_PRINT_LOOP: item %d not loaded\n", k);
        g_open_failed = true;
        break;
      }
      print_pages_of_item();
      if (g_open_failed || print_cancelled() != 0) break;
    }
    RELOAD_ORIG_DRAWING();
  }
  int32_t shown = 1;
  restore_background(shown);
  if (VWPRNT.run_start_pending == 0) dde_advise_print_pages();
  g_item = 0;
}

}  // namespace

std::vector<int32_t>& print_list() {
  static std::vector<int32_t> list;
  return list;
}

PrintOutcome last_print_outcome() { return g_outcome; }

int32_t more_to_print() {
  if (XJPRNT.print_range == 4 && VWPRNT.view_count > VWPRNT.view_index) return 1;
  if (g_sub_page >= 1 && g_sub_page < g_sub_count) return 1;
  if (XJPRNT.multi_drawing == 0) return 0;
  return g_item < static_cast<int32_t>(print_list().size()) ? 1 : 0;
}

void print_item_texts(std::string& drawing, std::string& layout, std::string& view) {
  char text[64];
  const int32_t count = std::max<int32_t>(static_cast<int32_t>(print_list().size()), 1);
  const int32_t position = session_list.hist_current;
  std::snprintf(text, sizeof text, "  #%d (%d of %d)", position, std::max(g_item, 1), count);
  drawing = text;
  layout.clear();
  view.clear();
  int32_t page = 1, layouts = 0;
  const int32_t pages = INQ_CUR_DRWG_PAGES(page, layouts);
  if (pages > 1 && layouts != 0) {
    current_layout_or_view_name(layout);
  } else if (pages > 1) {
    std::snprintf(text, sizeof text, "Page %d / %d", page, pages);
    layout = text;
  }
  int32_t n = VWPRNT.view_index;
  if (XJPRNT.print_range == 4 && n >= 1 && n <= NUM_NAMED_VIEWS()) {
    NEXT_NAMED_VIEW(n);
    view = get_cstring(1);
  }
}

void GET_PAPER_DIMENSIONS() {
  get_printer_dpi(XJPRNT.dpi_x, XJPRNT.dpi_y);
  get_page_size_px(XJPRNT.page_w_px, XJPRNT.page_h_px);
  derive_paper_dimensions();
}

void derive_paper_dimensions() {
  XJPRNT.dpi_ratio = XJPRNT.dpi_y > 0 ? double(XJPRNT.dpi_x) / XJPRNT.dpi_y : 1.0;
  if (XJPRNT.dpi_x < 1 || XJPRNT.dpi_y < 1) return;
  XJPRNT.paper_width = double(XJPRNT.page_w_px) / XJPRNT.dpi_x;
  XJPRNT.paper_height = double(XJPRNT.page_h_px) / XJPRNT.dpi_y;
  if (print_options().paper_units == 0) {
    const double inch = double(25.4f);
    XJPRNT.paper_width *= inch;
    XJPRNT.paper_height *= inch;
  }
  XJPRNT.area_width = VWPRNT.grid_cols * print_options().print_scale * XJPRNT.paper_width;
  XJPRNT.area_height = VWPRNT.grid_rows * print_options().print_scale * XJPRNT.paper_height;
}

void UPDATE_PRN_DPI_PARAMS() {
  GET_PAPER_DIMENSIONS();
  CALC_PRN_GRID_PARAMS();
  PRN_SCALE_THIS_DRAWING();
  XJPRNT.mm_per_printer_dot = XJPRNT.dpi_x > 0 ? double(25.4f) / XJPRNT.dpi_x : 0.0;
  RESTORE_LINE_WIDTHS();
  SET_PRN_LNWIDS();
}

int32_t INQ_HAS_NOPRINT_LAYERS() {
  for (int32_t i = 1; i <= last_mapped_layer(); ++i) {
    const int32_t* s = XJLAY0.state_entry(i);
    if (s && (*s & kLayerNotPrinted) && (*s & kLayerShown)) return 1;
  }
  return 0;
}

void TURN_OFF_NOPRINT_LAYERS() {
  g_noprint = INQ_HAS_NOPRINT_LAYERS();
  if (g_noprint != 1) return;
  const int32_t n = last_mapped_layer();
  g_saved_layers.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t* s = XJLAY0.state_entry(i);
    if (!s) continue;
    g_saved_layers[static_cast<size_t>(i)] = *s;
    if ((*s & kLayerNotPrinted) && (*s & kLayerShown)) {
      int32_t idx = i, state = *s - kLayerShown;
      STORE_LAYER_ONOFF(idx, state);
    }
  }
  MODLCH();
  INIBLK_LAY();
}

void TURN_ON_NOPRINT_LAYERS() {
  if (g_noprint != 1) return;
  g_noprint = 0;
  const int32_t n = std::min<int32_t>(last_mapped_layer(), static_cast<int32_t>(g_saved_layers.size()) - 1);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t* s = XJLAY0.state_entry(i);
    if (!s || *s == g_saved_layers[static_cast<size_t>(i)]) continue;
    int32_t idx = i, state = g_saved_layers[static_cast<size_t>(i)];
    STORE_LAYER_ONOFF(idx, state);
  }
  MODLCH();
  INIBLK_LAY();
}

namespace {

// What the printer's item changes of the screen's state and its close puts
// back: the pick and zero tolerances, the scale unit of the line widths and,
// in the shaded view, "Fit Drawing to Page".
struct ScreenStateKept {
  double tolerance = 1.0, doubled_tolerance = 2.0, scale_unit = 1.0;
  int32_t fit_to_page = 1;
  bool kept = false;
} g_screen;

void keep_screen_state() {
  g_screen = {XJTOLE.T1, XJTOLE.T2, XJDSCL.A, print_options().fit_to_page, true};
}

void put_screen_state_back() {
  if (!g_screen.kept) return;
  g_screen.kept = false;
  XJTOLE.T1 = g_screen.tolerance;
  XJTOLE.T2 = g_screen.doubled_tolerance;
  int32_t shown = -1;
  if (IMODE_RENDER(shown) == 1) print_options().fit_to_page = g_screen.fit_to_page;
  // The screen's line widths for its scale unit, and its pen: normal
  // (not XOR) lines, one pixel wide, solid. A pen left as the last printed
  // line had it would draw the next rubber band or marker in its width.
  double unit = g_screen.scale_unit;
  if (XJDSCL.A != unit) SETSCU(unit);
  int32_t normal = 0, one = 1, solid = 0;
  LINMOD(normal);
  GLINWD(one);
  LINSTY(solid);
}

}  // namespace

void OPEN_PRINTER(int32_t& status) {
  int32_t first = IS_START_OF_PRINT_RUN();
  keep_screen_state();
  // The view's plan rotation is kept before the range may switch it off.
  save_rotation_for_print();
  SET_PRINTER_SCALE();
  SET_OUTPUT_TO_PRINTER(first, status);
  if (status != 0) {
    RESTORE_DISPLAY_SCALE();
    restore_rotation();
    int32_t fit = 1;
    pop_view_size(fit);
    end_print_range();
    XJPRNT.printing = 0;
    XJPRNT.print_setup_done = 0;
    put_screen_state_back();
    g_open_failed = true;
    int32_t message = 1006;
    ctrace_printf("OPEN_PRINTER: %s\n", res_text(message));
    C_PRNTZ(message);
    return;
  }
  XJPRNT.mm_per_printer_dot = XJPRNT.dpi_x > 0 ? double(25.4f) / XJPRNT.dpi_x : 0.0;
  XJPRNT.printer_open = 1;
  // The PDF printer prints a turned view turned, except a half turn on
  // several sheets; every other printer prints it unturned.
  const bool grid = VWPRNT.grid_cols * VWPRNT.grid_rows > 1;
  if (inq_pdf_printer() == 0 || (VWPRNT.print_rotation == 180 && grid))
    XJGROT.ROTANG = 0.0, XJGROT.ROTSIN = 0.0, XJGROT.ROTCOS = 1.0, XJGROT.IROT = 0;
  SETCLI();
}

void CLOSE_PRINTER(int32_t& status) {
  status = 0;
  flush_drawing();
  XJPRNT.printing = 0;
  XJPRNT.print_setup_done = 0;
  if (XJPRNT.printer_open == 0) return;
  XJPRNT.printer_open = 0;
  // The rotation kept at the open goes back only after an open: without
  // one it is not the view's.
  restore_rotation();
  const bool pdf = inq_pdf_printer() != 0;
  OUTPUT_IS_SCREEN(status);
  int32_t fit = 1;
  pop_view_size(fit);
  RESTORE_LINE_WIDTHS();
  end_print_range();
  put_screen_state_back();
  // A fixed orientation switched for the item switches back for the next
  // page (PDF output keeps its own); the automatic one is asked again.
  if (XJPRNT.print_rotated == 1) {
    if (!(pdf && is_auto_rotate() == 0)) {
      int32_t unused = 0, landscape = VWPRNT.landscape;
      set_print_orientation(unused, landscape);
    }
    XJPRNT.print_rotated = 0;
  }
  SETCLI();
}

int32_t IS_START_OF_PRINT_RUN() {
  if (XJPRNT.multi_drawing == 0 && print_options().layouts_mode < 1)
    return VWPRNT.view_count >= 1 && VWPRNT.view_index >= 2 ? 0 : 1;
  const int32_t first = XJPRNT.run_start;
  XJPRNT.run_start = 0;
  return first;
}

void START_PRINTJOB(int32_t& status) {
  status = 0;
  if (XJPRNT.printing == 0 || XJPRNT.printer_open != 0) return;
  OPEN_PRINTER(status);
  if (status != 0) return;
  if (VWPRNT.run_start_pending == 1) {
    dde_advise_print_start();
    VWPRNT.run_start_pending = 0;
  }
  set_printer_mapping(status);
  if (!tags_after_page()) print_tags_on_page();
}

void END_PRINTJOB() {
  if (XJPRNT.printing == 0) return;
  if (XJPRNT.printer_open != 0) RESTORE_DISPLAY_SCALE();
  int32_t status = 0;
  CLOSE_PRINTER(status);
  if (status != 0) g_open_failed = true;
}

void XJ10X_VW(int32_t& mode, int32_t& status) {
  g_outcome = PrintOutcome::Failed;
  // A hidden run still prints a drawing with nothing in it, as a blank
  // page, as its image save is a blank picture: nothing failed.
  if (NOENTI() == 1 && hidden_mode() == 0) {
    ctrace_printf("XJ10X_VW %d: nothing to print\n", mode);
    status = 1;
    return;
  }
  // E-mail PDF writes its PDF into the work folder's e-mail folder, named
  // after the drawing.
  const bool email = print_run_flags.email != 0;
  if (email) {
    const std::string pdf = email_pdf_path(current_file_title());
    if (pdf.empty()) {
      ctrace_printf("XJ10X_VW %d: no folder for the e-mailed PDF\n", mode);
      status = 1;
      return;
    }
    set_pdf_file_name(pdf);
  }
  SET_NOLOCK();
  status = 1;
  g_open_failed = false;
  g_run_active = 1;
  VWPRNT.view_count = 0;
  WRITE_ICUR_HIST_FLAGS();
  XJPRNT.multi_drawing = 0;
  XJPRNT.run_start = 0;
  XJPRNT.print_rotated = 0;
  VWPRNT.grid_cols = VWPRNT.grid_rows = 1;
  const int32_t ttf_mode = XJMODX.ttf_mode;
  // The window's picture is kept to be put back after the run, except for
  // a command handed over by a later start: it runs while the window may be
  // covered or minimized, so what the window holds is not worth keeping.
  if (take_remote_command_flag() != 1) {
    int32_t flags = 3, exists = 0;
    save_background(flags, exists);
  }
  print_job_info().document_name = current_file_title();
  VWPRNT.copy_mode = mode == 11 ? 1 : 0;
  int32_t setup = 0;
  PRN_INIT(mode, setup);
  if (setup == 2) status = 2;
  std::string written;
  if (setup == 0) {
    MAIN_PRINT_LOOP();
    const bool cancelled = print_cancelled() != 0;
    if (job_output_failed() != 0 || g_open_failed) status = 1;
    else status = cancelled ? 2 : 0;
    written = job_pdf_target();
  }
  close_printer_dc();
  if (email) set_pdf_file_name("");
  XJPRNT.printing = 0;
  XJPRNT.print_setup_done = 0;
  XJPRNT.multi_drawing = 0;
  int32_t allow = 0;
  SET_NO_DRA_W(allow);
  LOCKOF();
  VWPRNT.need_zoom_all = 0;
  VWPRNT.view_index = VWPRNT.view_count = 0;
  XJMODX.ttf_mode = ttf_mode;
  g_run_active = 0;
  g_outcome = status == 0 ? PrintOutcome::Printed : status == 2 ? PrintOutcome::Cancelled : PrintOutcome::Failed;
  ctrace_printf("XJ10X_VW %d: %s\n", mode, status == 0 ? "printed" : status == 2 ? "cancelled" : "failed");
  // The PDF written goes to the mail composer.
  if (email && status == 0 && !written.empty()) send_pdf_by_email(written);
}

// ---- What the layers below ask of the run ----

int32_t print_running() { return XJPRNT.printing; }
int32_t print_run_active() { return g_run_active != 0 || print_job_info().pages_printed > 0 ? 1 : 0; }
int32_t print_draw_suppressed() { return g_no_draw; }
void clear_print_page_counter() { print_job_info().pages_printed = 0; }
void PROGRESSMSG(int32_t& percent) { show_print_progress(static_cast<int16_t>(percent)); }
void set_print_range_code(int32_t code) { XJPRNT.print_source = code; }
void reset_print_line_width_factor() {}

PrintJobInfo& print_job_info() {
  static PrintJobInfo info;
  return info;
}

#pragma once
// The engine's print state: the run over drawings and its page grid
// (VWPRNT), the printer and page state that the drawers read (XJPRNT), and
// the plan rotation kept while the printer is open (XJPRNSTO).
#include <cstdint>

// Sheets across and down of a page grid at most.
inline constexpr int32_t kMaxGridSheets = 10;

struct VwPrntBlock {
  int32_t grid_cols = 1, grid_rows = 1;  // sheets across and down, 1..10
  int32_t grid_col = 1, grid_row = 1;    // the sheet being printed (row 1 the bottom)
  int32_t grid_reverse = 0;              // sheets bottom to top
  int32_t copy_mode = 0;                 // the print runs without its interactive steps
  int32_t need_zoom_all = 0;             // each printed drawing is zoomed to its extents first
  int32_t view_index = 0, view_count = 0;  // named view printed (from 1) and how many
  int32_t run_start_pending = 0;         // the first job of the run is not announced yet
  int32_t print_rotation = 0;            // the view's plan rotation in quarter turns (0, 90, 180, 270)
  int32_t landscape = 0;                 // the print window is wider than high
  double stored_window[4] = {};          // the print window once chosen
  // The drawing pass's clip switches kept around a Zoom All made while
  // printing: the fixed range, the line-clip flag, never clip.
  int32_t saved_range_fixed = 0, saved_clip_on = 0, saved_never_clip = 0;
  double paper_window[4] = {};           // the paper area last placed on the drawing
  int32_t paper_in_view = 0;             // both corners of that paper area lie inside the view
  // The page grid of the item: the margins of each sheet (column, row) on
  // its four edges in printer pixels, and the drawing point on the lower-left
  // corner of its usable area. Cell (c, r) is [c - 1][r - 1].
  double page_left[kMaxGridSheets][kMaxGridSheets] = {}, page_bottom[kMaxGridSheets][kMaxGridSheets] = {};
  double page_right[kMaxGridSheets][kMaxGridSheets] = {}, page_top[kMaxGridSheets][kMaxGridSheets] = {};
  double page_world_x[kMaxGridSheets][kMaxGridSheets] = {}, page_world_y[kMaxGridSheets][kMaxGridSheets] = {};
  int32_t hard_edges[4] = {};  // left, right, bottom, top: the sheet's edge is an outer edge of the grid
};
extern VwPrntBlock VWPRNT;

struct XjPrntBlock {
  double print_window[4] = {};  // x1, y1, x2, y2 of the drawing to print
  int32_t printing = 0;         // a print runs: drawers size for the printer
  int32_t print_setup_done = 0;
  int32_t page_w_px = 0, page_h_px = 0;  // usable page in printer pixels
  int32_t dpi_x = 0, dpi_y = 0;          // printer pixels per inch
  double mm_per_printer_dot = 0.0;
  int32_t print_source = 0;  // 1 a drawing, 11 the shaded image
  double dpi_ratio = 1.0;
  int32_t printer_open = 0;  // the printer is open for the current item
  int32_t print_range = 1;   // 0 extents, 1 display, 2 window, 3 limits, 4 named view
  int32_t print_rotated = 0;  // the paper orientation was switched for this print
  double paper_width = 0.0, paper_height = 0.0;  // usable paper in paper units
  double area_width = 0.0, area_height = 0.0;    // printed area in drawing units
  int32_t multi_drawing = 0;  // the run prints drawings other than the current one
  int32_t run_start = 0;      // the next printer open starts the print document
  double scale_range[4] = {};  // x1, y1, x2, y2: the range that the print scale fits
  double fit_scale = 0.0;      // printer pixels per drawing unit that fit the range to the grid
  // The display scale and origin kept while a print or an image render
  // draws, and the millimetres of one dot of the image being rendered.
  double saved_sx = 0.0, saved_sy = 0.0, saved_x0 = 0.0, saved_y0 = 0.0;
  double mm_per_image_dot = 0.0;
};
extern XjPrntBlock XJPRNT;

// The plan rotation of the view while the printer is open.
struct XjPrnstoBlock {
  double angle = 0.0, cosine = 1.0, sine = 0.0;
  int32_t on = 0;
};
extern XjPrnstoBlock XJPRNSTO;

// The print options the engine reads.
struct PrintOptions {
  int32_t fit_to_page = 1;   // "Fit Drawing to Page"
  int32_t print_colour = 1;  // 1 in colour, 0 black
  // 0: the line drawer keeps the line-type reference of block passes while
  // printing; 1 it does not.
  int32_t drawcons = 1;
  int32_t min_line_px = 2;   // "Minimum line thickness in pixels", 1..8
  int32_t paper_units = 0;   // 1 inches, 0 millimetres
  double print_scale = 1.0;  // drawing units per paper unit
  // What to print: 0 the whole drawing (extents), 1 the display, 2 a window,
  // 3 the limits, 4 every named view. A run over other drawings prints the
  // whole of each for the display and the window.
  int32_t print_range = 1;
  // "All Layouts / Pages": 0 the layout or page shown, 1 every layout of a
  // drawing, every page of a PDF or raster document and every sheet of a plot
  // file; 2 the pages the print selection chooses: a drawing's layouts all,
  // a plot's sheets those listed, a PDF or raster document the page shown.
  int32_t layouts_mode = 0;
};
PrintOptions& print_options();

// How the last run ended.
enum class PrintOutcome { None, Printed, Cancelled, Failed };
PrintOutcome last_print_outcome();

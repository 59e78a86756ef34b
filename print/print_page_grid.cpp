// The print page grid. Column 1 is the left column and row 1 the bottom row
// of the drawing; sheets are numbered row by row from the top-left sheet.
#include "print/print_page_grid.h"

#include <algorithm>

#include "graphics/kernel.h"
#include "graphics/view_output.h"
#include "print/page_geometry.h"
#include "print/print_range.h"
#include "print/print_run.h"
#include "print/print_state.h"
#include "print/printer_output.h"

namespace {

// Pixels of the grid, the range and the two fits; a side of the range of no
// length has no fit of its own (0), and the fit follows the other side.
struct GridFit {
  double across = 0.0, down = 0.0;  // the grid in printer pixels
  double range_w = 0.0, range_h = 0.0;
  double sx = 0.0, sy = 0.0, scale = 0.0;
  bool height_has_room = false;  // the fit across is the smaller: room to spare down
};

// Both fits come from the grid as it stands, so the result is stale once rows or columns are
// dropped; callers ask again after that.
GridFit grid_fit() {
  GridFit f;
  f.across = double(VWPRNT.grid_cols) * XJPRNT.page_w_px;
  f.down = double(VWPRNT.grid_rows) * XJPRNT.page_h_px;
  const double* r = XJPRNT.scale_range;
  f.range_w = std::abs(r[2] - r[0]);
  f.range_h = std::abs(r[3] - r[1]);
  f.sx = f.range_w > 0.0 ? f.across / f.range_w : 0.0;
  f.sy = f.range_h > 0.0 ? f.down / f.range_h : 0.0;
  // With both sides positive, equal fits count as no room down. A range without height fits
  // across; one without width fits down.
  if (f.range_w > 0.0 && f.range_h > 0.0)
    f.height_has_room = f.sy > f.sx;
  else
    f.height_has_room = f.range_h <= 0.0 && f.range_w > 0.0;
  f.scale = f.height_has_room ? f.sx : (f.range_w > 0.0 && f.range_h > 0.0 ? std::min(f.sx, f.sy) : f.sy);
  // A range of one point has no fit at all; 1.0 keeps the later divisions by the scale defined.
  if (!(f.scale > 0.0)) f.scale = 1.0;
  return f;
}

bool pdf_turned_quarter() {
  const int32_t rot = VWPRNT.print_rotation;
  return inq_pdf_printer() != 0 && (rot == 90 || rot == 270);
}

}  // namespace

void clamp_print_grid() {
  VWPRNT.grid_cols = std::clamp(VWPRNT.grid_cols, 1, kMaxGridSheets);
  VWPRNT.grid_rows = std::clamp(VWPRNT.grid_rows, 1, kMaxGridSheets);
}

void MINIMISE_PRN_PAGES() {
  // Clamping comes first because the counts index the fixed sheet tables; a count of 0 becomes 1.
  clamp_print_grid();
  if (VWPRNT.grid_cols == 1 && VWPRNT.grid_rows == 1) return;
  const GridFit f = grid_fit();
  XJPRNT.fit_scale = f.scale;
  if (XJPRNT.print_source == 11) return;
  // Whole sheets that the fitted range leaves empty; one row and one
  // column always stay.
  if (f.height_has_room) {
    // The cast drops the fraction, so a partly used sheet stays. A 200 x 100 range on 3 x 3 sheets
    // of 1000 pixels has scale 15 and leaves 3000 - 1500 pixels, 1.5 sheets: one row goes.
    const auto n = static_cast<int32_t>((f.down - f.scale * f.range_h) / XJPRNT.page_h_px);
    VWPRNT.grid_rows = std::max(VWPRNT.grid_rows - n, 1);
  } else {
    const auto n = static_cast<int32_t>((f.across - f.scale * f.range_w) / XJPRNT.page_w_px);
    VWPRNT.grid_cols = std::max(VWPRNT.grid_cols - n, 1);
  }
}

void INIT_GRID_PARAMS() {
  for (int32_t c = 0; c < VWPRNT.grid_cols; ++c)
    for (int32_t r = 0; r < VWPRNT.grid_rows; ++r)
      VWPRNT.page_left[c][r] = VWPRNT.page_bottom[c][r] = VWPRNT.page_right[c][r] = VWPRNT.page_top[c][r] = 0.0;
}

void CATER_PDF_PRINTER_ROT() {
  if (inq_pdf_printer() == 0) return;
  const int32_t rot = VWPRNT.print_rotation;
  const bool single = VWPRNT.grid_cols == 1 && VWPRNT.grid_rows == 1;
  // A half turn needs the large view only on a single sheet; quarter turns need it on grids too.
  if (!(rot == 90 || rot == 270 || (rot == 180 && single))) return;
  GET_PAPER_DIMENSIONS();
  int32_t w = XJPRNT.page_w_px * VWPRNT.grid_cols, h = XJPRNT.page_h_px * VWPRNT.grid_rows;
  push_view_size(w, h);
}

void CALC_PRN_GRID_PARAMS() {
  // This runs first because the view size, scale, margins and origins below all depend on the
  // reduced grid.
  MINIMISE_PRN_PAGES();
  CATER_PDF_PRINTER_ROT();
  PRN_SCALE_THIS_DRAWING();
  INIT_GRID_PARAMS();
  double mx = 0.0, my = 0.0;
  // One sheet's width and height in drawing units, which needs SX and SY from the scale step
  // above: 1000 pixels at 10 give 100 units.
  const double u = XJPRNT.page_w_px / XJGSCA.SX, v = XJPRNT.page_h_px / XJGSCA.SY;
  const GridFit f = grid_fit();
  XJPRNT.fit_scale = f.scale;
  const double s = f.scale;
  if (XJPRNT.print_source == 11) {
    XJGSCA.X0 = XJPRNT.print_window[0];
    XJGSCA.Y0 = XJPRNT.print_window[1];
    return;
  }
  const double* r = XJPRNT.scale_range;
  if (f.height_has_room) {
    XJGSCA.X0 = r[0];
    my = (f.down - s * f.range_h) * 0.5;
    // Half the spare pixels, as drawing units, move the origin below the range. With 500 pixels
    // spare at scale 10, my is 250 and Y0 drops by 25.
    XJGSCA.Y0 = r[1] - my / s;
  } else {
    XJGSCA.Y0 = r[1];
    mx = (f.across - s * f.range_w) * 0.5;
    XJGSCA.X0 = r[0] - mx / s;
  }
  const bool turned = pdf_turned_quarter();
  if (turned) {
    const double* w = XJPRNT.print_window;
    // The origin becomes the corner of a box with the window's sides swapped about the same
    // centre. Y0 is overwritten, losing its centring shift, so the turned branches below subtract
    // my / s again.
    XJGSCA.X0 -= ((w[1] + w[3]) - (w[0] + w[2])) * 0.5;
    XJGSCA.Y0 = ((w[1] + w[3]) - (w[2] - w[0])) * 0.5;
  }
  const int32_t nc = VWPRNT.grid_cols, nr = VWPRNT.grid_rows;
  const double x0 = XJGSCA.X0, y0 = XJGSCA.Y0;
  for (int32_t j = 1; j <= nr; ++j) {
    for (int32_t i = 1; i <= nc; ++i) {
      // Only outer sheets get margins, so neighbouring sheets join without a gap; the repeated
      // writes store the same values.
      VWPRNT.page_left[0][j - 1] = mx;
      VWPRNT.page_right[nc - 1][j - 1] = mx;
      VWPRNT.page_bottom[i - 1][0] = my;
      VWPRNT.page_top[i - 1][nr - 1] = my;
      double& wx = VWPRNT.page_world_x[i - 1][j - 1];
      double& wy = VWPRNT.page_world_y[i - 1][j - 1];
      if (!turned) {
        wx = x0 + (i - 1) * u;
        wy = y0 + (j - 1) * v;
      } else if (VWPRNT.print_rotation == 90) {
        // On a quarter turn, columns step along the drawing's y and rows along its x; 270 degrees
        // reverses both directions.
        wx = x0 + (j - 1) * v;
        wy = y0 - (i - 1) * u - my / s;
      } else {
        wx = x0 - (j - 1) * v;
        wy = y0 + (i - 1) * u - my / s;
      }
    }
  }
}

void FLAG_HARD_CLIP_EDGES(int32_t& left, int32_t& right, int32_t& bottom, int32_t& top) {
  left = VWPRNT.grid_col == 1 ? 1 : 0;
  right = VWPRNT.grid_col == VWPRNT.grid_cols ? 1 : 0;
  bottom = VWPRNT.grid_row == 1 ? 1 : 0;
  top = VWPRNT.grid_row == VWPRNT.grid_rows ? 1 : 0;
}

void SET_PRN_PARAMS_THIS_PAGE() {
  // Needs the tables from CALC_PRN_GRID_PARAMS; the scale stays as set there, and only the origin
  // changes per sheet.
  const int32_t c = std::clamp(VWPRNT.grid_col, 1, kMaxGridSheets) - 1;
  const int32_t r = std::clamp(VWPRNT.grid_row, 1, kMaxGridSheets) - 1;
  XJGSCA.X0 = VWPRNT.page_world_x[c][r];
  XJGSCA.Y0 = VWPRNT.page_world_y[c][r];
  int32_t* e = VWPRNT.hard_edges;
  FLAG_HARD_CLIP_EDGES(e[0], e[1], e[2], e[3]);
  // The rectangle goes in as left, bottom, right, top, but the edge flags as left, right, bottom,
  // top.
  set_page_clip(VWPRNT.page_left[c][r], VWPRNT.page_bottom[c][r], XJPRNT.page_w_px - VWPRNT.page_right[c][r],
                XJPRNT.page_h_px - VWPRNT.page_top[c][r], e[0], e[1], e[2], e[3]);
}

void GET_GRID_PAGE_NUM(int32_t& col, int32_t& row, int32_t& sheet) {
  col = VWPRNT.grid_col;
  row = VWPRNT.grid_rows - VWPRNT.grid_row + 1;
  // Rows count up from the bottom but sheets from the top: column 3, row 1 of 3 x 2 gives 1 * 3 +
  // 3 = 6.
  sheet = (VWPRNT.grid_rows - VWPRNT.grid_row) * VWPRNT.grid_cols + VWPRNT.grid_col;
}

// The print page grid: the margins that centre the range on the grid, the
// sheets the fitted range leaves empty dropped, each sheet's drawing origin,
// its hard edges and its number.
#include "print/print_page_grid.h"

#include "print/page_geometry.h"
#include "views/upcalls.h"
#include "print/print_range.h"
#include "print/testing/print_engine_fixture.h"

namespace {

class PrintPageGrid : public PrintEngineTest {};

struct Margins {
  double left, bottom, right, top;
};
Margins margins_of(int32_t c, int32_t r) {
  return {VWPRNT.page_left[c - 1][r - 1], VWPRNT.page_bottom[c - 1][r - 1], VWPRNT.page_right[c - 1][r - 1],
          VWPRNT.page_top[c - 1][r - 1]};
}

// A single sheet carries all four margins: half the pixels left over on the
// two edges of the direction with room to spare, 0 on the others; equal
// fits take the across branch with no margins at all.
TEST_F(PrintPageGrid, ASingleSheetIsCentredOnTheDirectionWithRoom) {
  struct Case {
    const char* what;
    double range[4];
    Margins margins;
    double x0, y0;
  };
  const Case cases[] = {
      {"room down", {10, 20, 110, 70}, {0, 250, 0, 250}, 10, 20 - 25},
      {"room across", {10, 20, 60, 120}, {250, 0, 250, 0}, 10 - 25, 20},
      {"equal fits", {10, 20, 110, 120}, {0, 0, 0, 0}, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page(1000, 1000);
    range(c.range[0], c.range[1], c.range[2], c.range[3]);
    CALC_PRN_GRID_PARAMS();
    const Margins m = margins_of(1, 1);
    EXPECT_DOUBLE_EQ(m.left, c.margins.left);
    EXPECT_DOUBLE_EQ(m.bottom, c.margins.bottom);
    EXPECT_DOUBLE_EQ(m.right, c.margins.right);
    EXPECT_DOUBLE_EQ(m.top, c.margins.top);
    EXPECT_DOUBLE_EQ(VWPRNT.page_world_x[0][0], c.x0);
    EXPECT_DOUBLE_EQ(VWPRNT.page_world_y[0][0], c.y0);
    EXPECT_DOUBLE_EQ(XJPRNT.fit_scale, 10.0);
  }
}

// Sheets the fitted range leaves empty are dropped row by row or column by
// column; the grid stays reduced, and a second reduction for the same
// range changes nothing. One row and one column always stay; the shaded
// view keeps its grid; sizes beyond the page table are cut to it.
TEST_F(PrintPageGrid, EmptySheetsAreDropped) {
  struct Case {
    const char* what;
    int32_t source, cols, rows;
    double range[4];
    int32_t cols_after, rows_after;
  };
  const Case cases[] = {
      {"twice as wide as high on 3 x 3 square sheets", 1, 3, 3, {0, 0, 200, 100}, 3, 2},
      {"twice as high as wide on 3 x 3", 1, 3, 3, {0, 0, 100, 200}, 2, 3},
      {"a range that fills the grid", 1, 3, 3, {0, 0, 100, 100}, 3, 3},
      {"ten times as wide on 1 x 10: one row stays", 1, 1, 10, {0, 0, 1000, 100}, 1, 1},
      {"a range of no height keeps one row", 1, 4, 4, {0, 50, 100, 50}, 4, 1},
      {"the shaded view", 11, 3, 3, {0, 0, 200, 100}, 3, 3},
      {"beyond the page table", 1, 12, 0, {0, 0, 100, 100}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XJPRNT.print_source = c.source;
    page(1000, 1000, c.cols, c.rows);
    range(c.range[0], c.range[1], c.range[2], c.range[3]);
    MINIMISE_PRN_PAGES();
    EXPECT_EQ(VWPRNT.grid_cols, c.cols_after);
    EXPECT_EQ(VWPRNT.grid_rows, c.rows_after);
    MINIMISE_PRN_PAGES();
    EXPECT_EQ(VWPRNT.grid_cols, c.cols_after) << "a second time";
    EXPECT_EQ(VWPRNT.grid_rows, c.rows_after) << "a second time";
  }
}

// Each sheet's drawing origin steps by one sheet of drawing units; the
// margins lie only on the grid's outer edges; making a sheet current puts
// its origin into the display and its printable rectangle into the clip.
TEST_F(PrintPageGrid, SheetOriginsAndTheCurrentSheet) {
  page(1000, 500, 3, 2);
  // 3000 × 1000 pixels for a range fitted across: 150 pixels left down.
  range(0, 0, 300, 85);
  CALC_PRN_GRID_PARAMS();
  ASSERT_DOUBLE_EQ(XJGSCA.SX, 10.0);
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) {
      SCOPED_TRACE(c * 10 + r);
      EXPECT_DOUBLE_EQ(VWPRNT.page_world_x[c - 1][r - 1], (c - 1) * 100.0);
      EXPECT_DOUBLE_EQ(VWPRNT.page_world_y[c - 1][r - 1], -7.5 + (r - 1) * 50.0);
      const Margins m = margins_of(c, r);
      EXPECT_DOUBLE_EQ(m.bottom, r == 1 ? 75.0 : 0.0);
      EXPECT_DOUBLE_EQ(m.top, r == 2 ? 75.0 : 0.0);
      EXPECT_DOUBLE_EQ(m.left + m.right, 0.0);
    }
  VWPRNT.grid_col = 2, VWPRNT.grid_row = 2;
  SET_PRN_PARAMS_THIS_PAGE();
  EXPECT_DOUBLE_EQ(XJGSCA.X0, 100.0);
  EXPECT_DOUBLE_EQ(XJGSCA.Y0, 42.5);
  int32_t x = 0, y = 0, w = 0, h = 0;
  get_print_page_rect(x, y, w, h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 425) << "the top margin is off the sheet";
  EXPECT_EQ(std::vector<int32_t>(VWPRNT.hard_edges, VWPRNT.hard_edges + 4), (std::vector<int32_t>{0, 0, 0, 1}));
}

TEST_F(PrintPageGrid, HardEdgesAndSheetNumbers) {
  struct Case {
    const char* what;
    int32_t cols, rows, col, row;
    int32_t left, right, bottom, top;
    int32_t number_col, number_row, sheet;
  };
  const Case cases[] = {
      {"middle of 3 x 3", 3, 3, 2, 2, 0, 0, 0, 0, 2, 2, 5},
      {"bottom left of 3 x 3", 3, 3, 1, 1, 1, 0, 1, 0, 1, 3, 7},
      {"top right of 3 x 3", 3, 3, 3, 3, 0, 1, 0, 1, 3, 1, 3},
      {"bottom left of 3 x 2", 3, 2, 1, 1, 1, 0, 1, 0, 1, 2, 4},
      {"top left of 3 x 2", 3, 2, 1, 2, 1, 0, 0, 1, 1, 1, 1},
      {"bottom right of 3 x 2", 3, 2, 3, 1, 0, 1, 1, 0, 3, 2, 6},
      {"a single sheet", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VWPRNT.grid_cols = c.cols, VWPRNT.grid_rows = c.rows, VWPRNT.grid_col = c.col, VWPRNT.grid_row = c.row;
    int32_t l = -1, r = -1, b = -1, t = -1;
    FLAG_HARD_CLIP_EDGES(l, r, b, t);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(r, c.right);
    EXPECT_EQ(b, c.bottom);
    EXPECT_EQ(t, c.top);
    int32_t col = 0, row = 0, sheet = 0;
    GET_GRID_PAGE_NUM(col, row, sheet);
    EXPECT_EQ(col, c.number_col);
    EXPECT_EQ(row, c.number_row);
    EXPECT_EQ(sheet, c.sheet);
  }
}

}  // namespace

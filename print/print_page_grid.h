#pragma once
// The print page grid: the range fitted to a grid of sheets as one large
// page, each sheet's drawing origin and margins, the sheets that the fitted
// range leaves empty dropped, the sheet being printed made current, and the
// sheets' numbers.
#include <cstdint>

// Drops whole rows or columns of sheets that the fitted range leaves empty
// (never the last one); the grid stays reduced for the rest of the run.
void MINIMISE_PRN_PAGES();
// The grid of the current drawing: fit, origins and margins of every sheet.
void CALC_PRN_GRID_PARAMS();
// Every sheet's four margins become 0.
void INIT_GRID_PARAMS();
// The PDF printer prints a turned view on a temporary view of the whole
// grid's size.
void CATER_PDF_PRINTER_ROT();
// Makes sheet (grid_col, grid_row) current: its origin and its clip.
void SET_PRN_PARAMS_THIS_PAGE();
// left, right, bottom, top: 1 where the current sheet's edge is an outer
// edge of the grid.
void FLAG_HARD_CLIP_EDGES(int32_t& left, int32_t& right, int32_t& bottom, int32_t& top);
// The grid cut to 1..10 sheets across and down.
void clamp_print_grid();

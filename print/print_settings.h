#pragma once
// The stored print settings: the options the print options dialogs and the
// multi-page grid layout edit, kept in section "Print" of the user ini, or of
// printcmd.ini in the program folder for prints with the command settings
// (command-line and batch prints) and for the administrator's settings. The
// engine's part of them is the print options record (print_state.h).
#include <cstdint>

struct PrintSettings {
  int32_t line_weight_index = 2;     // 0..4 into the line-weight scale 0.25, 0.5, 1.0, 2.0, 4.0
  double line_weight_factor = 1.0;   // the scale's factor at that index
  int32_t print_min_line_px = 1;     // least line width in printer pixels while printing
  int32_t map_pens = 1;              // "PrnMapPens": light pens printed darker
  int32_t darken_fill = 1;           // "DarkenFill"
  int32_t keep_markup_colour = 0;    // "KeepMarkupPensColored"
  int32_t scale_index = 0;           // "idxScale" 0..31: 0 custom, 1 fit to page, 2.. fixed ratios
  double paper_units_value = 1.0;    // "paperunits": paper side of the custom scale
  double drawing_units_value = 1.0;  // "drawingunits": drawing side of the custom scale
  int32_t range_type = 0;            // "printrange": 0 extents, 1 display, 2 window, 3 limits, 4 named view
  int32_t all_views = 0;             // "AllViews": the named-view range prints every view
  int32_t view_choice = 0;           // the named view chosen (from 1), 0 all
  int32_t grid_on = 0;               // multi-page layout (not stored)
  int32_t grid_across = 0, grid_down = 0;  // "PrnGridX", "PrnGridY": sheets across and down less 1, 0..9
  int32_t overlap = 0;               // "Overlap" 0..9 into the overlap table
  int32_t key_page = 0;              // "PrnKeyPage"
  int32_t full_grid = 0;             // "PrnFullGrid"
  int32_t grid_corners = 0;          // "PrnGridCorners"
  int32_t sheet_numbers = 0;         // "PrnGridSheetNumbers"
  int32_t reverse_sheets = 0;        // "PrnGridReverse"
  int32_t grid_border = 0;           // "PrnGridBorder"
  double offset_x = 0.0, offset_y = 0.0;  // print offset of the paper area
  int32_t offset_center = 1;
  int32_t shaded_print = 0;          // every drawing to print is shown shaded
  int32_t range_locked = 0;          // "Window" and "View" are not offered
  double bitmap_scale = 1.0;         // a raster document prints at this factor of its own size
};
PrintSettings& print_settings();

// The overlap of the grid's sheets in per cent for the choice 0..9.
int32_t grid_overlap_percent(int32_t choice);

// Makes the print ini current with section "Print": printcmd.ini when flag
// is 1 or the run uses the command settings, else the user ini.
void select_print_ini(int32_t flag);
// 1 while the print runs with the command settings.
int32_t print_command_settings();
// Reads the settings and the print options record from the print ini.
void load_print_settings();
// Writes them (flag 1: into printcmd.ini, with "initPageOrient" and
// "PrintAllLayouts"); nothing with flag 0 while the command settings rule.
void save_print_settings(int32_t flag);
void load_grid_settings();
void save_grid_settings();
// The stored range type once checked against the print list and the named
// views; sets range_locked and all_views.
int32_t load_print_range();
// 1 when every drawing to print is shown shaded.
int32_t all_listed_shaded();

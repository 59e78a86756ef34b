#pragma once
// The plot reader's interpreter state: one record for the plot file being
// read. Plot coordinates are plotter units of 1/40 mm; points are kept in
// drawing units (after the transform, plu_scale drawing units per plotter
// unit). Fields marked "first sheet" keep their value from one sheet of a
// file to the next; every other field starts again with each sheet.
#include <cstdint>
#include <string>

inline constexpr int32_t kMaxParams = 21;
inline constexpr int32_t kPlotPens = 257;  // pens 0..256
inline constexpr int32_t kPlotTextStyles = 10;

// A label font: typeface (an index of the text-style table), spacing (0
// fixed, 1 proportional), height, width and advance in millimetres, pitch in
// characters per inch, the width scale and the height / width ratio at the
// last reset.
struct PlotFontDef {
  int32_t typeface = 1;
  int32_t spacing = 1;
  double height = 2.84, width = 2.03, advance = 2.82;
  double pitch = 9.0;
  double width_scale = 1.0;
  double ratio = 2.84 / 2.03;
};
// A text style of the labels: its name and its font file.
struct PlotTextStyle {
  std::string name, font_file;
  double width_scale = 1.0;
};

struct HpglState {
  // Input and command fetch.
  int32_t cur_char = -1;          // the byte last read, -1 at the end of the input
  int32_t prev_char = 0;          // the byte read before it
  int32_t char_pushed_back = 0;   // 1: the next read returns cur_char again
  int32_t coords_pending = 0;     // a coordinate command has further pairs: it runs again
  char mnemonic[2] = {0, 0};
  int32_t cmd_code = 0;
  int32_t cmd_count = 0;          // commands dispatched since the IN guard was armed
  double par_real[kMaxParams] = {};
  int32_t par_int[kMaxParams] = {};
  int32_t par_count = 0;
  int32_t end_of_input = 0;
  int32_t page_done = 0;
  int32_t page_number = 0;        // first sheet
  int32_t continuing_page = 0;    // 1 while a sheet after the first is read
  int32_t in_guard = 0;           // armed by NR with "IgnoreNR"
  int32_t initialised = 0;        // the next sheet begins with an IN (first sheet)
  int32_t entity_count = 0;       // items emitted on this sheet
  int32_t pe_base = 64, pe_divisor = 1, pe_number_bad = 0, pe_fraction_bits = 0;
  int32_t trace_quiet = 0;        // 1: the input echo ("Parser") leaves printable bytes out

  // Languages (first sheet).
  int32_t lang_mode = 1;          // 1 HP-GL/2, 2 HP-RTL, 3 PJL, 4 PCL job, 5 PostScript job
  int32_t pjl_pcl_mode = 0;
  int32_t pcl_resolution = 300;
  int32_t pjl_ret_on = 0;

  // Pen, carriage-return point and the open path (drawing units).
  double pen_x = 0, pen_y = 0, cr_x = 0, cr_y = 0;
  int32_t relative_mode = 0, pen_down = 0, pen_down_resume = 0;
  int32_t path_count = 0;
  double path_start_x = 0, path_start_y = 0;
  // 1 when the strokes' polylines become compact curves (a run that only
  // saves images; set for each sheet by the driver).
  int32_t compact_strokes = 0;
  int32_t frame_offset = 0;
  double ext_xmin = 1e20, ext_ymin = 1e20, ext_xmax = -1e20, ext_ymax = -1e20;

  // Scaling, window, rotation and page (plotter units; first sheet where
  // the reset says so).
  int32_t p1_x = 0, p1_y = 0, p2_x = 31400, p2_y = 22450;
  int32_t hardclip_x = 31400, hardclip_y = 22450, plot_length = 31400, plot_width = 22450;
  int32_t page_size_set = 0;
  int32_t scaling_on = 0;
  int32_t scale_type = 0;         // SC type: 0 anisotropic, 1 isotropic, 2 point factor
  double sc_xmin = 0, sc_xmax = 0, sc_ymin = 0, sc_ymax = 0;
  double scale_x = 1.0, scale_y = 1.0, scale_offset_x = 0, scale_offset_y = 0;
  int32_t rotation = 0;           // 0, 90, 180 or 270
  int32_t rotation_swap = 0;
  double label_angle = 0;         // degrees
  int32_t window_off = 1;
  double window_xmin = 0, window_ymin = 0, window_xmax = 0, window_ymax = 0;
  double page_window[4] = {0, 0, 0, 0};
  double plotter_unit = 0.025;
  double plu_scale = 0.025;
  int32_t use_p2 = 0, p2_offset_x = 0, p2_offset_y = 0;

  // Pens.
  int32_t cur_pen = 1, cur_pen_layer = 1;
  int32_t num_pens = 8, default_num_pens = 8;
  int16_t cur_width_index = 35;
  double cur_pen_width = 0.35, default_pen_width = 0.35;
  int32_t first_pen_flag = 1;
  double pen_width[kPlotPens] = {};        // millimetres
  int16_t pen_width_index[kPlotPens] = {}; // line weight, 1/100 mm
  int32_t pen_colour[kPlotPens] = {};
  int16_t cur_colour = 7;
  int32_t cr_black[3] = {0, 0, 0}, cr_white[3] = {255, 255, 255};
  int32_t colour_was_black = 0, colour_was_white = 0;
  std::string cur_layer_name;
  int32_t pen_layer_made = 0;              // a pen layer entered the drawing on this sheet

  // Polygon mode and fills.
  int16_t poly_mode = 0, poly_first_point = 0, poly_subpath_start = 0, poly_subpath_closed = 0,
          poly_fill_pending = 0;
  double poly_first_x = 0, poly_first_y = 0;  // the first point of the open polygon
  double poly_saved_x = 0, poly_saved_y = 0;  // the pen at PM 0, back after PM 2
  int32_t fill_type = 0;
  int32_t shading_level = 100;    // the fill level, 100 solid
  int16_t transparency = 1;
  double hatch3_spacing = 0, hatch4_spacing = 0;  // user units while scaling is on
  int32_t hatch3_angle = 0, hatch4_angle = 0;     // degrees, 0..360
  int16_t fill_pattern = 0;       // the hatch pattern of FT 3, 4 and 21 (-1 none could be made)
  int16_t raster_fill_index = 0;  // the user raster pattern of FT 11
  int16_t raster_fill_level[256] = {};  // their grey levels, percent

  // Labels and ticks. The label font definitions keep millimetres; the
  // character size in force is in drawing units.
  int32_t label_terminator = 3;
  int32_t symbol_mode = 0;
  int32_t symbol_char = 0;
  double tick_length = 0.5;
  PlotFontDef font_defs[4];       // 0 standard, 1 alternate, 2 and 3 their defaults
  PlotTextStyle text_styles[kPlotTextStyles];
  int32_t text_style_count = 0;
  int16_t cur_font = 0;           // 0 standard, 1 alternate (first sheet)
  int32_t size_set = 0;           // SI set the size: kept across sheets and files
  int32_t size_relative = 0;      // SR sizes follow P1 and P2 (first sheet)
  double sr_width_pct = 0.75, sr_height_pct = 1.5;
  double char_height = 2.84, char_width = 2.03, char_advance = 2.82;
  double reader_text_width = 1.0; // width factor of the staged texts
  int32_t label_origin = 1, label_halign = 0, label_valign = 0;
  double label_offset_x = 0, label_offset_y = 0;  // first sheet
  int32_t label_vertical = 0;     // first sheet
  int32_t label_line_reverse = 0; // DV's line feeds turn counter-clockwise from the text path
  int32_t alt_symbol_set5 = 0;    // AD chose symbol set 5 (romanx)
};
extern HpglState hpgl_state;
// The interpreter's sources name the state S for short.
inline HpglState& S = hpgl_state;

// The last language other than HP-GL/2 and PJL that the input met (4 PCL,
// 5 PostScript, 2 HP-RTL), -1 when none: set to -1 at the start of every file.
extern int32_t last_foreign_lang;

// HP-GL/2 parameters are limited to this magnitude.
inline constexpr double kParamLimit = 1073741823.0;

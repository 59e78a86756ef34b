#pragma once
// The plot reader's settings (hpgl.ini, section "Settings", and the per-pen
// sections "HPGLPens", "HPGLPenWidths" and "HPGLLayers"), the default pen
// colours and widths built from them for every file, and the standard line
// weights that pen widths snap to.
#include <cstdint>
#include <string>

struct PlotSettings {
  int32_t hpgl_printer = 0;      // "HPGLPrinter"
  int32_t trace_on = 0;          // "Parser"
  std::string layer_prefix = "LAY";
  int32_t clip_to_page = 0;      // "ClipToPageSize"
  int32_t display_mode = 0;      // "DisplayMode"
  double plotter_unit = 0.025;   // "PlotterUnit" (mm per plotter unit)
  double std_width_scale = 0.8;  // "StdWidthScale"
  int32_t use_p2 = 0, p2_x = 8128, p2_y = 10160;
  int32_t default_scale_type = 0;  // "DefaultSCType"
  double default_pen_width = 0.35; // "defaultpenwidth"
  int32_t hpgl_layers = 0;       // "HPGLLayers"
  int32_t layers_leading0 = 1;   // "LayersLeading0"
  int32_t hard_white = 1, hard_black = 0;
  int32_t trans_white_fill = 1;  // "TransWhiteFill"
  int32_t default_num_pens = 8;  // "NumPens"
  int32_t raster_device = 1;     // "RasterDevice"
  int32_t mono = 0;
  double pattern_fill_density = 0.125;  // "PatternFillDensity"
  int32_t hpgl_pens = 0;         // "HPGLPens": colours from that section
  int32_t hpgl_pen_widths = 0;   // "HPGLPenWidths": widths from that section
  int32_t display_unit = 0;      // 0 mm, 1 inch
};
extern PlotSettings plot_settings;

// The default colour and width of every pen 0..256 for the file being read.
struct PenDefaults {
  int32_t colour[257] = {};
  int16_t colour_fixed[257] = {};  // the colour came from "HPGLPens"
  double width[257] = {};
  int16_t weight[257] = {};
  int16_t width_fixed[257] = {};
};
extern PenDefaults pen_defaults;

// The path of hpgl.ini: found in the program or the user folder, else the
// program folder's ("" without one).
std::string hpgl_ini_path();
// Drawing units per plotter unit of the settings.
double plot_units_scale();
// The smallest standard line weight (1/100 mm) not below w; 35 outside 0..211.
int32_t snap_lineweight(int32_t w);
// The standard line weight whose interval holds a width in millimetres.
int32_t width_to_thickness_index(double mm);
// The pen-layer name rules applied to a name (release 14 and earlier: upper
// case, 31 characters, blanks as "_").
std::string clean_layer_name(const std::string& name);
// The name of pen i's layer from the prefix and the leading-zeros setting.
std::string pen_layer_name(int32_t pen);

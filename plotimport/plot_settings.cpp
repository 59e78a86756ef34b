// The plot reader's settings: section "Settings" of hpgl.ini (found beside
// the program or in the user folder) read at start-up and at the first
// sheet of every plot file, the few the Preferences dialog writes back, the
// default pen colours and widths of each file (with the per-pen sections
// when they are switched on) and the 256 pen layers named after the pens.
#include "plotimport/plot_settings.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "documents/upcalls.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "plotimport/hpgl_interpreter.h"
#include "runtime/folders.h"
#include "runtime/ini.h"

// Keeps the values between reads: each ini read passes the current member as the default, so a key
// missing from the file leaves the earlier value in force.
PlotSettings plot_settings;
// Colours are filled by read_pen_colours, widths and weights by read_pen_widths. The fixed flags
// mark the pens that have a valid entry of their own in the ini file.
PenDefaults pen_defaults;

namespace {

PlotImportSettings g_import_settings;
constexpr double kMmPerInch = 25.4;
// Line weights in hundredths of a millimetre. They must stay in ascending order, because both
// lookups below stop at the first entry that fits.
constexpr int32_t kWeights[24] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                  53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
// Default colours of pens 0..7; pens 8..256 take their own number.
constexpr int32_t kPenColours[8] = {254, 7, 1, 3, 2, 5, 6, 4};

// The ini file and section are a shared selection that the per-pen readers move to other sections,
// so each function that needs "Settings" selects it again first.
void select_settings() {
  ini_set_file(hpgl_ini_path().c_str());
  ini_set_section("Settings");
}

// A finite value of at least 1e-10 in magnitude, else the replacement.
double usable(double value, double replacement) {
  return std::isfinite(value) && std::fabs(value) >= 1e-10 ? value : replacement;
}

void read_display_settings() {
  PlotImportSettings& v = g_import_settings;
  PlotSettings& s = plot_settings;
  s.pattern_fill_density = ini_get_double("PatternFillDensity", s.pattern_fill_density);
  v.prefer_solid_fill = ini_get_int("PreferSolidFillToPattern", v.prefer_solid_fill);
  v.ignore_nr = ini_get_int("IgnoreNR", v.ignore_nr);
  v.keep_white_surface = ini_get_int("KeepWhiteSurface", v.keep_white_surface);
  char unit[128] = {};
  ini_get_string("DisplayUnit", "", unit, sizeof unit);
  // Any other text, or none, leaves the unit as it was. The factor below is still worked out again
  // from the unit in force.
  if (strcasecmp(unit, "mm") == 0) s.display_unit = 0;
  else if (strcasecmp(unit, "inch") == 0) s.display_unit = 1;
  v.units_factor = s.display_unit == 1 ? 1.0 / kMmPerInch : 1.0;
}

}  // namespace

// If no file is found, the path beside the program is returned all the same, so that a first write
// has a target. The result is empty only when that path cannot be formed.
std::string hpgl_ini_path() {
  std::string name = "hpgl.ini";
  if (find_ini_path(name, -99) == 0) return name;
  const std::string folder = get_program_dir();
  std::string path;
  if (folder.empty() || !join_folder_name(folder, "hpgl.ini", path)) return "";
  return path;
}

PlotImportSettings& plot_import_settings() { return g_import_settings; }

// Millimetres with scale factor 1 give 0.025 drawing units per plotter unit. Inches give 0.025 /
// 25.4, about 0.00098, and a scale factor of 2 halves either.
double plot_units_scale() {
  const PlotImportSettings& v = g_import_settings;
  return usable(plot_settings.plotter_unit, 0.025) * v.units_factor / usable(v.scale_factor, 1.0);
}

// Fills both settings structures and copies what the interpreter needs into hpgl_state. This also
// puts the widths of all pens back to the default.
void read_hpgl_ini() {
  PlotSettings& s = plot_settings;
  PlotImportSettings& v = g_import_settings;
  select_settings();
  read_label_settings();
  s.hpgl_printer = ini_get_int("HPGLPrinter", s.hpgl_printer);
  s.trace_on = ini_get_int("Parser", s.trace_on);
  v.clip_under_solid_fill = ini_get_int("ClipUnderSolidFill", v.clip_under_solid_fill);
  char prefix[32] = {};
  ini_get_string("LayerPrefix", s.layer_prefix.c_str(), prefix, sizeof prefix);
  s.layer_prefix = prefix;
  s.clip_to_page = ini_get_int("ClipToPageSize", s.clip_to_page);
  s.display_mode = ini_get_int("DisplayMode", s.display_mode);
  s.plotter_unit = usable(ini_get_double("PlotterUnit", s.plotter_unit), 0.025);
  v.scale_factor = usable(ini_get_double("ScaleFactor", v.scale_factor), 1.0);
  s.std_width_scale = ini_get_double("StdWidthScale", s.std_width_scale);
  if (!std::isfinite(s.std_width_scale)) s.std_width_scale = 0.8;
  s.use_p2 = ini_get_int("UseP2", s.use_p2);
  s.p2_x = ini_get_int("P2x", s.p2_x);
  s.p2_y = ini_get_int("P2y", s.p2_y);
  s.default_scale_type = ini_get_int("DefaultSCType", s.default_scale_type);
  HpglState& h = hpgl_state;
  h.use_p2 = s.use_p2;
  h.p2_offset_x = s.p2_x;
  h.p2_offset_y = s.p2_y;
  const double width = ini_get_double("defaultpenwidth", s.default_pen_width);
  // The product is clamped before the cast, since converting an out-of-range double to an integer
  // is undefined. The added 0.0001 keeps 0.29 * 100, which comes out just under 29, from
  // truncating to 28. A NaN, a width of -0.01 or less, or one well above 2.11 mm ends up as 35.
  const int32_t w = snap_lineweight(std::isfinite(width) ? int32_t(std::clamp(width * 100 + 0.0001, -1.0, 1e6)) : -1);
  s.default_pen_width = w * 0.01;
  h.cur_width_index = int16_t(w);
  h.default_pen_width = h.cur_pen_width = s.default_pen_width;
  for (int32_t p = 0; p < kPlotPens; ++p) {
    h.pen_width_index[p] = int16_t(w);
    h.pen_width[p] = s.default_pen_width;
  }
  v.ignore_rotate = ini_get_int("IgnoreRotate", v.ignore_rotate);
  s.hpgl_layers = ini_get_int("HPGLLayers", s.hpgl_layers);
  s.layers_leading0 = ini_get_int("LayersLeading0", s.layers_leading0);
  s.hard_white = ini_get_int("HardWhite", s.hard_white);
  s.hard_black = ini_get_int("HardBlack", s.hard_black);
  s.trans_white_fill = ini_get_int("TransWhiteFill", s.trans_white_fill);
  s.default_num_pens = ini_get_int("NumPens", s.default_num_pens);
  // With one pen the wrap of SP would divide by zero; beyond 256 the pen
  // tables end.
  if (s.default_num_pens < 2 || s.default_num_pens > 256) s.default_num_pens = 8;
  s.raster_device = ini_get_int("RasterDevice", s.raster_device);
  s.mono = ini_get_int("mono", s.mono);
  h.default_num_pens = h.num_pens = s.default_num_pens;
  // Must come before plot_units_scale below, which uses the units factor set here.
  read_display_settings();
  h.plotter_unit = s.plotter_unit;
  // The character size in force follows the new drawing units; the text
  // width factor starts from the standard style's width scale.
  const double previous = h.plu_scale;
  h.plu_scale = plot_units_scale();
  // Skipped when there is no usable earlier scale to take a ratio from. Going from 0.025 to 0.0125
  // halves the character sizes, so text keeps its size in plotter units.
  if (previous > 0 && std::isfinite(previous)) {
    const double factor = h.plu_scale / previous;
    h.char_height *= factor;
    h.char_width *= factor;
    h.char_advance *= factor;
  }
  h.reader_text_width = s.std_width_scale;
}

void write_hpgl_ini(int32_t unit) {
  const PlotImportSettings& v = g_import_settings;
  if (hpgl_ini_path().empty()) return;
  select_settings();
  ini_write_int("IgnoreNR", v.ignore_nr);
  ini_write_int("KeepWhiteSurface", v.keep_white_surface);
  ini_write_int("PreferSolidFillToPattern", v.prefer_solid_fill);
  ini_write_int("IgnoreRotate", v.ignore_rotate);
  // Any other unit leaves both the file and the setting alone. The units factor is not touched
  // here; the next read derives it.
  if (unit == 0 || unit == 1) {
    ini_write_string("DisplayUnit", unit == 0 ? "mm" : "inch");
    plot_settings.display_unit = unit;
  }
  ini_write_double("ScaleFactor", v.scale_factor);
}

// Rounds up to a listed weight: 36 becomes 40, and 35 stays. Values outside 0 to 211 become 35.
int32_t snap_lineweight(int32_t w) {
  if (w < 0 || w > 211) return 35;
  for (int32_t weight : kWeights)
    if (weight >= w) return weight;
  return 35;
}

// Picks the nearest weight by comparing with the midpoints, unlike snap_lineweight. Between 35 and
// 40 the middle is 0.375 mm, so 0.36 gives 35 and 0.38 gives 40. Anything above 2.055 mm gives
// 211.
int32_t width_to_thickness_index(double mm) {
  for (int32_t i = 0; i < 23; ++i) {
    const double middle = (kWeights[i] + kWeights[i + 1]) * 0.005;
    if (middle > mm) return kWeights[i];
  }
  return 211;
}

std::string clean_layer_name(const std::string& name) {
  // Above version code 6 the name passes unchanged. Otherwise it is cut to 31 characters, with
  // spaces replaced and letters in upper case.
  if (drawing_marks.version_code > 6) return name;
  std::string out = name.substr(0, 31);
  for (char& c : out) c = c == ' ' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string pen_layer_name(int32_t pen) {
  const PlotSettings& s = plot_settings;
  char text[64];
  std::snprintf(text, sizeof text, s.layers_leading0 != 0 ? "%s%03d" : "%s%d", s.layer_prefix.c_str(), pen);
  std::string name = text;
  // Only pen 0 with an empty prefix and no leading zeros gets here. The change keeps it apart from
  // the standard layer 0 that every drawing has.
  if (name == "0") name = "0_";
  return name;
}

void read_pen_colours() {
  PlotSettings& s = plot_settings;
  select_settings();
  s.hpgl_pens = ini_get_int("HPGLPens", s.hpgl_pens);
  load_pen_map();
  for (int32_t p = 0; p < kPlotPens; ++p) {
    pen_defaults.colour[p] = p < 8 ? kPenColours[p] : p;
    pen_defaults.colour_fixed[p] = 0;
  }
  if (s.hpgl_pens == 0) return;
  ini_set_file(hpgl_ini_path().c_str());
  ini_set_section("HPGLPens");
  for (int32_t p = 0; p < kPlotPens; ++p) {
    // The default of -1 marks a pen without an entry, and the range test below skips it.
    const int32_t colour = ini_get_int_n(p, -1);
    // A colour outside the palette keeps the pen's default.
    if (colour < 0 || colour > 255) continue;
    pen_defaults.colour[p] = colour;
    pen_defaults.colour_fixed[p] = 1;
  }
}

void read_pen_widths() {
  PlotSettings& s = plot_settings;
  HpglState& h = hpgl_state;
  select_settings();
  const double width = ini_get_double("defaultpenwidth", 0.35);
  // Unlike in read_hpgl_ini the width is not snapped. With 0.36 the pens keep 0.36 as width and
  // get 35 as weight.
  h.default_pen_width = std::isfinite(width) && width >= 0 ? width : 0.35;
  s.hpgl_pen_widths = ini_get_int("HPGLPenWidths", s.hpgl_pen_widths);
  for (int32_t p = 0; p < kPlotPens; ++p) {
    pen_defaults.width[p] = h.default_pen_width;
    pen_defaults.weight[p] = int16_t(width_to_thickness_index(h.default_pen_width));
    pen_defaults.width_fixed[p] = 0;
  }
  if (s.hpgl_pen_widths == 0) return;
  ini_set_file(hpgl_ini_path().c_str());
  ini_set_section("HPGLPenWidths");
  for (int32_t p = 0; p < kPlotPens; ++p) {
    const double w = ini_get_double_n(p, -1.0);
    // Covers pens without an entry too, as they read -1. A width of 0 is accepted and gives weight
    // 0.
    if (!std::isfinite(w) || w < 0) continue;
    pen_defaults.width[p] = w;
    pen_defaults.weight[p] = int16_t(width_to_thickness_index(w));
    pen_defaults.width_fixed[p] = 1;
  }
}

// Needs the colours from read_pen_colours, so that has to run first. The index in the list is the
// pen number.
void build_pen_layers() {
  ZERO_LAYERS_LIST();
  std::vector<ReaderLayer>& layers = reader_layers();
  layers.assign(256, ReaderLayer{});
  const PlotSettings& s = plot_settings;
  if (s.hpgl_layers != 0) {
    ini_set_file(hpgl_ini_path().c_str());
    ini_set_section("HPGLLayers");
  }
  for (int32_t p = 0; p < 256; ++p) {
    ReaderLayer& l = layers[size_t(p)];
    l.state = 1;
    std::string name = pen_layer_name(p);
    if (s.hpgl_layers != 0) {
      char text[256] = {};
      // The generated name is the default, so pens without an entry keep it.
      ini_get_string_n(p, name.c_str(), text, sizeof text);
      name = text;
    }
    l.name = clean_layer_name(name).substr(0, 56);
    // Pen 0 takes the colour of pen 252 instead of its own table entry.
    l.colour = int16_t(pen_defaults.colour[p == 0 ? 252 : p]);
    l.pen = l.colour;
  }
  hpgl_state.pen_layer_made = 0;
  // Drawing starts on the layer of pen 1, under its final name after cleaning and cutting.
  hpgl_state.cur_layer_name = layers[1].name;
}

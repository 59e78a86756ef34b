/*
 * Holds the export settings between exports and moves them to and from the MarkupEdits section of
 * dxf6.ini. wdxf_read_settings loads them, wdxf_settings_taken then permits a write-back, and
 * wdxf_write_settings uses that permission up. When no ini file is found, the values in memory
 * stay in force and nothing is written. The pen-to-colour mapping is kept here too.
 */
#include "dxfwrite/export_settings.h"

#include <cstdio>

#include "dwgread/reader_settings.h"
#include "runtime/ini.h"

ExportSettings export_settings;
std::array<int32_t, kPenColourCount> pen_colour_table{};
bool symbol_block_mode = false;

namespace {

constexpr const char* kSection = "MarkupEdits";
// Where this export's settings came from; "" when dxf6.ini was not found.
std::string settings_file;
bool settings_taken = false;


}  // namespace

void wdxf_init_pen_colours() {
  for (int32_t p = 0; p < kPenColourCount; ++p) pen_colour_table[p] = p;
}

// Pens 256 to 258 and 4022 are decided before symbol_block_mode is looked at, so they keep their
// colours inside symbol blocks. Result 0 is BYBLOCK and 256 is BYLAYER: pen 5 gives 5, or 0 in
// symbol block mode, and pen 300 gives 256.
int32_t wdxf_pen_colour(int32_t pen) {
  if (pen == 256) return 199;
  if (pen == 257) return 197;
  if (pen == 258) return 198;
  if (pen == 4022) return 256;
  if (symbol_block_mode || pen == 4023) return 0;
  if (pen < 0 || pen > 255) return 256;
  return pen;
}

void wdxf_read_settings() {
  // Cleared first, so settings from an earlier export cannot be written to the file found now.
  settings_taken = false;
  settings_file = find_dxf_ini() ? dxf_ini_path() : std::string();
  ExportSettings& s = export_settings;
  wdxf_init_pen_colours();
  if (settings_file.empty()) return;
  ini_set_file(settings_file.c_str());
  ini_set_section(kSection);
  ini_read_int("Dimensions", s.dimensions);
  ini_read_int("Points", s.points);
  ini_read_int("Acadver", s.acadver);
  ini_read_int("Filter2D", s.filter_2d);
  ini_read_int("DecimalPlaces", s.decimal_places);
  ini_read_int("OutputLtypes", s.output_ltypes);
  ini_read_int("IgnoreLayerOffEntities", s.ignore_layer_off_entities);
  ini_read_int("IgnorePenOffEntities", s.ignore_pen_off_entities);
  ini_read_int("SaveDefaults", s.save_defaults);
  ini_read_int("SuppressTerminators", s.suppress_terminators);
  ini_read_int("ConstructionLines", s.construction_lines);
  // The two lists default to the values in memory, as the other keys do;
  // fields that do not parse keep their values (sscanf stops at the first).
  char text[31], held[128];
  std::snprintf(held, sizeof held, "%d,%lf,%lf", s.curve_resolution, s.curve_r1, s.curve_r2);
  ini_get_string("CurveResolution", held, text, sizeof text);
  // Starting from the present value keeps it when the text does not begin with a number.
  int n = s.curve_resolution;
  std::sscanf(text, "%d,%lf,%lf", &n, &s.curve_r1, &s.curve_r2);
  s.curve_resolution = n;
  std::snprintf(held, sizeof held, "%d,%lf", s.thick_lines, s.thick_width);
  ini_get_string("ThickLines", held, text, sizeof text);
  n = s.thick_lines;
  std::sscanf(text, "%d,%lf", &n, &s.thick_width);
  s.thick_lines = n;
}

const std::string& export_ini_path() { return settings_file; }

void wdxf_settings_taken() { settings_taken = !settings_file.empty(); }

void wdxf_write_settings() {
  if (!settings_taken) return;
  settings_taken = false;
  const ExportSettings& s = export_settings;
  ini_set_file(settings_file.c_str());
  ini_set_section(kSection);
  ini_write_int("SaveDefaults", s.save_defaults);
  // With SaveDefaults off, that key alone is updated and the file's other keys stay as they are.
  if (s.save_defaults == 0) return;
  ini_write_int("Dimensions", s.dimensions);
  ini_write_int("Points", s.points);
  ini_write_int("Filter2D", s.filter_2d);
  ini_write_int("Acadver", s.acadver);
  ini_write_int("DecimalPlaces", s.decimal_places);
  ini_write_int("OutputLtypes", s.output_ltypes);
  ini_write_int("IgnoreLayerOffEntities", s.ignore_layer_off_entities);
  ini_write_int("IgnorePenOffEntities", s.ignore_pen_off_entities);
  ini_write_int("SuppressTerminators", s.suppress_terminators);
  ini_write_int("ConstructionLines", s.construction_lines);
  char text[128];
  std::snprintf(text, sizeof text, "%d,%lf,%lf", s.curve_resolution, s.curve_r1, s.curve_r2);
  ini_write_string("CurveResolution", text);
  std::snprintf(text, sizeof text, "%d,%lf", s.thick_lines, s.thick_width);
  ini_write_string("ThickLines", text);
}

// Slightly below the set width, so that a line of exactly that width, or short of it by rounding,
// still lies above the threshold.
double thick_line_threshold() { return export_settings.thick_width - 1e-10; }

void reset_export_settings() {
  export_settings = ExportSettings{};
  settings_file.clear();
  settings_taken = false;
  symbol_block_mode = false;
  wdxf_init_pen_colours();
}

// PROVISIONAL: plotimport/ stand-in: the plot reader's settings replace it.
// Least form of the plot-file settings that the preferences load and the
// Advanced Settings dialog use: the display switches, the scale factor and
// the display unit of section "Settings" of hpgl.ini (found beside the work
// or program files), read and written back.
#include <strings.h>

#include <cmath>
#include <string>

#include "documents/upcalls.h"
#include "dwgread/reader_settings.h"
#include "runtime/folders.h"
#include "runtime/ini.h"

namespace {
PlotImportSettings g_plot_settings;
constexpr double kMmPerInch = 25.4;

// hpgl.ini found in the work or program folder; where none is found, the
// program folder's (a write creates it there). Without a program folder no
// file is current: reads give their defaults and writes do nothing.
void select_hpgl_ini() {
  std::string name = "hpgl.ini";
  if (find_ini_path(name, -99) != 0) {
    const std::string folder = get_program_dir();
    if (folder.empty() || !join_folder_name(folder, "hpgl.ini", name)) name.clear();
  }
  ini_set_file(name.c_str());
  ini_set_section("Settings");
}
}  // namespace

PlotImportSettings& plot_import_settings() { return g_plot_settings; }

void read_hpgl_ini() {
  PlotImportSettings& s = g_plot_settings;
  select_hpgl_ini();
  s.clip_under_solid_fill = ini_get_int("ClipUnderSolidFill", s.clip_under_solid_fill);
  s.scale_factor = ini_get_double("ScaleFactor", s.scale_factor);
  if (std::fabs(s.scale_factor) < 1e-10) s.scale_factor = 1.0;
  s.ignore_rotate = ini_get_int("IgnoreRotate", s.ignore_rotate);
  s.prefer_solid_fill = ini_get_int("PreferSolidFillToPattern", s.prefer_solid_fill);
  s.ignore_nr = ini_get_int("IgnoreNR", s.ignore_nr);
  s.keep_white_surface = ini_get_int("KeepWhiteSurface", s.keep_white_surface);
  char unit[128] = {};
  ini_get_string("DisplayUnit", "", unit, sizeof unit);
  if (strcasecmp(unit, "mm") == 0) s.units_factor = 1.0;
  else if (strcasecmp(unit, "inch") == 0) s.units_factor = 1.0 / kMmPerInch;
}

void write_hpgl_ini(int32_t unit) {
  const PlotImportSettings& s = g_plot_settings;
  select_hpgl_ini();
  ini_write_int("IgnoreNR", s.ignore_nr);
  ini_write_int("KeepWhiteSurface", s.keep_white_surface);
  ini_write_int("PreferSolidFillToPattern", s.prefer_solid_fill);
  ini_write_int("IgnoreRotate", s.ignore_rotate);
  if (unit == 0 || unit == 1) ini_write_string("DisplayUnit", unit == 0 ? "mm" : "inch");
  ini_write_double("ScaleFactor", s.scale_factor);
}

// PROVISIONAL: inquiry/ stand-in: the measurement subsystem replaces it.
// The drawing's measurement settings as the native drawing files keep them,
// held here until the measurement settings are built; the measurement
// attributes are not indexed or linked yet.
#include "database/upcalls.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"

namespace {
struct MeasureSettings {
  int32_t own = 0;  // the drawing has its own settings
  double dimlfac = 1.0;
  double scale = 1.0;
  int32_t use_dimlfac = 0;
  int32_t append_label = 0;
  int32_t system = 0;
  int32_t length_units = 0;
  int32_t area_units = 0;
  int32_t precision = 4;
  int32_t has_measurements = 0;
};
MeasureSettings settings;
}  // namespace

void get_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision) {
  scale = settings.scale;
  use_dimlfac = settings.use_dimlfac;
  append_label = settings.append_label;
  system = settings.system;
  length_units = settings.length_units;
  area_units = settings.area_units;
  precision = settings.precision;
}

void set_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision) {
  settings.scale = scale;
  settings.use_dimlfac = use_dimlfac;
  settings.append_label = append_label;
  settings.system = system;
  settings.length_units = length_units;
  settings.area_units = area_units;
  settings.precision = precision;
  settings.own = 1;
}

int32_t& measure_own_settings() { return settings.own; }
double& measure_dimlfac() { return settings.dimlfac; }
void FLG_HAS_MEAS() { settings.has_measurements = 1; }
void INDEX_MEASURE_NGAS() {}
void UPDATE_MEASURE_LINKS() {}

void reset_measure_header() {
  settings.scale = 1.0;
  settings.dimlfac = 1.0;
}
void clear_measure_settings_flag() { settings.own = 0; }

// Test fakes of the measurement settings the native files keep with a drawing.
#include "files/fakes/files_upcall_fakes.h"
#include "files/upcalls.h"

InquiryFakesForFiles g_inquiry_fakes_for_files;

void get_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision) {
  const InquiryFakesForFiles& f = g_inquiry_fakes_for_files;
  scale = f.scale;
  // The order of the settings array must match set_measure_settings, or a value set as one setting
  // would come back as another.
  use_dimlfac = f.settings[0];
  append_label = f.settings[1];
  system = f.settings[2];
  length_units = f.settings[3];
  area_units = f.settings[4];
  precision = f.settings[5];
}
void set_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision) {
  InquiryFakesForFiles& f = g_inquiry_fakes_for_files;
  f.scale = scale;
  f.settings[0] = use_dimlfac;
  f.settings[1] = append_label;
  f.settings[2] = system;
  f.settings[3] = length_units;
  f.settings[4] = area_units;
  f.settings[5] = precision;
  // Setting the values also marks them as the drawing's own and counts the call, so a test can
  // tell a set of default values from no set at all.
  f.own = 1;
  ++f.set_calls;
}
// Callers may write the flag through the reference; set_calls then stays as it was.
int32_t& measure_own_settings() { return g_inquiry_fakes_for_files.own; }
double& measure_dimlfac() { return g_inquiry_fakes_for_files.dimlfac; }
// This call and the two after it leave no trace for a test to check.
void INDEX_MEASURE_NGAS() {}
void UPDATE_MEASURE_LINKS() {}
void update_measure_links_above(const int32_t*) {}

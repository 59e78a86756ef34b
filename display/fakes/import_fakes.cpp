/*
 * Plays the import side for display tests. State queries answer from fields of the shared display
 * services record, and the other calls leave a trace line, a list entry or a changed record for
 * the test to check.
 */
#include "database/entity_records.h"
#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "graphics/fakes/device_fakes.h"
#include "runtime/trace.h"

int32_t import_state_word() { return fake_display_services().import_state; }
int32_t import_text_style_font() { return fake_display_services().import_style_font; }
int32_t block_build_running() { return fake_display_services().block_build; }
// The flag goes to the device fakes, unlike the other state here.
void SET_NO_DRA_W(int32_t& flag) { fake_device_world().import_running = flag; }
void ZOOM_INITIAL_VIEW() { ctrace_printf("ZOOM_INITIAL_VIEW\n"); }
void attach_symbol_extra_data(int32_t& flags, int32_t& n) {
  ctrace_printf("attach_symbol_extra_data %d %d\n", flags, n);
}

void CIRCLE_EXTENTS(double& x, double& y, double& r) {
  fake_display_services().circle_extents.push_back({x, y, r});
  // A circle at (10, 5) with radius 2 stores 12, 8, 7, 3.
  const double ext[6] = {x + r, x - r, y + r, y - r, 0.0, 0.0};
  for (int32_t i = 0; i < 6; ++i) XJCIRC.rec.set_dbl(circle_word::kExtents + 2 * i, ext[i]);
}

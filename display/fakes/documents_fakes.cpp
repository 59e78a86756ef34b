/*
 * Answers document questions from the settings in the shared fake services, and writes a trace
 * line for page updates, page drawing and the explode dialog so that a test can check their order.
 */
#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

int32_t IS_POINTS_SHAPEFILE() { return fake_display_services().points_shapefile; }
int32_t shapefile_type() { return fake_display_services().shapefile_type; }
void GET_MSPACE_LAYER() {}
void UPDATE_IMG_PAGES(int32_t& pages) { ctrace_printf("UPDATE_IMG_PAGES %d\n", pages); }
int32_t draw_pdf_page(int32_t& page, int32_t& ix, int32_t& iy) {
  ctrace_printf("draw_pdf_page %d %s at %d %d\n", page, get_cstring(1).c_str(), ix, iy);
  return 0;
}
int32_t startup_zoom_import_mode(int32_t mode) {
  const int32_t requested = fake_display_services().startup_zoom_mode;
  // Zero counts as a request: only a negative setting gives the caller's mode back.
  return requested >= 0 ? requested : mode;
}
int32_t explode_blocks_dialog(int32_t& explode_all, int32_t& viewports) {
  const FakeDisplayServices& f = fake_display_services();
  ctrace_printf("explode_blocks_dialog\n");
  // A cancelled dialog leaves both of the caller's choices as they were.
  if (f.explode_dialog_all < 0) return 0;
  explode_all = f.explode_dialog_all;
  viewports = f.explode_dialog_viewports;
  return 1;
}

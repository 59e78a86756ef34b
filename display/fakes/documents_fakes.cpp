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

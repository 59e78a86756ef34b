#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"

int32_t IS_POINTS_SHAPEFILE() { return fake_display_services().points_shapefile; }
int32_t shapefile_type() { return fake_display_services().shapefile_type; }
void GET_MSPACE_LAYER() {}

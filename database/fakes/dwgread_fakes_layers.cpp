#include "database/fakes/layer_services_fakes.h"
#include "geometry/fakes/view_fake_log.h"
#include "database/upcalls.h"

void load_pen_map_markup() { view_fake_log().push_back("load_pen_map_markup"); }

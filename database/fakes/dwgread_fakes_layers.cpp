/*
 * Logs the pen map call in the log shared with the view fakes.
 */
#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

void load_pen_map_markup() { layer_fake_log().push_back("load_pen_map_markup"); }

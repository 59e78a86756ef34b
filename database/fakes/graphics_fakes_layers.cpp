/*
 * Logs the cursor call in order with the other layer service calls.
 */
#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

void hide_cursor() { layer_fake_log().push_back("hide_cursor"); }

/*
 * Gives the scripted render mode whatever n is.
 */
#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

int32_t IMODE_RENDER(int32_t& n) { return layer_services_fake.render_mode; }

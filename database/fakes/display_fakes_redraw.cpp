// Fake of the entity display's redraw, which the views' own branch also fakes
// for the folders below it; when both meet, one goes.
#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

void XJWAL_P(int32_t& mode) { layer_services_fake.log.push_back("XJWAL_P " + std::to_string(mode)); }

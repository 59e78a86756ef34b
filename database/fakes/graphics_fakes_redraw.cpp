// Fake of a device service that the views' own branch also fakes for the
// folders below it; when both meet, one goes.
#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

void flush_drawing() { layer_services_fake.log.push_back("flush_drawing"); }

#include "database/fakes/frame_services_fakes.h"
#include "database/upcalls.h"

int32_t dimension_pen() { return frame_services_fake.dimension_pen; }

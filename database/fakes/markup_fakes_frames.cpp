#include <string>

#include "database/fakes/frame_services_fakes.h"
#include "database/upcalls.h"
#include "geometry/fakes/view_fake_log.h"

int32_t dimension_pen() { return frame_services_fake.dimension_pen; }

void STO_PAGENUM(int32_t& n, int32_t& kind) {
  view_fake_log().push_back("STO_PAGENUM " + std::to_string(n) + " " + std::to_string(kind));
}

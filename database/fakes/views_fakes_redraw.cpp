// Fakes of the view services that the views' own branch also fakes for the
// folders below it; when both meet, one set goes.
#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

void XJSHAD(int32_t& mode, int32_t& status) {
  status = 0;
  layer_services_fake.log.push_back("XJSHAD " + std::to_string(mode));
}

void set_view_changed(int32_t flag) { layer_services_fake.log.push_back("view_changed " + std::to_string(flag)); }

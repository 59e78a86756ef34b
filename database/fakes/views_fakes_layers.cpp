#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

int32_t IMODE_RENDER(int32_t& n) { return layer_services_fake.render_mode; }

void XJSHAD(int32_t& mode, int32_t& status) {
  status = 0;
  layer_services_fake.log.push_back("XJSHAD " + std::to_string(mode));
}

void set_view_changed(int32_t flag) { layer_services_fake.log.push_back("view_changed " + std::to_string(flag)); }

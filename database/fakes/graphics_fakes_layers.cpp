#include "database/fakes/layer_services_fakes.h"
#include "geometry/fakes/view_fake_log.h"
#include "database/upcalls.h"

void hide_cursor() { layer_services_fake.log.push_back("hide_cursor");
  view_fake_log().push_back("hide_cursor"); }

// Test fakes of the start-up's and data files' calls owned by views/: each
// records its call.
#include <string>

#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

void set_zoom_steps(double& zoom, double& pan) {
  startup_hook_call("set_zoom_steps " + std::to_string(zoom) + " " + std::to_string(pan));
}

// Test fakes of the start-up's and data files' calls owned by display/: each
// records its call.
#include <string>

#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

void READ_TTF_MODE() { startup_hook_call("READ_TTF_MODE"); }
void set_display_modes(int32_t& ttf, int32_t& axes, int32_t& tracking, int32_t& thick_lines) {
  startup_hook_call("set_display_modes");
  int32_t v[4] = {ttf, axes, tracking, thick_lines};
  for (int i = 0; i < 4; ++i) startup_hooks_fake.display_modes[i] = v[i];
}

// Test fakes of the clear's hooks owned by app/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

void set_toggle_button_state(int32_t& toggle, int32_t& on) {
  clear_hook_call("set_toggle_button_state " + std::to_string(toggle) + " " + std::to_string(on));
}

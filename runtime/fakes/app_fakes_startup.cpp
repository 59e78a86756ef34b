// Test fakes of the start-up's and data files' calls owned by app/: each
// records its call.
#include <string>

#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

#include "runtime/exit_hook.h"
void exit_program_f() { startup_hook_call("exit_program_f"); }
void read_canvas_colour(int32_t& background, int32_t& foreground) {
  background = startup_hooks_fake.canvas_background;
  foreground = startup_hooks_fake.canvas_foreground;
}

// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
// Least forms of the hooks the engine's database clear and start-up
// call in this subsystem, until the subsystem is built (it replaces this file).
#include "database/upcalls.h"
#include "runtime/upcalls.h"

void set_toggle_button_state(int32_t&, int32_t&) {}
void read_canvas_colour(int32_t& background, int32_t& foreground) {
  background = 0;
  foreground = 16777215;
}

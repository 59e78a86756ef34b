// PROVISIONAL: display/ stand-in: the folder's own routines replace it.
// The display modes' quiet flag, read by the engine's message beep.
//
// Only the quiet flag of the display modes (initially 1, the
// message beep silent) until the entity display and its mode block exist;
// replace it then.
#include "runtime/upcalls.h"

int32_t& engine_quiet_flag() {
  static int32_t quiet = 1;
  return quiet;
}

#include "runtime/fatal_stops.h"

#include "runtime/exit_hook.h"
#include "runtime/trace.h"

// PROVISIONAL: the least XABORT, until the engine's messages and message
// dialog exist: it records the stop in the Windows-layer trace and ends the
// program with exit code 1, without the user's confirmation.
void XABORT(int32_t& code) {
  ctrace_printf("XABORT(%d): Vistrane terminating (code = 1)\n", code);
  program_exit(1);
}

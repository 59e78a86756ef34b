// PROVISIONAL: least implementation of the engine error message with a
// value, until the engine messages are built: a trace line naming the id.
#include "runtime/engine_messages.h"

#include "runtime/trace.h"

void CERRV(int32_t& n, int32_t& i) { ctrace_printf("CERRV: message %d value %d\n", n, i); }

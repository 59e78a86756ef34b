// Lines of the import's debug output written to the engine trace.
#include <string_view>

#include "database/upcalls.h"
#include "runtime/engine_trace.h"

void TRACE_STRING(TextRef text, int32_t& n) { engine_trace_line(text.prefix(n)); }

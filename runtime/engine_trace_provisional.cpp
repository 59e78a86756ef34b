// PROVISIONAL: least implementation of the engine trace writer for the
// database counters, until the engine trace files are built. It writes the
// line in its final layout to the Windows-layer trace.
#include "runtime/engine_trace.h"

#include "runtime/trace.h"

void WRT_SI(TextRef text, int32_t& value) {
  std::string_view t = text.prefix(48);
  ctrace_printf("%.*s %10d\n", static_cast<int>(t.size()), t.data(), value);
}

// PROVISIONAL: documents/ stand-in: the folder's own routines replace it.
// Least document state that the device layer reads, until documents and
// settings are built (they replace this file): the status bar's messages go to
// the trace.
#include <string_view>

#include "graphics/upcalls.h"
#include "runtime/trace.h"

void SBMESSAGE(TextRef text, int32_t& n) {
  const std::string_view line = text.prefix(n);
  ctrace_printf("SBMESSAGE %.*s\n", static_cast<int>(line.size()), line.data());
}

// PROVISIONAL: app/ stand-in: the engine dialog interface and the
// command-line print replace it. The mark that drops the engine's next
// status-line message is only kept, and no print run from the command line
// is ever active.
#include "dwgread/upcalls.h"

namespace {
int32_t suppress_next = 0;
}  // namespace

void suppress_next_status_message() { suppress_next = 1; }
int32_t command_line_print_active() { return 0; }

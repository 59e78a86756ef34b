// PROVISIONAL: app/ stand-in: the frame's status line replaces it.
// The least of the status line that the DWG/DXF reader uses: texts and the
// progress value go to the trace; the progress only when it grew.
#include "dwgread/upcalls.h"
#include "runtime/trace.h"

namespace {
int32_t suppress_next = 0;
int32_t last_percent = -1;
}  // namespace

void show_status_text(const char* text) {
  last_percent = -1;
  ctrace_printf("status: %s\n", text);
}
void suppress_next_status_message() { suppress_next = 1; }
void set_progress(int32_t low, int32_t high, int32_t step, int32_t steps) {
  if (steps <= 0) return;
  const int32_t percent = low + int32_t(int64_t(high - low) * step / steps);
  if (percent <= last_percent) return;
  last_percent = percent;
  ctrace_printf("progress %d%%\n", percent);
}
int32_t command_line_print_active() { return 0; }

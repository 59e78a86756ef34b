// PROVISIONAL: views/ stand-in: the display-scale set-up and the shaded view replace it.
// The drawing's line-type scale is read where it is kept (XJCONT) until the
// line types are rescaled by the views; the shaded view never collects faces,
// so nothing goes to its scratch file.
#include "display/upcalls.h"
#include "runtime/trace.h"

void SET_SCALE_LT() {}
int32_t shade_pass() { return 0; }
void write_shade_scratch_words(const int32_t*, int32_t count) {
  ctrace_printf("write_shade_scratch_words: no shaded view yet (%d words)\n", count);
}
void write_shade_scratch_reals(const double*, int32_t count) {
  ctrace_printf("write_shade_scratch_reals: no shaded view yet (%d reals)\n", count);
}

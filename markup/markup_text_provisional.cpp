// PROVISIONAL: markup/ stand-in: the mark-up text block builder replaces it.
// Until mark-up text blocks are built, the runs are taken and dropped with a
// trace line.
#include "dwgread/multiline_text.h"
#include "dwgread/upcalls.h"
#include "runtime/trace.h"

void INSERT_MARKUP_TEXT(int32_t& markup, int32_t&) {
  int32_t more = 1, reserved = 0, length = 0, keep_font = 0;
  while (more != 0) dxfin_get_mtext_run(more, reserved, length, keep_font);
  ctrace_printf("INSERT_MARKUP_TEXT: no mark-up text block for %d\n", markup);
}

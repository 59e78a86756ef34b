// PROVISIONAL: inquiry/ stand-in: the folder's own routines replace it.
// Least block name of the reference symbol in the symbol buffer,
// until the symbol strings can be read back: no name (blank, length 0).
#include "database/upcalls.h"
#include "runtime/trace.h"

void GET_BLOCK_NAME(TextRef name, int32_t& len) {
  name.fill_blank();
  len = 0;
  ctrace_printf("GET_BLOCK_NAME: not available yet\n");
}

// PROVISIONAL: views/ stand-in: the shaded view replaces it. The shaded view
// takes no planes yet.
#include "files/upcalls.h"
#include "runtime/trace.h"

void INSPLA(int32_t& first, int32_t& ierr) {
  ierr = 1;
  ctrace_printf("INSPLA: no shaded view yet (planes from %d)\n", first);
}
void INSOPL() {}

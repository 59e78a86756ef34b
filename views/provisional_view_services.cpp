// PROVISIONAL: views/ stand-in: the shaded view replaces it. The shaded view is
// not built yet, so it answers as for a drawing without 3-D surfaces (nothing
// to render).
#include "geometry/upcalls.h"
#include "runtime/trace.h"

void XJSHAD(int32_t& mode, int32_t& status) {
  status = -1;
  ctrace_printf("XJSHAD: no shaded view yet (mode %d)\n", mode);
}

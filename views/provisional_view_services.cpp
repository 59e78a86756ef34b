// PROVISIONAL: views/ stand-in: the shaded view and the 3-D views command replace it.
// The shaded view is not built yet, so it answers as for a drawing without
// 3-D surfaces (nothing to render); the 3-D views command does not exist
// yet, so its running flag stays 0.
#include "geometry/upcalls.h"
#include "runtime/trace.h"

void NEWHID() {}

void XJSHAD(int32_t& mode, int32_t& status) {
  status = -1;
  ctrace_printf("XJSHAD: no shaded view yet (mode %d)\n", mode);
}

int32_t views_command_active() { return 0; }

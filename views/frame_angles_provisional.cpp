// PROVISIONAL: views/ stand-in: the folder's own routines replace it.
// Least frame-angle update of the views, until the move/copy
// transform machinery of the views is built: the angles stay as they are
// (the identity transform of a plain copy).
#include "database/upcalls.h"
#include "runtime/trace.h"

void ADJANG(double& /*a1*/, double& /*a2*/, double& /*a3*/, int32_t& /*flag*/) {
  ctrace_printf("ADJANG: frame angles kept (not available yet)\n");
}

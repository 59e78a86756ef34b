// PROVISIONAL: import/ stand-in: the drawing import's own routines replace it.
// The least of what the DWG/DXF reader hands to the import while it reads a
// drawing's header and tables: the values are kept or traced, the angle is
// computed, layers, views and scaled line types are only traced.
#include <cmath>

#include "dwgread/upcalls.h"
#include "import/dxf_state.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

void GET_ANGLE_WITH_X_AXIS(double& dx, double& dy, double& angle) { angle = std::atan2(dy, dx); }
void DXFIN_SET_SCALE(double& scale) {
  if (DXF.merge == 0) DXF.header_ltscale = scale;
}
void ZERO_LAYERS_LIST() {}
void ADD_LAYERS(int32_t& n) { ctrace_printf("ADD_LAYERS %d: layers not handed on yet\n", n); }
void ADD_LAYERS1(int32_t& first, int32_t& count) {
  ctrace_printf("ADD_LAYERS1 %d %d: layers not handed on yet\n", first, count);
}
void STORE_VIEW(double*, int32_t& n) { ctrace_printf("STORE_VIEW %d %s: not kept yet\n", n, get_cstring(1).c_str()); }
void ADD_LTYPE_SCALED(int32_t& ltype, double& scale, int32_t& index) {
  ctrace_printf("ADD_LTYPE_SCALED %d %g: no scaled copy yet\n", ltype, scale);
  index = ltype;
}

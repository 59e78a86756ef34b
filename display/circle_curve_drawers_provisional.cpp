// PROVISIONAL: the least the circle and curve creators need of the entity
// display, until the circle, curve and plane drawers are built (they replace
// this file): drawing is a trace line, the hatch state and the circle
// conversion switch are only kept, and the curve vertex work list is empty.
#include "database/upcalls.h"
#include "runtime/trace.h"

namespace {
int32_t g_circle_conversion = 0;
}  // namespace

void XJWCA(int32_t& n) {
  ctrace_printf("XJWCA: no circle drawer yet (circle %d, conversion %d)\n", n, g_circle_conversion);
}

void XJWC1(int32_t& n, int32_t& mode, int32_t& work) {
  ctrace_printf("XJWC1: no curve drawer yet (curve %d, mode %d)\n", n, mode);
}

void HATRES() {}

void HATSET(int32_t& pattern, double& angle, double& spacing, double& scale) {}

void set_circle_conversion(int32_t on) { g_circle_conversion = on; }

double curve_work_vertex_x(int32_t i) { return -1e19; }

int32_t curve_work_vertex_on(int32_t i) { return 0; }

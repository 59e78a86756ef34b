// PROVISIONAL: display/ stand-in: the folder's own routines replace it.
// The least the circle and curve creators need of the entity
// display besides the drawers, until the circle, curve and plane drawers are
// built (they replace this file): the hatch state is only kept, and the curve
// vertex work list is empty.
#include "database/upcalls.h"

void HATRES() {}

void HATSET(int32_t& pattern, double& angle, double& spacing, double& scale) {}

double curve_work_vertex_x(int32_t i) { return -1e19; }

int32_t curve_work_vertex_on(int32_t i) { return 0; }

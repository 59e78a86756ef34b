// PROVISIONAL: display/ stand-in: the folder's own routines replace it.
// The least the circle creators need of the entity display besides the
// drawers, until the hatching is built (it replaces this file): the hatch
// state is only kept.
#include "database/upcalls.h"

void HATRES() {}

void HATSET(int32_t& pattern, double& angle, double& spacing, double& scale) {}

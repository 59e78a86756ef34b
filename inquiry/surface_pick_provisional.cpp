// PROVISIONAL: inquiry/ stand-in: the surface picker replaces it.
// The least the entity pick and its count need of the surface picker: no
// surface is found in any mode (the count is 0, nothing is offered).
#include "inquiry/entity_pick.h"

void PLASEL(int32_t& plane, double&, double&, double&, int32_t&, int32_t& cancel) {
  plane = 0;
  cancel = 0;
}

// PROVISIONAL: dwgread/ stand-in: the folder's own routines replace it.
// Least forms of the hooks the engine's database clear and start-up
// call in this subsystem, until the subsystem is built (it replaces this file).
#include "database/upcalls.h"
#include "runtime/upcalls.h"

void dxfin_get_attrib_value(char* value, int32_t& len) {
  value[0] = '\0';
  len = 0;
}

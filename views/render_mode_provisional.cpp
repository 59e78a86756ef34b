// PROVISIONAL: views/ stand-in: the folder's own routines replace it.
// The shaded view comes with the views and shading; until then it
// is never on. Replace this file when the shaded view is built.
#include "database/upcalls.h"

int32_t IMODE_RENDER(int32_t& n) { return 0; }

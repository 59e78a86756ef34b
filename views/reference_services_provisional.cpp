// PROVISIONAL: views/ stand-in: the display-scale set-up replaces it.
// The drawing's line-type scale is read where it is kept (XJCONT) until the
// line types are rescaled by the views.
#include "display/upcalls.h"

void SET_SCALE_LT() {}

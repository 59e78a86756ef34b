// PROVISIONAL: print/ stand-in: the printer pen widths replace it.
// Pen widths stay the screen's while a print or image render draws.
#include "display/upcalls.h"

void SET_PRN_LNWIDS() {}

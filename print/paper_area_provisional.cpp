// PROVISIONAL: print/ stand-in: the print window replaces it.
// No paper frame is drawn until the print window is built.
#include "graphics/upcalls.h"

void FAS_PAPER_AREA(double&, double&) {}

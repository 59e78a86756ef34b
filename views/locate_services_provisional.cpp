// PROVISIONAL: views/ stand-in: the view commands replace it.
// The plan rotation in force as the drawing's view rotation, until the view
// commands keep their own.

#include "graphics/kernel.h"
#include "graphics/upcalls.h"

double drawing_view_rotation() { return XJGROT.ROTANG; }

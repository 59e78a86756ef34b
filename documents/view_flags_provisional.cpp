// PROVISIONAL: documents/ stand-in: the layout display replaces it. Until then no
// drawing counts as read on a layout.
#include "views/upcalls.h"

int32_t IS_ACAD_LAYOUT() { return 0; }


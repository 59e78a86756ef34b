// PROVISIONAL: app/ stand-in: no check-mark bitmaps exist until the menu states
// are built (which replace this file).
#include "graphics/upcalls.h"

void free_check_bitmaps() {}

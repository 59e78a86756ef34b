// PROVISIONAL: markup/ stand-in: the mark-up settings (wipe-out frames) replace it.
// Least markup state that the device layer reads, until
// the markup settings are built (they replace this file): markups are not
// being drawn and wipe-out frames are hidden.
#include "graphics/upcalls.h"

int32_t INQ_DRAWING_MARKUPS() { return 0; }
int32_t wipeout_frames_shown() { return 0; }

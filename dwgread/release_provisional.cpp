// PROVISIONAL: dwgread/ stand-in: the folder's own routines replace it.
// The reader's resources released when the graphics
// device closes; the reader keeps none yet (its own code replaces this file).
#include "graphics/upcalls.h"

void free_mtext_font_lists() {}
void free_mtext_buffers() {}

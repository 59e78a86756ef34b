// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The redraw and its interrupt poll are not built yet (they
// replace this file); the words are kept so that the engine can reset them.
#include "database/upcalls.h"

namespace {
int32_t redraw_interrupt = 0;  // set when the user interrupts a redraw
}

void clear_redraw_interrupt() { redraw_interrupt = 0; }

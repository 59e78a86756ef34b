#pragma once
// The import's own state that the device layer meets: the no-draw switch
// around a file read.
#include <cstdint>

#include "display/upcalls.h"

struct ImportDisplayState {
  int32_t no_draw = 0;  // drawing is switched off while a file is read
};
extern ImportDisplayState import_display_state;

// The importers' switch around a file read, SET_NO_DRA_W (display/upcalls.h):
// keeps the flag, passes it to the device layer, and with 0 also ends the
// reading-DXF state.
// After an import: the true colours the read added to the palette become
// pens 301 onwards (colour table, display, and the sub-drawings written).
void UPDATE_RGB_PENS();

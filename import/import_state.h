#pragma once
// The import's own state that the device layer meets: the no-draw switch
// around a file read and the RGB colours a read added to the pens.
#include <cstdint>
#include <vector>

#include "display/upcalls.h"

struct ImportDisplayState {
  int32_t no_draw = 0;            // drawing is switched off while a file is read
  std::vector<int32_t> rgb_pens;  // packed colours of the added pens, from colour number 301
};
extern ImportDisplayState import_display_state;

// The importers' switch around a file read, SET_NO_DRA_W (display/upcalls.h):
// keeps the flag, passes it to the device layer, and with 0 also ends the
// reading-DXF state.
// After an import: keeps the RGB colours the read added to the pens.
void UPDATE_RGB_PENS();

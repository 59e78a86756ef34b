#pragma once
// Rubber boxes drawn on the view while a box is dragged.
#include <cstdint>

// Ends the rubber box: mode 0 restores the view from the background bitmap,
// 1 leaves the view as it is.
void WIPE_BOX(int32_t& mode);

#pragma once
// The highlight mode of the drawing of picked and found entities (the mode
// word is read back through IQ_COLOUR, declared with the drawers).
#include <cstdint>

// -2 switches the highlight mode on, any other value switches it off; either
// way lines are drawn in the normal raster mode afterwards.
void COLOUR(int32_t& icol);

#pragma once
// The display commands of the menus and the command line.
#include <cstdint>

// Full regeneration and redraw of the view (Redraw).
void XJ12X();
// Raster display mode: 1 fast draw toggle, 3 smooth light, 4 smooth normal,
// 5 smooth dark, 7 invert.
void set_image_display_mode(int32_t& mode);
// TrueType text drawing over, on or off, and a redraw.
void TTF_TOGGLE();
void TTF_ON();
void TTF_OFF();

#pragma once
// Services of the graphics kernel's view window, cursors and display helpers
// that the device layer calls: the cross-hair, the resize count-down, the
// one-message pump, the repaint redraw and the display colours.
#include <cstdint>

// Erases (erase 1) or draws (0) the XOR cross-hair elements.
void draw_crosshair(int32_t erase);
// 1 while the cross-hair is meant to be shown.
int32_t crosshair_visible();
// Loads the window cursors (when the device opens).
void load_cursors();
// 1 while the resize count-down of the view window runs.
int32_t resize_countdown_running();
// Pumps one window message; waits for one when wait is 1.
void pump_one_message(int32_t wait);
// Redraw after a repaint request.
void POPPED(int32_t& refit);
// The contrast and background colours (packed RGB integers).
void DISPOPT(int32_t& contrast, int32_t& background);
// Colour ramp of one shading band over colour numbers first..last.
void SETTAB(int32_t& first, int32_t& last, int32_t& band);
// Sets the flag that a DXF or DWG drawing is being read.
void FLAG_READING_DXF(int32_t& flag);

#pragma once
// The view's background ("canvas"): white or black, remembered as "canvas" of
// section "system colours" of the user ini.
#include <cstdint>

// Switches the canvas to the other colour; the mode goes on to the
// background setter (1 redraws); with no_write set the ini is left alone.
void toggle_canvas_colour(int32_t mode, int32_t no_write);
// 1 when the canvas is black, 0 when white.
int32_t inq_canvas_black();

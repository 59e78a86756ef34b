#pragma once
// The display toggles that an entry of the session list keeps in its flags
// word, as the swap writes and replays them.
#include <cstdint>

// Restores the display toggles from an entry's flags word.
void UPDATE_TOGGLE_SETTINGS(int32_t& flags);
// 1 while the drawing's points are shown.
int32_t points_shown();
// Draws the drawing's points when they are shown.
void DRAW_POINTS_SOLID();
// Turns the shaded view off before a new document is read.
void SET_RENDER_MODE_OFF();

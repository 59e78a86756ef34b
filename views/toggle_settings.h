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

// Points without users deleted after a read: every such point, or (the
// second form, run when the drawing has hyperlinks) only those that carry no
// attributes.
void XJDPT_WO_NGAS();
void XJDPT_WO_NGAS0();
// has 1 when point p carries attributes.
void POINT_HAS_NGAS(int32_t& p, int32_t& has);

// The preference switches: the axes mode (mode 1 sets it to value, any other
// mode returns it in value), the coordinate tracking mode, and the flag that
// silences the engine's error messages and popups (runs without a user,
// such as command-line conversions).
void IGSET_MODAXE(int32_t& mode, int32_t& value);
void SET_MODE_TRACKING(int32_t& value);
void SET_NO_ERROR_MSGS(int32_t& flag);
// The raster document's height / width, as SET_BM_ASPECT_RATIO stored it,
// for the rubber boxes that keep the image's aspect.
double bitmap_aspect_ratio();

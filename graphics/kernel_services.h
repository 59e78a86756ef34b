#pragma once
// Services of the graphics kernel's view window, cursors and display helpers
// that the device layer and the Windows layer call: the cross-hair, the resize
// count-down, the one-message pump, the repaint redraw, the view geometry, the
// display colours and the pens in use.
#include <cstdint>

// Erases (erase 1) or draws (0) the XOR cross-hair elements.
void draw_crosshair(int32_t erase);
// 1 while the cross-hair is meant to be shown.
int32_t crosshair_visible();
// Loads the window cursors (when the device opens).
void load_cursors();
// 1 while the resize count-down of the view window runs.
int32_t resize_countdown_running();
// Pumps one window message (waiting for one when wait is 1), then runs the
// recorded window work (timer ticks, view requests) unless the view draws
// into another context: that work waits until the drawing is back on screen.
void pump_one_message(int32_t wait);
// Redraw after a repaint request.
void POPPED(int32_t& refit);
// The contrast and background colours (packed RGB integers).
void DISPOPT(int32_t& contrast, int32_t& background);
// Colour ramp of one shading band over colour numbers first..last.
void SETTAB(int32_t& first, int32_t& last, int32_t& band);
// Sets the flag that a DXF or DWG drawing is being read.
void FLAG_READING_DXF(int32_t& flag);
// 1 while a full redraw runs.
int32_t INQ_IN_REDRAW();
// 1 when the view shows the whole drawing.
int32_t IS_ZOOMED_ALL();
// Fits the engine's pixel geometry to the view size (at least 4 x 4).
void ADJBOR();
// The components of a pen's colour (pen 0..3999).
void GET_PEN_RGB(int32_t& pen, int32_t& red, int32_t& green, int32_t& blue);
// Appends the pens the active entities use, in increasing order, to the list
// after its first count entries (the list holds up to 4000 more).
void GET_PENS_IN_USE(int32_t& count, int32_t* list);

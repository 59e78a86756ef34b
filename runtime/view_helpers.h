#pragma once
// Two small helpers of the drawing view: a pen's colour and resetting the cursor.
#include <cstdint>

// Writes blue, green and red of the pen's colour: pen -1 gives the view's
// background; pens 1 .. the usable count (the smaller colour-table size
// minus 4) their palette entry; any other pen the colour of pen 1.
void get_pen_rgb(int32_t pen, uint8_t colour[3]);
// Hides and shows the arrow cursor again and flushes buffered drawing.
void reset_cursor();
// Engine-callable reset_cursor, after long operations.
void reset_cursor_f();

#pragma once
// The view's window cursors and the cross-hair: rubber lines to a fixed point
// and to an anchor, a rubber box, and the oblique cursor whose arms follow the
// projected axes of the 3-D view, all drawn with the XOR pen so that drawing
// an element twice takes it off again.
#include <cstdint>

enum class ViewCursor { Arrow, Blank, Pen, Match, Hand, Drag };

// The cursor the view shows when the busy cursor is off.
ViewCursor current_cursor();

struct CrosshairState {
  int32_t visible = 0;
  int32_t kind = 0;   // 1 line to the fixed point, 2 box, 4 line to the anchor
  int32_t shape = 0;  // 2: the oblique cursor
  int32_t fixed_x = 0, fixed_y = 0;    // target pixels (y up)
  int32_t anchor_x = 0, anchor_y = 0;  // device pixels
  int32_t drawn_x = 0, drawn_y = 0;    // device pixels of the drawn elements
  int32_t drawn = 0;  // 4 line to the fixed point, 8 box, 16 oblique cursor, 32 line to the anchor
};
extern CrosshairState crosshair_state;

struct ObliqueCursor {
  int32_t style = 3;  // 1 x axis, 2 y axis, 4 z axis
  double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // [row][column]
};
extern ObliqueCursor oblique_cursor;

// ---- Engine entries (arguments by reference; target pixels, y up) -----------------

void set_cursor_kind(int32_t& kind);
void set_cursor_shape(int32_t& shape);
void set_crosshair_pos(int32_t& x, int32_t& y);
void move_pointer(int32_t& x, int32_t& y);
void set_rubber_anchor(int32_t& x, int32_t& y);
void set_pen_cursor(int32_t& flag);
void set_match_cursor(int32_t& flag);
void set_pan_cursor();
void clear_pan_cursor();

// ---- Windows-layer functions ---------------------------------------------------------

void set_hand_cursor(int32_t flag);
void set_drag_cursor(int32_t flag);
void set_pen_cursor_c(int32_t flag);
// The busy cursor ends the pen cursor (the view shows the arrow afterwards).
void clear_pen_cursor_flag();
void erase_crosshair();
void hide_crosshair_keep();
void reset_cursor_on_key();
void redraw_crosshair();
void set_crosshair_kind_c(int32_t kind);
void set_cursor_shape_c(int32_t shape);
// The drawn-element bits (0 when nothing of the cross-hair is on screen).
int32_t crosshair_drawn_bits();
// Selects the XOR pen of the width on the window context (R2_NOT on a white
// background, R2_XORPEN on a black one, end pixel off); returns the previous
// end-pixel-off flag for restore_end_pixel.
int32_t select_xor_pen(int32_t width);
void restore_end_pixel(int32_t saved);
// The oblique cursor's segments at (x, y) with half sizes w and h: up to 3
// segments as x1, y1, x2, y2 in target pixels.
void cursor_shape_segments(int32_t x, int32_t y, int32_t w, int32_t h, int32_t segments[3][4], int32_t& count);

#pragma once
// The device layer's entries that the engine calls (arguments by reference;
// pixels of the current output target, y growing upwards). Qt-free, so that
// the engine's kernel includes them without the device's own types; the
// other entries are in the lower upcall headers.
#include <cstdint>

void draw_line(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
void draw_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
void draw_pixel(int32_t& x, int32_t& y);
void draw_ellipse(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
void polyline_move(int32_t& x, int32_t& y);
void polyline_draw(int32_t& x, int32_t& y);
// Draws the buffered polyline with one call and empties the buffer.
void flush_polyline();
// 1 while drawing goes to an image file or a copy target.
int32_t is_image_output();
// Empties the polyline buffer without drawing.
void discard_polyline();
void fill_polygon(int32_t& n, int32_t* x, int32_t* y, int32_t& fill_code, int32_t& outline);
// Writes the text of string slot 6 cut to length characters.
void text_out(int32_t& x, int32_t& y, int32_t& length);
void blit_viewport(int32_t& op, int32_t& w, int32_t& h, int32_t& source, int32_t& sx, int32_t& sy,
                   int32_t& dest, int32_t& dx, int32_t& dy);
void set_clip_region(int32_t& polygons, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
void clear_clip_region();
void clip_rect_to_vport(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& outside);
void select_target(int32_t& code);
void set_pen_mode(int32_t& mode);
void set_line_style(int32_t& style);
void set_line_width(int32_t& width);
// LINSTY(style), GLINWD(width) and STLNCL(colour) in one step on the plain view; false (nothing done) elsewhere.
bool set_view_pen(int32_t style, int32_t width, int32_t colour);
void set_no_draw(int32_t& flag);
void toggle_colour_mode(int32_t& flag);
// 1 while the view is drawn on a white background.
int32_t white_background_on();
void get_viewport_rect(int32_t& target, int32_t& x, int32_t& y, int32_t& w, int32_t& h);
void set_text_pass_flag(int32_t& flag);
// Sets the drawing colour by colour number (0 contrast, -2 highlight, -999 reset).
void set_colour(int32_t& c);
// The client size of the view window and the character size of the device font.
void get_view_size(int32_t& width, int32_t& height, int32_t& char_width, int32_t& char_height);
// Sets colour number c to the RGB colour (0..255 each).
void set_pen_rgb(int32_t& c, int32_t& r, int32_t& g, int32_t& b);
// Copies the view window into the background bitmap; exists = 1 when one exists.
void save_background(int32_t& flags, int32_t& exists);
// Shows the background bitmap shifted by (x, y) pixels, repainting what the
// shift by (old_x, old_y) uncovered.
void restore_background_at(int32_t& x, int32_t& y, int32_t& old_x, int32_t& old_y);
// Copies the coordinate readout's area back from the background bitmap.
void restore_readout_area();
// The palette's contrast colours (highlight and grey entries) for a light
// background.
void set_light_bg_palette();

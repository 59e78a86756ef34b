#pragma once
// The graphics device's life at start-up and exit, as the frame drives it.
#include <cstdint>

class QWidget;

// Starts the Windows-layer trace file (flag 0 at start-up).
void start_ctrace(int32_t flag);
// Gives the device layer the drawing view window.
void attach_view_window(QWidget* view);
// Allows the view window to paint (after the engine has started).
void enable_view_paint();
// A run that shows no view (a hidden run: its image saves and prints draw
// pictures of their own) keeps the view's three bitmaps at one pixel, set
// before the device opens: what it draws to the view is never seen, and
// bitmaps of the desktop's size were cleared and touched for nothing. They
// get their size when the view is first shown (view_shown).
void keep_view_bitmaps_small(int32_t on);
// 1 while the view's bitmaps are kept at one pixel.
int32_t view_bitmaps_kept_small();
// The view window is being shown: bitmaps kept small get their size, and the
// view is redrawn into them once it is laid out.
void view_shown();
// Closes the graphics device at exit.
void closeg();
// Drops pointer button events that piled up meanwhile.
void flush_buttons();

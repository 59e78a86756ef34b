#pragma once
// The drawing view window as the device layer knows it: the frame creates it
// (class "vwwindow") and hands it over; null before it exists and after it is
// destroyed. Its widget hands every input event to the functions below, which
// only record it.
#include <cstdint>

class QWidget;

void set_view_window(QWidget* view);
QWidget* view_window();
// A new view widget: it shows the device layer's view picture.
QWidget* create_view_widget(QWidget* parent);
// A tick of one of the view window's timers (window-table index, timer id):
// 1778 the resize settle, 3337 the image redraw after a wheel zoom, 3340 the
// markup import; the others go to the start-up handler.
void view_timer_tick(int32_t index, int32_t id);

// Pointer moves, enters (1) and leaves (0), and buttons (1 left, 2 middle,
// 3 right; down 1 for a press), at client pixels (y down).
void view_mouse_move(int32_t x, int32_t y);
void view_pointer_inside(int32_t inside);
void view_mouse_button(int32_t button, int32_t down, int32_t x, int32_t y, int32_t shift_held);
// The view's client size changed: the resize count-down restarts.
void view_resized(int32_t width, int32_t height);
// A part of the view (client pixels, right and bottom exclusive) must be
// shown again; a full repaint is requested when the saved picture cannot
// give it.
void view_exposed(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Runs the zooms, pans and repaints that the handlers requested; how many ran.
int32_t serve_view_requests();
// 1 when a repaint that fell due while a walk drew waits to be done (the walk
// has ended): a wait for input serves it before it sleeps.
int32_t view_repaint_after_walk_due();

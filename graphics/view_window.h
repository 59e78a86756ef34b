#pragma once
// The drawing view window as the device layer knows it: the frame creates it
// (class "vwwindow") and hands it over; null before it exists and after it is
// destroyed.
#include <cstdint>

class QWidget;

void set_view_window(QWidget* view);
QWidget* view_window();
// A new view widget: it shows the device layer's view picture.
QWidget* create_view_widget(QWidget* parent);
// A tick of one of the view window's timers (window-table index, timer id).
void view_timer_tick(int32_t index, int32_t id);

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
// Closes the graphics device at exit.
void closeg();
// Drops pointer button events that piled up meanwhile.
void flush_buttons();

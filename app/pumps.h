#pragma once
// The frame's message pumps: one step of Qt's event loop (waiting for an
// event when nothing is recorded), then the work that the handlers only
// recorded (hand-overs, timer ticks) runs, and the next recorded frame event
// is reported.
#include <cstdint>

class QWidget;

// The main pump; kind -13 when nothing was recorded.
void pump_main_message(QWidget*& window, int32_t& kind, int32_t& x, int32_t& y);
// The same for the run-time dialogs' modal wait (no frame shortcuts); a
// frame close requested meanwhile stays queued for the main pump.
void pump_main_message_plain(QWidget*& window, int32_t& kind, int32_t& x, int32_t& y);
// One pump, then the window-table index of the window (-12, and kind -12,
// when it is not in the table); a toolkit click (-10) runs the entry's
// callback first.
void wait_input_event(int32_t& index, int32_t& kind, int32_t& x, int32_t& y);
// Runs recorded hand-overs and timer ticks (for the other pumps of the
// program); returns how many ran.
int32_t run_recorded_work();

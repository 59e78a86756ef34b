#pragma once
// Window timers keyed by window-table index and timer id, as SetTimer and
// KillTimer give them: setting a running id restarts it with the new period.
// A tick is only recorded when the timer fires; the pumps hand recorded ticks
// to the window's timer procedure, one per timer however many periods passed.
#include <cstdint>

using TimerProc = void (*)(int32_t index, int32_t id);

// Starts (or restarts) timer id of the window; 1 when started, 0 for a window
// that is not in the table.
int32_t set_window_timer(int32_t index, int32_t id, int32_t milliseconds);
// Stops it; 1 when it was running.
int32_t kill_window_timer(int32_t index, int32_t id);
// The period of a running timer, 0 when it is not running.
int32_t window_timer_period(int32_t index, int32_t id);
// Stops every timer of the window (when it is destroyed) or of all windows.
void kill_window_timers(int32_t index);
void kill_all_window_timers();

// The procedure that receives the ticks of a window's timers.
void set_window_timer_proc(int32_t index, TimerProc proc);

// Runs the recorded ticks; returns how many ran.
int32_t dispatch_timer_ticks();
bool timer_tick_pending();

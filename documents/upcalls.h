#pragma once
// Routines that the documents folder calls in folders above it, defined by
// their owners (which include this header, so the signatures stay one).
#include <cstdint>

// ---- application frame (app/) ----
// Stops timer id of window-table entry index; 1 when it was running.
int32_t kill_window_timer(int32_t index, int32_t id);
// 1 once the engine has been started (J6INIT ran).
int32_t engine_started();
// The batch flag of the command line (files go to the batch list).
int32_t batch_flag();
// Opens the next file of the open queue; runs the next file of the batch list.
int32_t open_next_queued_file();
int32_t run_next_batch_file();

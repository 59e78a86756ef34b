#pragma once
// Routines that the runtime folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from runtime/fakes/.
#include <cstdint>

#include "runtime/fixed_text.h"

// Application frame (app/): its state and boxes.
// 1 when the frame was started with the quit-on-error switch "/qe".
int32_t frame_quit_on_error();
// 1 when the frame was started with the no-error-boxes switch "/ne".
int32_t frame_no_error_boxes();
// A task-modal OK/Cancel box owned by the frame window (through msg_box); 1
// when OK was pressed, else 0 (also when boxes are silenced).
int32_t ask_ok_cancel(const char* text, const char* caption);

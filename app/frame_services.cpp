// The frame's silence switches "/qe" and "/ne".
#include "app/frame_services.h"

#include "runtime/message_box.h"
#include "runtime/upcalls.h"

FrameState frame_state;

int32_t frame_quit_on_error() { return frame_state.quit_on_error; }
int32_t frame_no_error_boxes() { return frame_state.no_error_boxes; }

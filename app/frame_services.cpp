// PROVISIONAL: app/ ask_ok_cancel: a box without an owner until the frame window exists.
#include "app/frame_services.h"

#include "runtime/message_box.h"
#include "runtime/upcalls.h"

FrameState frame_state;

int32_t frame_quit_on_error() { return frame_state.quit_on_error; }
int32_t frame_no_error_boxes() { return frame_state.no_error_boxes; }

// Until the frame window exists the box has no owner.
int32_t ask_ok_cancel(const char* text, const char* caption) {
  return msg_box(nullptr, text, caption, kMbOkCancel | kMbTaskModal) == kIdOk ? 1 : 0;
}

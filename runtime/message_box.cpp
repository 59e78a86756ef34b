#include "runtime/message_box.h"

#include "runtime/trace.h"
#include "runtime/upcalls.h"

// PROVISIONAL: the least msg_box that the checked allocator needs, until the
// message boxes are built. Silenced boxes behave as they will; an unsilenced
// box is not shown yet (there is no frame window): it is traced and answered
// with 0, which every caller takes as "no button".
int32_t msg_box(void* owner, const char* text, const char* caption, uint32_t style) {
  if (frame_quit_on_error() || frame_no_error_boxes()) {
    ctrace_printf("%s,%s\n", text, caption);
    return 0;
  }
  ctrace_printf("msg_box (not shown yet):%s,%s\n", text, caption);
  return 0;
}

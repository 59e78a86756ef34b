// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The message-line printer and the device services that the engine's messages
// use.
//
// Until the status bar and the kernel's
// output targets exist, the status-bar line goes to the Windows-layer trace
// and the output target is only remembered. The popup collection and the
// message dialog are complete. Replace this file when the kernel is built.
#include "graphics/message_line.h"

#include "geometry/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/text_length.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"


void CPRINT256(TextRef text) {
  int32_t l = strip_length(text, text.size());
  if (XJMENU.popup_state == 0) {
    std::string_view line = text.trimmed();
    ctrace_printf("SBMESSAGE %.*s\n", static_cast<int>(line.size()), line.data());
    return;
  }
  if (l > 255) l = 255;
  if (l < text.size()) text.at(l + 1) = '\0';
  popup_collect_line(text);
}



void INTRF0(int32_t& mode) { DB_INTRF0(mode); }

void DISPLAY_INFO(int32_t& mode) {
  if (no_error_msgs_flag() != 1) {
    DPOPTX();
    INTRF0(mode);
  }
  RPOPTX();
}



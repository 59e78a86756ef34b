// The engine's message line: every engine text message ends here, on the
// status bar or, while the popup text window collects, as one of its lines.
#include "graphics/message_line.h"

#include <algorithm>

#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/text_length.h"
#include "runtime/upcalls.h"

namespace {

// Length without trailing blanks; 0 for an all-blank text (or one that a NUL
// ends at once).
int32_t text_length(TextRef text) {
  const int32_t n = strip_length(text, text.size());
  if (n == 1 && (text.at(1) == ' ' || text.at(1) == '\0')) return 0;
  return n;
}

// Collects the line, ended by a NUL after n characters and `blanks` blanks.
void collect(TextRef text, int32_t blanks) {
  const int32_t n = std::min(text_length(text), kMessageLine - 1);
  const int32_t m = std::clamp(blanks, 0, kMessageLine - 1 - n);
  for (int32_t i = n + 1; i <= n + m && i <= text.size(); ++i) text.at(i) = ' ';
  if (n + m + 1 <= text.size()) text.at(n + m + 1) = '\0';
  popup_collect_line(text);
}

}  // namespace

void CPRINT256(TextRef text) {
  if (XJMENU.popup_state == 0) {
    int32_t n = text_length(text);
    SBMESSAGE(text, n);
    return;
  }
  collect(text, 0);
}

void CPRINT_NS(TextRef text, int32_t& blanks) {
  if (XJMENU.popup_state == 0) {
    CPRINT256(text);
    return;
  }
  collect(text, blanks);
}

// The buttons are released and dropped before the dialog takes the input.
void INTRF0(int32_t& mode) {
  PUCK0();
  DB_INTRF0(mode);
}

void DISPLAY_INFO(int32_t& mode) {
  if (no_error_msgs_flag() != 1) {
    DPOPTX();
    INTRF0(mode);
  }
  RPOPTX();
}

/*
 * Sends texts to the status line, message boxes and the engine's message window. The id variants
 * look their string up first, and the status helpers that show a text all end in status_show. A
 * separate formatter builds strings of any length.
 */
#include "dwgread/reader_messages.h"

#include <cstdarg>
#include <cstdio>

#include "dwgread/upcalls.h"
#include "graphics/device.h"
#include "runtime/engine_messages.h"
#include "runtime/message_box.h"
#include "runtime/res_strings.h"
#include "runtime/upcalls.h"

void bell_status_text_id(int32_t id) { bell_status_text(get_res_string(id)); }

void bell_status_text(const std::string& text) {
  status_prepare_bell();
  status_show(text);
}

void status_text_id(int32_t id) { status_show(get_res_string(id)); }

void status_text_id_hold(int32_t id) {
  suppress_next_status_message();
  status_text_id(id);
}

void status_prepare_bell() {
  suppress_next_status_message();
  beep_default();
}

void status_show(const std::string& text) { show_status_text(text.c_str()); }

int32_t message_box_text_id(int32_t caption_id, const std::string& text) {
  const std::string caption = get_res_string2(caption_id);
  return msg_box(frame_window(), text, caption, kMbOk | kMbIconExclamation);
}

void import_message_id(int32_t id, int32_t bell) {
  if (bell != 0)
    CBELLZ_DXF(id);
  else
    C_PRNTZ(id);
}

void c_msg_wrap(int32_t count, int32_t first, int32_t bell) { C_MSG(count, first, bell); }

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the writing
  // pass.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A format error (negative n) gives an empty string, as does an empty result.
  std::string out(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), size_t(n) + 1, format, args);
  va_end(args);
  return out;
}

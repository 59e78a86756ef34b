// Fakes of the message-line printer and the device services the messages use.
// The printer and DISPLAY_INFO do what the kernel does with the popup
// collection, so that message runs can be followed to the dialog.
#include "runtime/fakes/graphics_fakes_messages.h"

#include "runtime/engine_messages.h"
#include "runtime/text_length.h"
#include "runtime/upcalls.h"

FakeGraphicsMessages g_fake_graphics_messages;

void reset_fake_graphics_messages() { g_fake_graphics_messages = FakeGraphicsMessages{}; }

void CPRINT256(TextRef text) {
  if (XJMENU.popup_state == 0) {
    g_fake_graphics_messages.status_lines.push_back(text.str());
    return;
  }
  int32_t n = text.size(), l = 0;
  STRIP(text, n, l);
  if (l > 255) l = 255;
  if (l < text.size()) text.at(l + 1) = '\0';
  popup_collect_line(text);
}

void beep(int32_t& type) { g_fake_graphics_messages.beeps.push_back(type); }

void SELVP(int32_t& target) { g_fake_graphics_messages.selected_targets.push_back(target); }

void DISPLAY_INFO(int32_t& mode) {
  g_fake_graphics_messages.display_info_modes.push_back(mode);
  if (no_error_msgs_flag() != 1) {
    DPOPTX();
    g_fake_graphics_messages.dialog_results.push_back(DB_INTRF0(mode));
  }
  RPOPTX();
}

void set_bg_repaint(int32_t& flag) { g_fake_graphics_messages.bg_repaint.push_back(flag); }

void restore_background(int32_t& shown) {
  ++g_fake_graphics_messages.restore_background_calls;
  shown = 0;
}

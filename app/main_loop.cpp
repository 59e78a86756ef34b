#include "app/main_loop.h"

#include "app/app_start.h"
#include "app/command_path.h"
#include "app/command_state.h"
#include "app/frame_bars.h"
#include "app/frame_windows.h"
#include "app/menu_dispatch.h"
#include "app/pumps.h"
#include "database/upcalls.h"
#include "documents/frame_services.h"
#include "documents/menu_commands.h"
#include "documents/upcalls.h"
#include "graphics/cursors.h"
#include "graphics/device.h"
#include "graphics/frame_input.h"
#include "graphics/input_events.h"
#include "platform/message_box.h"
#include "resources/string_table.h"
#include "runtime/message_box.h"
#include "runtime/upcalls.h"

namespace {
uint8_t g_quit = 0;
int32_t g_last_code = 0;

constexpr int32_t kEnterCommand = 272;
constexpr int32_t kAboutToQuit = 2617;
}  // namespace

int32_t last_command_code() { return g_last_code; }

int32_t main_loop() {
  focus_window_entry(1);
  while (!g_quit) {
    restore_arrow_cursor();
    const int32_t code = next_command();
    if (code == -7 && shutdown() != 2) break;
    clear_key_modifier();
    if (code >= 0) {
      run_command(code);
    } else if (code == -5) {
      while (command_path.position <= 6) next_menu_path_code();
    }
  }
  return g_quit;
}

void run_command(int32_t code) {
  set_command_running(1);
  command_loop_hook();
  next_menu_path_code();  // the menu id
  const bool menu = code >= 100 && code <= 999, toolbar = code >= 4000 && code <= 4999;
  if (menu || toolbar) {
    // Choosing a command ends the freehand pen of Markup > Sketch, as its
    // right click does: the command's clicks are its own, not strokes.
    if (current_cursor() == ViewCursor::Pen) set_pen_cursor_c(0);
    // The clicks queued so far were made before the command was chosen (at
    // rest, or the strokes of a freehand sketch): the command's first point
    // is the first click made for it.
    drop_pointer_events();
  }
  // A stop that ended the last command's drawing (its right click, or this
  // command chosen while it ran) is not this command's: latched, it would
  // leave the references this command draws (arrows, labels, symbols)
  // undrawn until the next redraw.
  clear_redraw_interrupt();
  if (menu) {
    dispatch_menu_command(next_menu_path_code);
  } else if (toolbar) {
    dispatch_toolbar_command(next_menu_path_code());
  }
  set_command_running(0);
  if (get_command_interrupt()) repost_interrupting_command();
}

int32_t next_command() {
  int32_t code = 0;
  for (;;) {
    int32_t index = 0, kind = 0, x = 0, y = 0;
    wait_input_event(index, kind, x, y);
    if (kind == -6) {
      code = -1;
    } else if (kind == -17 && x == kEnterCommand) {
      // Enter repeats the last menu command.
      flush_input_events();
      rewind_menu_path();
      code = next_menu_path_code();
      rewind_menu_path();
    } else if (kind == -17) {
      // Any other character goes to the keyboard-command handler and makes
      // no command.
      pause_for_key();
      continue;
    } else {
      code = kind;
    }
    if (code != -13) {
      if (code != g_last_code) clear_bumped_flags_c();
      g_last_code = code;
    }
    if (kind == -16) return -7;
    if (kind == -15 && index == 1) return request_quit(0);
    if (code >= 0 || code == -5 || code == -4) return code;
  }
}

int32_t request_quit(int32_t no_ask) {
  if (frame_placement.noquit) return 0;
  if (confirm_quit_pref() && !no_ask) {
    set_bg_repaint_c(1);
    const char* text = find_res_string(kAboutToQuit);
    const int32_t answer =
        msg_box(frame_window(), text ? text : "", "Vistrane", kMbOkCancel | kMbIconInformation);
    set_bg_repaint_c(0);
    if (answer != kIdOk) return 0;
  }
  shutdown();
  return 0;
}

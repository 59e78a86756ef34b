// PROVISIONAL: app/ stand-in: the least main loop: no commands yet; it waits for input
// and ends through the quit request when the frame is closed. Replaced when
// the main loop and the command dispatch are built.
#include "app/app_start.h"
#include "app/frame_windows.h"
#include "app/main_loop.h"
#include "app/pumps.h"
#include "documents/frame_services.h"
#include "platform/message_box.h"
#include "runtime/message_box.h"
#include "runtime/upcalls.h"

namespace {
int32_t g_quit = 0;
}

int32_t main_loop() {
  focus_window_entry(1);
  while (!g_quit) {
    int32_t index = 0, kind = 0, x = 0, y = 0;
    wait_input_event(index, kind, x, y);
    if (kind == -16 && shutdown() != 2) break;
    if (kind == -15 && index == 1) request_quit(0);
  }
  return g_quit;
}

int32_t request_quit(int32_t no_ask) {
  if (frame_placement.noquit) return 0;
  if (confirm_quit_pref() && !no_ask) {
    if (msg_box(frame_window(), "About to quit the Vistrane", "Vistrane", kMbOkCancel | kMbIconInformation) !=
        kIdOk)
      return 0;
  }
  shutdown();
  return 0;
}

// PROVISIONAL: documents/ stand-in: the start-up timers and the system menu's Minimize of the documents layer replace it.
// What the frame's start-up and hand-over use: the system menu's Minimize as
// a trace line; the start-up timers as they will work.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "display/imaging_settings.h"
#include "documents/frame_services.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/folders.h"
#include "runtime/file_tests.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

namespace {
int32_t g_startup_done = 0;
}  // namespace

void on_startup_timer(int32_t view, int32_t id, int32_t) {
  if (id == 3336) {
    if (!engine_started()) return;
    kill_window_timer(view, 3336);
    g_startup_done = 1;
    return;
  }
  if (id == 3335 && g_startup_done) {
    if (batch_flag()) run_next_batch_file();
    else open_next_queued_file();
  }
}
int32_t startup_done() { return g_startup_done; }
void reset_startup_done() { g_startup_done = 0; }

void remove_minimize_item() { ctrace_printf("remove_minimize_item\n"); }

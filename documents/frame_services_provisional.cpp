// PROVISIONAL: documents/ stand-in: the least of the documents layer that the frame's
// start-up, hand-over and shut-down use: preferences with "ConfirmQuit", the
// image display settings and the load rotations only, no print run; the
// start-up timers as they will work. Replaced when the documents layer is built.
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
int32_t g_confirm_quit = 1;
int32_t g_startup_done = 0;
std::map<std::string, int32_t> g_rotations;
}  // namespace

void load_preferences() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Prefs");
  g_confirm_quit = ini_get_int("ConfirmQuit", g_confirm_quit);
  load_imaging_settings();
}
int32_t confirm_quit_pref() { return g_confirm_quit; }
void set_confirm_quit_pref(int32_t flag) { g_confirm_quit = flag; }

void goto_named_view_arg() { ctrace_printf("goto_named_view_arg\n"); }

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

int32_t load_rotation_pref(const std::string& kind) {
  auto it = g_rotations.find(kind);
  return it == g_rotations.end() ? 0 : it->second;
}
void set_load_rotation_pref(const std::string& kind, int32_t code) { g_rotations[kind] = code; }
void remove_minimize_item() { ctrace_printf("remove_minimize_item\n"); }

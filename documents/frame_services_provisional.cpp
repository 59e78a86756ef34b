// PROVISIONAL: documents/ stand-in: the least of the documents layer that the frame's
// start-up, hand-over and shut-down use: preferences with "ConfirmQuit", the
// image display settings and the load rotations only, no print run; DXF and
// DWG files are read through the import and fitted to the view (other files,
// and files that do not begin as drawings, are opened by trace line only), the last one opened is the current drawing
// (the session history counts the files opened that exist); the start-up
// timers as they will work. Replaced when the documents layer is built.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

#include "display/imaging_settings.h"
#include "documents/frame_services.h"
#include "documents/open_file_name.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "display/upcalls.h"
#include "import/import_driver.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "views/zoom.h"
#include "runtime/folders.h"
#include "runtime/file_tests.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

namespace {
int32_t g_confirm_quit = 1;
int32_t g_startup_done = 0;
int32_t g_history = 0;  // documents open
std::map<std::string, int32_t> g_rotations;

// True when the file begins as a drawing of its kind: "AC10" for a DWG, a
// section within the first lines of a DXF.
bool looks_like_drawing(const std::string& path, bool dwg) {
  std::ifstream in(path, std::ios::binary);
  std::string head(2048, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return dwg ? head.rfind("AC10", 0) == 0 : head.find("SECTION") != std::string::npos;
}

// Reads a DXF or DWG file into the drawing and fits the view to it.
void read_drawing_file(const std::string& path) {
  const std::string ext = get_file_ext(path);
  const bool dwg = strcasecmp(ext.c_str(), ".dwg") == 0;
  if (!dwg && strcasecmp(ext.c_str(), ".dxf") != 0) return;
  if (!looks_like_drawing(path, dwg)) return;
  set_open_file_name(path);
  int32_t status = dwg ? 1 : 0, options = 0x30, error = 0;
  XJRDXF(status, options, error);
  ctrace_printf("read %s: error %d\n", path.c_str(), error);
  int32_t fit = -1;
  XJZOOM(fit);
}
}  // namespace


void load_preferences() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Prefs");
  g_confirm_quit = ini_get_int("ConfirmQuit", g_confirm_quit);
  load_imaging_settings();
}
int32_t confirm_quit_pref() { return g_confirm_quit; }
void set_confirm_quit_pref(int32_t flag) { g_confirm_quit = flag; }

int32_t ICLOSE_ALL_DRAWINGS() { return 0; }

int32_t parse_zoom_switch(const std::string& a) {
  auto starts = [&](const char* p) { return strncasecmp(a.c_str(), p, std::strlen(p)) == 0; };
  if (starts("/zv=")) return 2;
  if (starts("/zq=")) return 4;
  if (starts("/z=")) return 1;
  return 0;
}

void goto_named_view_arg() { ctrace_printf("goto_named_view_arg\n"); }
void run_print(int32_t options, int32_t value) { ctrace_printf("run_print: %d %d\n", options, value); }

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

void open_document_file(const std::string& path) {
  ctrace_printf("open_document_file: %s\n", path.c_str());
  if (!file_exists(path)) return;
  set_current_drawing_name(path);
  read_drawing_file(path);
  ++g_history;
  add_recent_file(path);
  update_menu_states();
}
int32_t close_drawing(int32_t position, int32_t flag) {
  ctrace_printf("close_drawing: %d %d\n", position, flag);
  g_history = position == -1 ? 0 : std::max(g_history - 1, 0);
  update_menu_states();
  return 0;
}
void close_drawing_by_name(const std::string& name) { ctrace_printf("close_drawing_by_name: %s\n", name.c_str()); }
void rename_session_entry(const std::string& o, const std::string& n) {
  ctrace_printf("rename_session_entry: %s %s\n", o.c_str(), n.c_str());
}

int32_t mapped_file_type(const std::string&) { return -1; }
int32_t load_rotation_pref(const std::string& kind) {
  auto it = g_rotations.find(kind);
  return it == g_rotations.end() ? 0 : it->second;
}
void set_load_rotation_pref(const std::string& kind, int32_t code) { g_rotations[kind] = code; }
void CHECK_MAX_SUBS(int32_t& full) { full = 0; }
void IHIST_COUNT(int32_t& count) { count = g_history; }
void remove_minimize_item() { ctrace_printf("remove_minimize_item\n"); }

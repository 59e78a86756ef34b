// PROVISIONAL: app/ stand-in: the least of the command-line passes: the hidden-mode,
// "/2" and "/quit" switches at start-up, file arguments queued whole (no
// re-joining of split words, no pattern expansion beyond the file itself), the
// start-up timers; print, zoom and conversion switches are recognised only as
// switches. Replaced when the command-line switches are built.
#include <strings.h>

#include "app/command_line.h"
#include "app/frame_windows.h"
#include "app/open_queue.h"
#include "app/single_instance.h"
#include "app/window_timers.h"
#include "documents/frame_services.h"
#include "documents/upcalls.h"
#include "runtime/exit_hook.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/path_names.h"
#include "runtime/upcalls.h"

namespace {
int32_t g_hidden = 0;
int32_t g_print_request = 0;
int32_t g_image_save_request = 0;
int32_t g_paper_bin = -1;
int32_t g_batch = 0;
std::string g_found;  // the one file a search yields

void view_timer(int32_t id, int32_t ms) { set_window_timer(view_window_index(), id, ms); }
}  // namespace

int32_t hidden_mode() { return g_hidden; }
void set_hidden_mode(int32_t mode) { g_hidden = mode; }
int32_t& print_request() { return g_print_request; }
int32_t& image_save_request() { return g_image_save_request; }
int32_t paper_bin() { return g_paper_bin; }
int32_t batch_flag() { return g_batch; }

int32_t prescan_switches(int32_t, int32_t count, ArgList&) { return count; }

void parse_command_line(int32_t count, ArgList& list) {
  for (int32_t i = 1; i < count; ++i) {
    const std::string& a = list[i];
    if (!is_switch_argument(a)) continue;
    if (a == "/2") set_second_copy_flag(1);
    if (strcasecmp(a.c_str(), "/h") == 0) g_hidden = 1;
    if (strcasecmp(a.c_str(), "/h0") == 0) g_hidden = 2;
    if (a.size() > 3 && strncasecmp(a.c_str(), "/pdf", 4) == 0) g_hidden = 1;
    if (g_hidden) set_confirm_quit_pref(0);
    if (strcasecmp(a.c_str(), "/quit") == 0) program_exit(0);
  }
  if (second_copy_flag()) {
    std::string path = main_ini_path();
    size_t slash = path.rfind('/');
    set_main_ini_path(path.substr(0, slash == std::string::npos ? 0 : slash + 1) + "vistrane2.ini");
  }
}

void run_startup_switches(int32_t count, ArgList& list) {
  if (count <= 1) {
    view_timer(3336, 500);
    return;
  }
  clear_print_switches();
  bool any_file = false;
  for (int32_t i = 1; i < count; ++i) {
    if (is_switch_argument(list[i])) continue;
    any_file = true;
    queue_command_line_files(list[i]);
  }
  if (!any_file) view_timer(3336, 360);
}

int32_t parse_print_switches(const std::string&, int32_t) { return g_print_request; }
int32_t parse_convert_switches(const std::string&) { return 0; }
int32_t close_by_name_switch(const std::string&) { return 0; }
int32_t rename_switch(const std::string&) { return 0; }

void clear_print_switches() {
  g_print_request = 0;
  g_image_save_request = 0;
  g_paper_bin = -1;
}

int32_t queue_command_line_files(const std::string& name) {
  std::string pattern = name;
  if (!is_abs_path(pattern)) pattern = abs_path(name);
  bool queued = false;
  std::string path;
  for (int32_t first = 1; find_file(first, pattern, path); first = 0) {
    if (g_batch ? add_to_batch_list(path) != -1 : add_to_open_queue(path, 0) != -1) queued = true;
  }
  if (queued) view_timer(3335, 200);
  view_timer(3336, 300);
  set_busy_cursor(1);
  return queued ? 0 : -1;
}

int32_t find_file(int32_t first, const std::string& pattern, std::string& path) {
  if (first) {
    g_found = file_exists(pattern) ? pattern : "";
  }
  if (g_found.empty()) return 0;
  path = g_found;
  g_found.clear();
  return 1;
}

// A leading "/" or "-" makes a switch unless the argument names an existing
// file or has a further "/" before any "=" (a path).
int32_t is_switch_argument(const std::string& a) {
  if (a.size() < 2 || (a[0] != '/' && a[0] != '-')) return 0;
  if (file_exists(a)) return 0;
  const std::string head = a.substr(0, a.find('='));
  return head.find('/', 1) == std::string::npos ? 1 : 0;
}

/*
 * Stands in for the application frame in tests. The answers come from globals that a test sets
 * beforehand, and calls with effects are counted or logged; reset_frame_fakes restores the
 * defaults, those of app_fakes included.
 */
#include "runtime/fakes/app_fakes_frame.h"

#include <filesystem>

#include "platform/user_folders.h"
#include "runtime/exit_hook.h"
#include "runtime/fakes/app_fakes.h"
#include "runtime/upcalls.h"

int32_t g_fake_second_copy = 0;
QWidget* g_fake_frame_window = nullptr;
int g_fake_busy_cursor_calls = 0;
int g_fake_work_writable = 1;
int32_t g_fake_base_units[2] = {6, 13};
std::vector<std::pair<std::string, std::string>> g_fake_default_copies;

void reset_frame_fakes() {
  reset_app_fakes();
  g_fake_second_copy = 0;
  g_fake_frame_window = nullptr;
  g_fake_busy_cursor_calls = 0;
  g_fake_work_writable = 1;
  g_fake_base_units[0] = 6;
  g_fake_base_units[1] = 13;
  g_fake_default_copies.clear();
}

int32_t second_copy_flag() { return g_fake_second_copy; }
QWidget* frame_window() { return g_fake_frame_window; }
// Returns the flag before this call, so a caller can put it back. Only the low byte is kept: 257
// is stored as 1.
int32_t set_busy_cursor(int32_t flag) {
  static int32_t busy = 0;
  ++g_fake_busy_cursor_calls;
  const int32_t previous = busy;
  busy = flag & 0xff;
  return previous;
}
// Goes through program_exit, so an installed exit hook can catch it.
void exit_program() { program_exit(1); }

// A folder that already exists counts as success; -1 means no data home or a failed creation.
int get_appdata_folder(std::string& folder) {
  folder = xdg_data_home();
  if (folder.empty()) return -1;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return ec ? -1 : 0;
}

int test_folder_writable() { return g_fake_work_writable; }

int copy_default_ini_files(const std::string& target, const std::string& source) {
  g_fake_default_copies.emplace_back(target, source);
  return 1;
}

void dialog_base_units(int32_t& bx, int32_t& by) {
  bx = g_fake_base_units[0];
  by = g_fake_base_units[1];
}

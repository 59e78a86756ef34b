#pragma once
// Test control of the frame's state and services used by the folder set-up and
// the message boxes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QWidget;

extern int32_t g_fake_second_copy;    // "/2"
extern QWidget* g_fake_frame_window;
extern int g_fake_busy_cursor_calls;
extern int g_fake_work_writable;      // test_folder_writable's answer
extern int32_t g_fake_base_units[2];  // dialog base units bx, by
// get_appdata_folder gives the XDG data folder (created when missing).
// Calls of copy_default_ini_files: (target, source).
extern std::vector<std::pair<std::string, std::string>> g_fake_default_copies;

// Puts every value above (and the frame's silence flags) back to its start.
void reset_frame_fakes();

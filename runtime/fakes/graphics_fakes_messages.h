#pragma once
// What the fake message-line printer and device layer saw (tests of folders
// below graphics).
#include <string>
#include <vector>

struct FakeGraphicsMessages {
  std::vector<std::string> status_lines;  // lines shown on the status bar
  std::vector<int> beeps;                 // beep types
  std::vector<int> selected_targets;      // SELVP
  std::vector<int> display_info_modes;    // DISPLAY_INFO calls
  std::vector<int> dialog_results;        // what the message dialog returned
  std::vector<int> bg_repaint;            // set_bg_repaint flags
  int restore_background_calls = 0;
};
extern FakeGraphicsMessages g_fake_graphics_messages;
void reset_fake_graphics_messages();

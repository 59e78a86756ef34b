#pragma once
// What the fake run-time dialog toolkit was asked to show. Each call is one
// entry, e.g. "create 3152 -2 -2 116 57", "static 1 0 6 15 98 9 |text|",
// "button 1551 1 1000 35 37 40 14", "show 1", "wait 1000", "close".
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct FakeDialogToolkit {
  std::vector<std::string> calls;
  std::vector<std::string> text_lines;  // the multi-line text of the list dialog
  std::deque<int> events;               // widgets reported by the waits (then 1000)
  int text_list_result = 1000;
  int dialog = 7;                       // the index create hands out (negative: failed)
  int char_width = 4;                   // fixed-pitch width per character
  std::function<void()> while_text_list;  // runs while the list dialog is up
};
extern FakeDialogToolkit g_fake_dialogs;
void reset_fake_dialogs();

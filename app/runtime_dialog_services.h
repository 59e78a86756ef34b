// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
#pragma once
// The run-time dialog toolkit through which engine dialogs are built by
// program: dialogs created by index, static texts, buttons, a multi-line text
// for the text-list dialog, and waiting for the widget the user picks.
//
// A headless toolkit. Nothing is drawn; every dialog that would
// be shown is recorded (and written to the Windows-layer trace), and a wait
// reports the default button (OK, widget 1000) as if the user had confirmed.
// The frame's dialog toolkit replaces it.
#include <string>
#include <vector>

struct ShownDialog {
  bool text_list = false;             // the text-list dialog (resource dialog 200)
  std::string caption;
  int width = 0, height = 0, mode = 0;
  std::vector<std::string> lines;     // static texts, or the lines of the list
  std::vector<std::string> buttons;   // button captions in the order added
};

// Every dialog shown since the last clear, in order.
const std::vector<ShownDialog>& shown_dialogs();
void clear_shown_dialogs();

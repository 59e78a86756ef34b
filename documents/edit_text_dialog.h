#pragma once
// The Edit Text dialog (resource dialog 5590) of text touch-up: the text,
// its height and its width factor, each taken back only when sensible.
#include <string>

class QDialog;

struct EditTextState {
  std::string text;  // Windows-1252
  double size = 0, factor = 1;
};
// The height as the dialog shows it: fewer decimals the larger it is.
std::string format_text_height(double size);
// Fills the text 201, the size 202 and the width factor 204 with their
// labels. OK reads the text back (at most 259 characters, its %% codes
// decoded), takes a new height only above 1e-6 and strictly between 0.01 and
// 100 times the old one, a new factor only when its magnitude lies strictly
// between 0.25 and 5, and ends with 1; Cancel ends with 0.
void edit_text_dialog_proc(QDialog* dialog, EditTextState& state);

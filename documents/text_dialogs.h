#pragma once
// The dialog procedures of the text-list dialog (resource dialog 200) and
// of the Edit Text dialog (resource dialog 5590): each fills a dialog made
// from its layout and wires its buttons; the caller runs it modally.
#include <QFont>
#include <cstdint>
#include <string>

class QDialog;

struct TextListRequest {
  std::string text;           // lines ending in CR LF (Windows-1252)
  int32_t width = 0, height = 0;  // layout units of the dialog toolkit
  int32_t scroll = 0;         // 1: a horizontal scroll bar
  int32_t vertices = 0;       // 1: the "List Vertices" button is shown
  QFont font;                 // the fixed font of the text
};
// Sizes the dialog from the request (next to the pointer), sets the text
// into field 201; OK ends the dialog with 1.
void text_list_dlgproc(QDialog* dialog, const TextListRequest& request);

struct EditTextState {
  std::string text;  // Windows-1252
  double size = 0, factor = 1;
};
// Fills the text 201, the size 202 and the width factor 204. OK reads the
// text back (at most 260 characters, the %%c, %%d, %%p and %%nnn codes
// replaced by their characters), takes a new size only above 1e-6 and
// strictly between 0.01 and 100 times the old one, a new factor only when
// its absolute value lies strictly between 0.25 and 5, and ends with 1;
// Cancel ends with 0.
void edit_text_dlgproc(QDialog* dialog, EditTextState& state);
// The text with the %%c, %%d, %%p and %%nnn codes replaced.
std::string replace_text_codes(const std::string& text);

#pragma once
// Find Text (Edit menu): one modeless dialog that searches the drawing's
// texts through the engine and steps through the matches.
#include <cstdint>
#include <string>

class QDialog;

// The search and its options; the counter's match number and count.
struct FindTextState {
  std::string search;          // after keyboard conversion, at most 256 characters
  int32_t match_case = 0, whole_word = 0, autozoom = 0, screen_only = 0;
  int32_t count = 0, current = 0;
  int32_t started = 0;   // Find has run with the current options: OK steps on
  int32_t last_step = 0;
};
extern FindTextState find_text;

// Opens the Find dialog (nothing when it is open).
void open_find_dialog();
// The open dialog (null when closed).
QDialog* find_dialog();
// Closes it: the settings are saved.
void close_find_dialog();

// Compares text with the search string under the options: the offset of the
// first occurrence, or -1 (also when whole word is set and a letter or digit
// touches that occurrence).
int32_t match_text(const std::string& text, const std::string& search, int32_t match_case, int32_t whole_word);
// The number of matches of a search over the drawing's texts.
int32_t run_text_search(const std::string& text, int32_t autozoom, int32_t match_case, int32_t whole_word,
                        int32_t screen_only);
// The Latin letters on the keys that typed a text in the Hebrew layout
// (code page 1255 letters 224-250, "/" and "'").
std::string hebrew_keys_to_latin(const std::string& text);
// The language of the keyboard layout (0x40D Hebrew); language 0 asks the
// input method's locale again (tests set one).
void set_keyboard_language(int32_t language);
int32_t keyboard_language();

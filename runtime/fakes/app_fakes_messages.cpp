/*
 * Stands in for the run-time dialog toolkit: requests are written as text into g_fake_dialogs and
 * answers come from values scripted there. Waits take widgets from the front of the event queue,
 * while the lines of the list dialog are gathered apart from the call log. The state is global and
 * lasts from one test to the next until reset_fake_dialogs replaces it.
 */
#include "runtime/fakes/app_fakes_messages.h"

#include <cstring>
#include <string>

#include "runtime/upcalls.h"

FakeDialogToolkit g_fake_dialogs;

void reset_fake_dialogs() { g_fake_dialogs = FakeDialogToolkit{}; }

namespace {
// The text up to its NUL, without trailing blanks.
std::string shown_text(TextRef text) {
  // The cut at the NUL comes before the trim, so blanks ahead of the NUL go too: "AB", two blanks,
  // a NUL and "xy" give "AB".
  std::string_view v = text.view();
  size_t nul = v.find('\0');
  if (nul != std::string_view::npos) v = v.substr(0, nul);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return std::string(v);
}

std::string ints(std::initializer_list<int32_t> values) {
  std::string s;
  // Each number brings its own leading blank, so the result joins straight onto a word: "show" and
  // {1} give "show 1".
  for (int32_t v : values) s += " " + std::to_string(v);
  return s;
}

void record(const std::string& s) { g_fake_dialogs.calls.push_back(s); }
}  // namespace

void rtdlg_create_f(int32_t& dialog, int32_t& caption_id, int32_t& x, int32_t& y, int32_t& width,
                    int32_t& height) {
  dialog = g_fake_dialogs.dialog;
  record("create" + ints({caption_id, x, y, width, height}));
}
void rtdlg_set_colour_normal_f(int32_t&) { record("colour normal"); }
void rtdlg_set_colour_alt_f(int32_t&) { record("colour alt"); }
void rtdlg_add_button_f(int32_t&, int32_t& caption_id, int32_t& flags, int32_t& widget, int32_t& x,
                        int32_t& y, int32_t& width, int32_t& height) {
  record("button" + ints({caption_id, flags, widget, x, y, width, height}));
}
int32_t rtdlg_set_focus_f(int32_t&, int32_t& kind, int32_t& widget) {
  record("focus" + ints({kind, widget}));
  return 1;
}
void rtdlg_place_widget_f(int32_t&, int32_t& kind, int32_t& widget, int32_t& x, int32_t& y) {
  record("place" + ints({kind, widget, x, y}));
}
void rtdlg_show_f(int32_t&, int32_t& flag) { record("show" + ints({flag})); }
void rtdlg_wait_event_f(int32_t&, int32_t& widget, int32_t& x, int32_t& y) {
  // With events {5} the first wait reports 5 and later ones 1000, so a loop that ends on 1000
  // stops without a scripted event.
  widget = 1000;
  if (!g_fake_dialogs.events.empty()) {
    widget = g_fake_dialogs.events.front();
    g_fake_dialogs.events.pop_front();
  }
  x = y = 0;
  record("wait" + ints({widget}));
}
void rtdlg_add_text_line_c(int32_t& flag) {
  record("text line" + ints({flag}));
  // Flag 1 starts a new text; with other values the lines already gathered stay.
  if (flag == 1) g_fake_dialogs.text_lines.clear();
}
void DLG_ADDEDITTEXTLINE(TextRef text) { g_fake_dialogs.text_lines.push_back(shown_text(text)); }
void DLG_ADDSTATICTEXT(int32_t&, TextRef text, int32_t& align, int32_t& widget, int32_t& x, int32_t& y,
                       int32_t& width, int32_t& height) {
  record("static" + ints({align, widget, x, y, width, height}) + " |" + shown_text(text) + "|");
}
void DLG_CLOSE(int32_t&) { record("close"); }
void DLG_FIXEDSTRLEN(TextRef text, int32_t& width) {
  // Trailing blanks do not count: "OK" padded to ten characters measures 8 at 4 per character.
  width = static_cast<int32_t>(shown_text(text).size()) * g_fake_dialogs.char_width;
}
int32_t show_text_list_dialog(int32_t& width, int32_t& height, int32_t& mode) {
  record("text list" + ints({width, height, mode}));
  // Runs after the call is logged and before the result is read, so the hook can look at the
  // gathered lines and still change text_list_result. An empty std::function would throw when
  // called, hence the test.
  if (g_fake_dialogs.while_text_list) g_fake_dialogs.while_text_list();
  return g_fake_dialogs.text_list_result;
}

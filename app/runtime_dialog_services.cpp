// PROVISIONAL: app/ stand-in: the folder's own routines replace it (see runtime_dialog_services.h).
#include "app/runtime_dialog_services.h"

#include <map>

#include "runtime/res_strings.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {
// The width of one character of the fixed-pitch dialog font, in dialog units.
constexpr int32_t kFixedCharWidth = 4;
// The string slot through which texts are handed over: put_in_slot writes it and slot_text reads
// it, so a text must be read before the next one is put there.
constexpr int32_t kTextSlot = 6;

std::vector<ShownDialog> g_shown;
// Dialogs under construction by index; g_shown holds copies, so DLG_CLOSE does not take a dialog
// out of the record.
std::map<int32_t, ShownDialog> g_dialogs;
int32_t g_next_dialog = 1;
std::vector<std::string> g_text_lines;

// Slot 6 as an optional text: a single blank is empty.
std::string slot_text() {
  std::string s = get_cstring(kTextSlot);
  return s == " " ? std::string() : s;
}

void put_in_slot(TextRef text) {
  int32_t slot = kTextSlot;
  ASSIGN_C_STRING(slot, text);
}
}  // namespace

const std::vector<ShownDialog>& shown_dialogs() { return g_shown; }
void clear_shown_dialogs() { g_shown.clear(); }

void rtdlg_create_f(int32_t& dialog, int32_t& caption_id, int32_t& x, int32_t& y, int32_t& width,
                    int32_t& height) {
  // Indexes start at 1 and the counter is not turned back by DLG_CLOSE, so a closed dialog's index
  // is not handed out again.
  dialog = g_next_dialog++;
  ShownDialog& d = g_dialogs[dialog];
  d.caption = get_res_string(caption_id);
  d.width = width;
  d.height = height;
}

void rtdlg_set_colour_normal_f(int32_t& dialog) {}
void rtdlg_set_colour_alt_f(int32_t& dialog) {}

void rtdlg_add_button_f(int32_t& dialog, int32_t& caption_id, int32_t& flags, int32_t& widget, int32_t& x,
                        int32_t& y, int32_t& width, int32_t& height) {
  g_dialogs[dialog].buttons.push_back(get_res_string(caption_id));
}

void rtdlg_set_focus_f(int32_t& dialog, int32_t& kind, int32_t& widget) {}
void rtdlg_place_widget_f(int32_t& dialog, int32_t& kind, int32_t& widget, int32_t& x, int32_t& y) {}

void rtdlg_show_f(int32_t& dialog, int32_t& flag) {
  const ShownDialog& d = g_dialogs[dialog];
  // Records the dialog as it stands now; texts or buttons added later are missing from this entry.
  g_shown.push_back(d);
  ctrace_printf("rtdlg_show_f: %s\n", d.caption.c_str());
  for (const std::string& line : d.lines) ctrace_printf("  %s\n", line.c_str());
}

void rtdlg_wait_event_f(int32_t& dialog, int32_t& widget, int32_t& x, int32_t& y) {
  // Answers at once, so a caller waiting for the user's choice goes on as if OK had been pressed.
  widget = kDialogOkWidget;
  x = y = 0;
}

void rtdlg_add_text_line_c(int32_t& flag) {
  // Flag 1 starts a new list and adds nothing; another value appends the text in the slot.
  if (flag == 1) g_text_lines.clear();
  else g_text_lines.push_back(slot_text());
}

void DLG_ADDEDITTEXTLINE(TextRef text) {
  put_in_slot(text);
  // A named variable is needed because the flag is taken by non-const reference.
  int32_t append = 0;
  rtdlg_add_text_line_c(append);
}

void DLG_ADDSTATICTEXT(int32_t& dialog, TextRef text, int32_t& style, int32_t& align, int32_t& x, int32_t& y,
                       int32_t& width, int32_t& height) {
  put_in_slot(text);
  g_dialogs[dialog].lines.push_back(slot_text());
}

void DLG_CLOSE(int32_t& dialog) { g_dialogs.erase(dialog); }

void DLG_FIXEDSTRLEN(TextRef text, int32_t& width) {
  std::string_view v = text.view();
  // The text ends at the first NUL, and trailing blanks before it do not count: "AB  " gives 2 * 4
  // = 8 units, an all-blank text 0.
  size_t nul = v.find('\0');
  if (nul != std::string_view::npos) v = v.substr(0, nul);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  width = static_cast<int32_t>(v.size()) * kFixedCharWidth;
}

int32_t show_text_list_dialog(int32_t& width, int32_t& height, int32_t& mode) {
  ShownDialog d;
  d.text_list = true;
  d.width = width;
  d.height = height;
  d.mode = mode;
  // The lines are copied and not cleared, so a second call shows them again unless flag 1 came in
  // between.
  d.lines = g_text_lines;
  g_shown.push_back(d);
  ctrace_printf("show_text_list_dialog: %zu lines\n", d.lines.size());
  for (const std::string& line : d.lines) ctrace_printf("  %s\n", line.c_str());
  return kDialogOkWidget;
}

// The Windows layer's engine-callable functions of the run-time dialog
// toolkit: every argument by reference, text from string slot 6 (text
// returned to the engine goes back there), plus the text-list and Edit Text
// dialogs, the engine's ini strings and its status-bar messages.
#include <QDialog>
#include <algorithm>
#include <memory>

#include "app/dialog_toolkit.h"
#include "app/dialog_widgets.h"
#include "app/engine_dialogs.h"
#include "documents/upcalls.h"
#include "documents/edit_text_dialog.h"
#include "documents/text_list_dialog.h"
#include "dwgread/upcalls.h"
#include "graphics/device.h"
#include "resources/dialogs.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {
// Upper bound in characters for text read from an edit box and for the edited text of the Edit
// Text dialog; a local buffer adds one byte for the NUL.
constexpr int32_t kMaxSlotText = 256;
// The text-list buffer holds one 32,768-byte work buffer, its NUL included.
constexpr size_t kTextListCapacity = 32768;
// In layout units. A wider request is cut to this and gets the scroll setting instead.
constexpr int32_t kTextListMaxWidth = 400;

// The text list collected for the next text-list dialog, and its lines.
std::string g_text_list;
// Counts only the lines taken into the list; the trace for a left-out line reports this count plus
// one.
int32_t g_text_list_lines = 0;
// 2 while the next status-bar message is to be dropped.
int32_t g_status_suppression = 0;

// The slot is shared by these functions, so its text must be read before another call refills it.
std::string slot_text() { return get_cstring(kTextSlot); }
// Slot 6 where one blank stands for the empty text.
std::string slot_text_or_empty() {
  // Only a text of exactly one blank becomes empty; two blanks are kept as they are.
  std::string s = slot_text();
  return s == " " ? std::string() : s;
}
}  // namespace

void rtdlg_create_f(int32_t& dialog, int32_t& caption_id, int32_t& x, int32_t& y, int32_t& width,
                    int32_t& height) {
  dialog = rtdlg_create_id(caption_id, x, y, width, height);
}

// Despite the name, what is passed on is a font number: 1 here, 2 for the alternative below.
void rtdlg_set_colour_normal_f(int32_t& dialog) { rtdlg_select_font(dialog, 1); }
void rtdlg_set_colour_alt_f(int32_t& dialog) { rtdlg_select_font(dialog, 2); }

void rtdlg_add_button_f(int32_t& dialog, int32_t& caption_id, int32_t& flags, int32_t& widget, int32_t& x,
                        int32_t& y, int32_t& width, int32_t& height) {
  rtdlg_add_button_id(dialog, caption_id, flags, widget, x, y, width, height);
}

void rtdlg_add_text_f(int32_t& dialog, int32_t& align, int32_t& widget, int32_t& x, int32_t& y, int32_t& width,
                      int32_t& height) {
  // A single blank is kept here, while rtdlg_add_edit_f turns it into an empty edit box.
  const std::string text = slot_text();
  rtdlg_add_text(dialog, &text, align, widget, x, y, width, height);
}

void rtdlg_add_edit_f(int32_t& dialog, int32_t& type, int32_t& widget, int32_t& x, int32_t& y, int32_t& width,
                      int32_t& height) {
  rtdlg_add_edit(dialog, slot_text_or_empty(), type, widget, x, y, width, height);
}

void rtdlg_add_icon_f(int32_t& dialog, int32_t& widget, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  rtdlg_add_icon(dialog, widget, x, y, width, height);
}

void rtdlg_add_list_text_f(int32_t& dialog, int32_t& widget) {
  rtdlg_add_list_text(dialog, widget, slot_text(), 0);
}

int32_t rtdlg_set_focus_f(int32_t& dialog, int32_t& kind, int32_t& widget) {
  return rtdlg_set_focus(dialog, kind, widget);
}

void rtdlg_place_widget_f(int32_t& dialog, int32_t& kind, int32_t& widget, int32_t& x, int32_t& y) {
  rtdlg_point_at_widget(dialog, kind, widget, x, y);
}

void rtdlg_show_f(int32_t& dialog, int32_t& flag) {
  rtdlg_show(dialog, flag);
  flush_polyline();
}

void rtdlg_wait_event_f(int32_t& dialog, int32_t& widget, int32_t& value, int32_t& extra) {
  // The toolkit's result is handed back through widget; the value the caller had in it is not
  // read.
  widget = rtdlg_wait_event(dialog, value, extra);
}

void rtdlg_close_f(int32_t& dialog) { rtdlg_close(dialog); }

void rtdlg_get_edit_text_f(int32_t& dialog, int32_t& widget, int32_t& maximum) {
  char text[kMaxSlotText + 1] = {};
  // The limit keeps the read inside the buffer: a maximum of 300 becomes 256, and a negative one
  // becomes 0.
  const int32_t n = std::clamp(maximum, 0, kMaxSlotText);
  // An unknown dialog or widget gives the empty text, not the slot's last one.
  if (rtdlg_get_edit_text(dialog, widget, text, n) <= 0) text[0] = '\0';
  put_cstring(kTextSlot, text);
}

// The fonts are checked first, then the dialog. Negative numbers skip the record check because -1
// and -2 name fonts, not dialogs. Errors come back in width as well as in the result.
int32_t rtdlg_text_width_f(int32_t& dialog, int32_t& width) {
  if (!toolkit_fonts.ready) width = kRtdlgNoFonts;
  else if (dialog >= 0 && !rtdlg_record(dialog)) width = kRtdlgBadDialog;
  else width = rtdlg_text_width(dialog, slot_text());
  return width;
}

int32_t rtdlg_fixed_text_width_f(int32_t& width) {
  width = toolkit_fonts.ready ? rtdlg_fixed_text_width(slot_text()) : kRtdlgNoFonts;
  return width;
}

// --- The text-list dialog ---

void rtdlg_add_text_line_c(int32_t& flag) {
  // A flag of 1 starts a new list and adds no line, so the slot is not read; any other value
  // appends the slot's text.
  if (flag == 1) {
    g_text_list.clear();
    g_text_list.reserve(kTextListCapacity);
    g_text_list_lines = 0;
    return;
  }
  // The check below counts the line, its two line-end bytes and room for the NUL. With
  // 250-character lines each takes 252 bytes: 130 lines give 32,760, and the next would reach
  // 33,012 and is refused.
  const std::string line = slot_text_or_empty();
  // A line that would overflow the buffer is left out.
  if (g_text_list.size() + line.size() + 2 >= kTextListCapacity) {
    // The list stays open after a refusal, so a shorter line sent later can still fit.
    ctrace_printf("rtdlg_add_text_line_c: text list full, line %d left out\n", g_text_list_lines + 1);
    return;
  }
  g_text_list += line;
  g_text_list += "\r\n";
  ++g_text_list_lines;
}

int32_t show_text_list_dialog(int32_t& width, int32_t& height, int32_t& vertices) {
  TextListRequest request;
  request.text = g_text_list;
  request.width = width;
  request.height = height;
  // A width of 450 becomes 400 with scroll set, while exactly 400 passes unchanged without it.
  if (request.width > kTextListMaxWidth) {
    request.width = kTextListMaxWidth;
    request.scroll = 1;
  }
  request.vertices = vertices;
  request.font = toolkit_fonts.fixed;
  std::unique_ptr<QDialog> dialog(create_dialog(200, frame_window()));
  if (dialog) {
    // The request is a local that outlives the dialog's run, since exec returns only when the
    // dialog is closed.
    text_list_dialog_proc(dialog.get(), request);
    dialog->exec();
  }
  // The list is used up even when the dialog could not be created. clear alone would keep the
  // reserved capacity, so shrink_to_fit asks for it to be released.
  g_text_list.clear();
  g_text_list.shrink_to_fit();
  g_text_list_lines = 0;
  return kDialogOkWidget;
}

// --- The Edit Text dialog ---

int32_t run_edit_text_dialog(double& size, double& factor) {
  EditTextState state;
  state.text = get_cstring(kEditSymbolSlot);
  if (state.text == " ") state.text.clear();
  state.size = size;
  state.factor = factor;
  // Stays 0 when the dialog cannot be created, which then counts as Cancel.
  int32_t result = 0;
  std::unique_ptr<QDialog> dialog(create_dialog(5590, frame_window()));
  if (dialog) {
    edit_text_dialog_proc(dialog.get(), state);
    result = dialog->exec();
  }
  int32_t shown = 0;
  // Runs after OK and Cancel alike, and before the hold below, because a held background would
  // block this repaint.
  restore_background(shown);
  if (result != 1) return 0;
  int32_t hold = 1;
  hold_background(hold);
  // Cuts the edited text to its first 256 characters before it goes back to the slot.
  if (state.text.size() > static_cast<size_t>(kMaxSlotText)) state.text.resize(kMaxSlotText);
  put_cstring(kEditSymbolSlot, state.text.c_str());
  size = state.size;
  factor = state.factor;
  return 1;
}

// --- Ini strings ---

void get_profile_string_c(const char* section, const char* key, const char* def, char* result, int32_t& size,
                          const char* file, int32_t& length) {
  // File and section are selected first because ini_get_string is given only the key.
  ini_set_file(file);
  ini_set_section(section);
  length = ini_get_string(key, def, result, size);
}

// The unnamed length arguments are ignored, so each string must end in a NUL.
void write_profile_string_c(const char* section, int32_t, const char* key, int32_t, const char* value, int32_t,
                            const char* file, int32_t) {
  ini_set_file(file);
  ini_set_section(section);
  ini_write_string(key, value);
}

// --- Status-bar messages ---

void suppress_next_status_message() { g_status_suppression = 2; }

// Reading the mark also clears it, so one suppression drops one message however often it was
// requested beforehand.
int32_t take_status_suppression() {
  const int32_t mark = g_status_suppression;
  g_status_suppression = 0;
  return mark;
}

int32_t sbmessage_c() {
  // A dropped message returns 2 and uses up the mark; a shown one returns 1.
  if (take_status_suppression() != 0) return 2;
  show_status_text(slot_text().c_str());
  return 1;
}

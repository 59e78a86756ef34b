// The engine side of its dialogs: each routine puts its blank-padded text
// into string slot 6 (slot 1 for the Edit Text dialog) and calls the Windows
// layer's engine-callable function, which reads the slot. No Qt here.
#include "app/engine_dialogs.h"

#include <string_view>

#include "markup/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {
// Limit for reading an edit box and for the symbol text, both into and out of the Edit Text
// dialog.
constexpr int32_t kMaxEditText = 256;

void to_slot(int32_t slot, TextRef text) { ASSIGN_C_STRING(slot, text); }
}  // namespace

void DLG_ADDSTATICTEXT(int32_t& dialog, TextRef text, int32_t& align, int32_t& widget, int32_t& x, int32_t& y,
                       int32_t& width, int32_t& height) {
  to_slot(kTextSlot, text);
  rtdlg_add_text_f(dialog, align, widget, x, y, width, height);
}

void DLG_ADDEDITCONTROL(int32_t& dialog, TextRef text, int32_t& type, int32_t& widget, int32_t& x, int32_t& y,
                        int32_t& width, int32_t& height) {
  to_slot(kTextSlot, text);
  rtdlg_add_edit_f(dialog, type, widget, x, y, width, height);
}

void DLG_ADDICON(int32_t& dialog, TextRef name, int32_t& widget, int32_t& x, int32_t& y, int32_t& width,
                 int32_t& height) {
  to_slot(kTextSlot, name);
  rtdlg_add_icon_f(dialog, widget, x, y, width, height);
}

void DLG_CLOSE(int32_t& dialog) {
  // The shared dialog text is blanked on every close, whether or not the number names an open
  // dialog.
  DIALOG.text.ref().fill_blank();
  rtdlg_close_f(dialog);
}

void DLG_SETLISTTEXT(int32_t& dialog, int32_t& widget, TextRef text) {
  to_slot(kTextSlot, text);
  rtdlg_add_list_text_f(dialog, widget);
}

void DLG_ADDEDITTEXTLINE(TextRef text) {
  to_slot(kTextSlot, text);
  // Any value but 1 appends; the list itself is started by a separate call with 1.
  int32_t append = 0;
  rtdlg_add_text_line_c(append);
}

void DLG_GETEDITTEXT(int32_t& dialog, int32_t& widget, TextRef text) {
  int32_t maximum = kMaxEditText, slot = kTextSlot;
  rtdlg_get_edit_text_f(dialog, widget, maximum);
  RETRIEVE_C_STRING(slot, text, maximum);
}

void DLG_STRLEN(int32_t& dialog, TextRef text, int32_t& width) {
  to_slot(kTextSlot, text);
  rtdlg_text_width_f(dialog, width);
}

void DLG_FIXEDSTRLEN(TextRef text, int32_t& width) {
  to_slot(kTextSlot, text);
  rtdlg_fixed_text_width_f(width);
}

void DB_EDITSYMBOL(TextRef text, TextRef out, int32_t& length, double& size, double& factor, int32_t& ok,
                   int32_t& code) {
  // Cleared before the dialog runs, so the early return on Cancel leaves both flags at 0.
  ok = 0;
  code = 0;
  int32_t slot = kEditSymbolSlot, n = kMaxEditText;
  // Only the first 256 characters of text are offered for editing.
  to_slot(slot, text.sub(1, n));
  // The dialog works on copies; the caller's size and factor are replaced only after OK.
  double new_size = size, new_factor = factor;
  if (run_edit_text_dialog(new_size, new_factor) != 1) return;
  ok = 1;
  // Slots are numbered from 1 and the arrays from 0, so slot 1 is element 0. The view looks at the
  // slot's own storage and must be used before the slot is refilled.
  const std::string_view edited(CSTRINGS.text[slot - 1], static_cast<size_t>(CSTRINGS.len[slot - 1]));
  // The search is case-sensitive, so both cases are listed. "%%uRoom 14" gives code 1, while a
  // text holding only "%%c" keeps 0.
  for (std::string_view mark : {"%%U", "%%u", "%%O", "%%o", "%%K", "%%k"})
    if (edited.find(mark) != std::string_view::npos) code = 1;
  size = new_size;
  factor = new_factor;
  // Written last and only after OK, so a cancelled edit leaves out and length as the caller had
  // them.
  RETRIEVE_C_STRING_LEN(slot, out, n, length);
}

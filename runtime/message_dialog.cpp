// The engine's message dialog: the collected popup lines in a small run-time
// dialog (up to three lines) or in the text-list dialog (four or more).
#include <algorithm>

#include "runtime/engine_messages.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {
constexpr int32_t kRowHeight = 9;
constexpr int32_t kButtonKind = 3;

void add_button(int32_t dialog, int32_t caption, int32_t flags, int32_t widget, int32_t x, int32_t y) {
  int32_t w = 40, h = 14;
  rtdlg_add_button_f(dialog, caption, flags, widget, x, y, w, h);
}

int32_t show_in_list(int32_t width, int32_t height, int32_t mode) {
  int32_t start = 1;
  rtdlg_add_text_line_c(start);
  for (int32_t k = 1; k <= XJMENU.line_count; ++k) DLG_ADDEDITTEXTLINE(XJMENU.line(k));
  return show_text_list_dialog(width, height, mode);
}

int32_t show_in_dialog(int32_t width, int32_t height, int32_t mode) {
  int32_t& dialog = DIALOG.dialog;
  int32_t caption = 3152, centre = -2;
  rtdlg_create_f(dialog, caption, centre, centre, width, height);
  // No dialog (the toolkit is not set up): nothing could ever answer a wait.
  if (dialog < 0) {
    ctrace_printf("DB_INTRF0: no dialog (%d)\n", dialog);
    return kDialogOkWidget;
  }
  rtdlg_set_colour_alt_f(dialog);
  for (int32_t k = 1; k <= XJMENU.line_count; ++k) {
    int32_t align = 1, widget = 0, x = 6, y = 6 + (k - 1) * kRowHeight, w = width - 12, h = kRowHeight;
    DLG_ADDSTATICTEXT(dialog, XJMENU.line(k), align, widget, x, y, w, h);
  }
  rtdlg_set_colour_normal_f(dialog);

  int32_t y = height - 20;
  int32_t shift = mode == 1 ? 0 : 23;
  add_button(dialog, 1551, 1, kDialogOkWidget, width / 2 - 43 + shift, y);
  if (mode == 1) add_button(dialog, 1550, 0, kDialogCancelWidget, width / 2 + 3, y);

  int32_t kind = kButtonKind, ok = kDialogOkWidget, px = 20, py = 7;
  rtdlg_set_focus_f(dialog, kind, ok);
  rtdlg_place_widget_f(dialog, kind, ok, px, py);
  int32_t on = 1;
  set_bg_repaint(on);
  int32_t modal = 1;
  rtdlg_show_f(dialog, modal);
  // OK closes the dialog, and so does Cancel, which is also what the wait
  // reports while a command interrupt is pending (with OK alone too, or the
  // loop would spin until the interrupt is served).
  int32_t widget = 0, ex = 0, ey = 0;
  do {
    rtdlg_wait_event_f(dialog, widget, ex, ey);
  } while (widget != kDialogOkWidget && widget != kDialogCancelWidget);
  DLG_CLOSE(dialog);
  int32_t off = 0;
  set_bg_repaint(off);
  int32_t shown = 0;
  restore_background(shown);
  return widget;
}
}  // namespace

int32_t IGET_DLG_WIDTH(int32_t& mode) {
  int32_t width = mode == 2 ? 200 : 98;
  for (int32_t k = 1; k <= XJMENU.line_count; ++k) {
    int32_t line_width = 0;
    DLG_FIXEDSTRLEN(XJMENU.line(k), line_width);
    width = std::max(width, line_width);
  }
  return width + 18;
}

int32_t IGET_DLG_HEIGHT(int32_t& row_height, int32_t& list_flag) {
  int32_t lines = XJMENU.line_count;
  if (lines < 4) {
    list_flag = 0;
    return lines * row_height + 30;
  }
  list_flag = 1;
  return std::min(lines + 1, 30) * row_height + 30;
}

int32_t DB_INTRF0(int32_t& mode) {
  if (XJMENU.line_count < 1) return 0;
  int32_t row = kRowHeight, list_flag = 0;
  int32_t width = IGET_DLG_WIDTH(mode);
  int32_t height = IGET_DLG_HEIGHT(row, list_flag);
  if (list_flag == 1) return show_in_list(width, height, mode);
  return show_in_dialog(width, height, mode);
}

void DB_SETTEXT(TextRef chars, int32_t& n) {
  DIALOG.text.ref().fill_blank();
  for (int32_t i = 1; i <= n && i <= 128 && i <= chars.size(); ++i) DIALOG.text.ref().at(i) = chars.at(i);
}

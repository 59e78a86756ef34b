// What the toolkit's widgets report: notifications become events for the
// dialog's callback and the event ring; the keys move the focus along the
// dialog's focus chain, carry the default look with it, press the
// default-marked button, the Cancel button or a mnemonic's button.
#include <QApplication>
#include <cctype>
#include <QListWidget>

#include "app/dialog_controls.h"
#include "app/dialog_widgets.h"

namespace {
// An edit with this id skips the default-button press in rtdlg_enter: Enter there produces a
// single event and the focus stays put.
constexpr int32_t kPageField = 205;  // the status bar's page field reports Enter itself
constexpr int32_t kEnterKey = 13;
// Replaces the caller's extra when an edit loses the focus, so a receiver can tell that event from
// a text change, which carries the caller's extra through.
constexpr int32_t kFocusLostExtra = 4096;

// The callback runs first and the ring gets the event in either case. The record is not read again
// after the callback.
void deliver(int32_t dialog, int32_t widget, int32_t value, int32_t extra) {
  const DialogRecord& r = dialog_table.records[static_cast<size_t>(dialog)];
  if (r.callback) r.callback(dialog, widget, value, extra, 0);
  rtdlg_post_event(widget, value, extra);
}

struct ChainPlace {
  int32_t dialog = -1;
  int32_t position = -1;
};

// Searches the dialogs in use and gives the first match; both fields stay -1 when the window is in
// no chain, so callers test dialog < 0.
ChainPlace find_in_chain(const QWidget* window) {
  auto& records = dialog_table.records;
  for (size_t d = 0; d < records.size(); ++d) {
    if (records[d].free) continue;
    const auto& chain = records[d].focus_chain;
    for (size_t i = 0; i < chain.size(); ++i)
      if (chain[i].window == window) return {static_cast<int32_t>(d), static_cast<int32_t>(i)};
  }
  return {};
}

// The button that carries the default mark, -1 when none.
int32_t marked_button(const DialogRecord& r) {
  // Compares the whole flags value, so a button that has kButtonNoTab set as well does not count
  // as marked.
  for (size_t i = 0; i < r.buttons.size(); ++i)
    if (r.buttons[i].flags == kButtonDefault) return static_cast<int32_t>(i);
  return -1;
}

// Keeps the record and the visible look in step. The flags are overwritten, not masked, which is
// what marked_button's equality test relies on.
void set_mark(ButtonRecord& b, bool on) {
  b.flags = on ? kButtonDefault : 0;
  set_button_look(b.window, on ? 1 : 0);
}

int32_t button_of_window(const DialogRecord& r, const QWidget* window) {
  for (size_t i = 0; i < r.buttons.size(); ++i)
    if (r.buttons[i].window == window) return static_cast<int32_t>(i);
  return -1;
}

// The default look goes to button `to` (or, for -1, back to the dialog's
// default button when the focus leaves the buttons).
void move_mark(DialogRecord& r, int32_t to, bool left_button) {
  const int32_t marked = marked_button(r);
  if (to < 0) {
    // Moving between two controls that are not buttons, such as edit to list, leaves the mark
    // where it is.
    if (!left_button || r.default_button < 0) return;
    if (marked >= 0) set_mark(r.buttons[static_cast<size_t>(marked)], false);
    set_mark(r.buttons[static_cast<size_t>(r.default_button)], true);
    return;
  }
  // Clear first, then set: when the marked button is also the target, the reverse order would
  // leave it without the mark.
  if (marked >= 0) set_mark(r.buttons[static_cast<size_t>(marked)], false);
  set_mark(r.buttons[static_cast<size_t>(to)], true);
}

void focus(QWidget* w) {
  if (w) w->setFocus(Qt::OtherFocusReason);
}
}  // namespace

// Looks the control up as button, bitmap, list, then edit, and returns true only if an event was
// delivered. A button, bitmap or list with a code it does not report ends the search with false.
bool rtdlg_control_event(QWidget* control, int32_t code, int32_t extra) {
  if (!control) return false;
  int32_t dialog = -1, at = -1;
  if (find_widget_by_window(dialog, at, control, kWidgetButton) >= 0) {
    if (code != kNotifyClicked) return false;
    deliver(dialog, dialog_table.records[static_cast<size_t>(dialog)].buttons[static_cast<size_t>(at)].id, 0, extra);
    return true;
  }
  auto& records = dialog_table.records;
  for (size_t d = 0; d < records.size(); ++d) {
    const DialogRecord& r = records[d];
    if (r.free) continue;
    for (const BitmapRecord& b : r.bitmaps) {
      if (b.window != control) continue;
      if (code != kNotifyClicked) return false;
      deliver(static_cast<int32_t>(d), b.id, 0, extra);
      return true;
    }
  }
  if (find_widget_by_window(dialog, at, control, kWidgetList) >= 0) {
    if (code != kNotifySelChange) return false;
    const ListRecord& l = dialog_table.records[static_cast<size_t>(dialog)].lists[static_cast<size_t>(at)];
    auto* list = qobject_cast<QListWidget*>(l.window.data());
    // The value is the selected row, counted from 0; clicking the third line gives 2. It is -1
    // when there is no current row or no list widget behind the record.
    deliver(dialog, l.id, list ? list->currentRow() : -1, extra);
    return true;
  }
  if (find_widget_by_window(dialog, at, control, kWidgetEdit) >= 0) {
    const int32_t id = dialog_table.records[static_cast<size_t>(dialog)].edits[static_cast<size_t>(at)].id;
    // Enter counts only with the key code 13 as extra; that code then travels on in the event.
    if (code == kNotifyUpdate || code == kNotifyChange || (code == kNotifyEnter && extra == kEnterKey)) {
      deliver(dialog, id, 0, extra);
      return true;
    }
    if (code == kNotifyKillFocus) {
      deliver(dialog, id, 0, kFocusLostExtra);
      return true;
    }
  }
  return false;
}

bool rtdlg_gwindow_mouse(int32_t window, int32_t message, int32_t x, int32_t y) {
  auto& records = dialog_table.records;
  for (size_t d = 0; d < records.size(); ++d) {
    const DialogRecord& r = records[d];
    if (r.free) continue;
    for (const GwindowRecord& g : r.gwindows) {
      if (g.window_index != window) continue;
      const int32_t value = message == kLeftDown ? 1 : message == kLeftUp ? 2 : message == kMouseMove ? 3 : 0;
      // Unlike deliver, this uses either the callback or the ring, never both. Press, release and
      // move arrive as 1, 2 and 3, any other message as 0.
      if (r.callback) r.callback(static_cast<int32_t>(d), g.id, value, x, y);
      else rtdlg_post_event(g.id, value, x, y);
      return true;
    }
  }
  return false;
}

void rtdlg_gwindow_paint(int32_t window) {
  for (const DialogRecord& r : dialog_table.records) {
    if (r.free) continue;
    for (const GwindowRecord& g : r.gwindows) {
      if (g.window_index == window) {
        if (g.paint) g.paint(window);
        // Returns straight after the paint call, so the loops never go on over records the painter
        // may have changed.
        return;
      }
    }
  }
}

// Direction 2 walks backwards, any other value forwards. Returns the chain position that got the
// focus.
int32_t rtdlg_tab(QWidget* window, int32_t direction) {
  const ChainPlace place = find_in_chain(window);
  if (place.dialog < 0) return kRtdlgNotInChain;
  DialogRecord& r = dialog_table.records[static_cast<size_t>(place.dialog)];
  const auto& chain = r.focus_chain;
  const int32_t n = static_cast<int32_t>(chain.size());
  const bool left_button = chain[static_cast<size_t>(place.position)].kind == kWidgetButton;
  int32_t position = place.position;
  for (int32_t step = 0; step < n; ++step) {
    // Adding n keeps the backward step from going negative: with n = 5, position 0 goes back to (0
    // - 1 + 5) % 5 = 4, and position 4 goes forward to 0.
    position = direction == 2 ? (position - 1 + n) % n : (position + 1) % n;
    const FocusEntry& e = chain[static_cast<size_t>(position)];
    if (e.kind != kWidgetButton) {
      move_mark(r, -1, left_button);
      focus(e.window);
      return position;
    }
    const int32_t button = button_of_window(r, e.window);
    // With no mark to carry, or a button missing from the table, the focus moves alone and the
    // no-Tab flag is not looked at.
    if (marked_button(r) < 0 || button < 0) {
      focus(e.window);
      return position;
    }
    // The next step tries the neighbour: from position 2, a flagged button at 3 is passed over and
    // 4 gets the focus.
    if (r.buttons[static_cast<size_t>(button)].flags & kButtonNoTab) continue;
    move_mark(r, button, left_button);
    focus(e.window);
    return position;
  }
  // Reached when every entry was passed over; focus and mark are unchanged.
  return place.position;
}

int32_t rtdlg_enter(QWidget* window) {
  const ChainPlace place = find_in_chain(window);
  if (place.dialog < 0) return kRtdlgNotInChain;
  // A copy, not a reference, since the notifications below can run a callback that alters the
  // chain.
  const FocusEntry entry = dialog_table.records[static_cast<size_t>(place.dialog)].focus_chain[static_cast<size_t>(place.position)];
  if (entry.kind == kWidgetEdit) {
    if (entry.widget == kPageField) {
      rtdlg_control_event(window, kNotifyEnter, kEnterKey);
      return 0;
    }
    // The edit or list reports its state before the button press, so a receiver sees the field's
    // event ahead of the click. This happens even if no button is marked.
    rtdlg_control_event(window, kNotifyKillFocus, 0);
  } else if (entry.kind == kWidgetList) {
    rtdlg_control_event(window, kNotifySelChange, 0);
  }
  // A callback may have changed the table: look the dialog up again.
  DialogRecord* r = rtdlg_record(place.dialog);
  if (!r) return kRtdlgNotInChain;
  const int32_t marked = marked_button(*r);
  if (marked < 0) return kRtdlgNoDefault;
  QWidget* button = r->buttons[static_cast<size_t>(marked)].window;
  focus(button);
  rtdlg_control_event(button, kNotifyClicked, 0);
  return 0;
}

void rtdlg_escape(int32_t dialog) {
  const DialogRecord* r = rtdlg_record(dialog);
  // Esc does nothing in a dialog that has a callback or is attached.
  if (!r || r->callback || r->attached) return;
  for (const FocusEntry& e : r->focus_chain) {
    if (e.widget == kRtdlgCancel && e.kind == kWidgetButton) {
      rtdlg_control_event(e.window, kNotifyClicked, 0);
      return;
    }
  }
}

QWidget* rtdlg_mnemonic(int32_t dialog, QWidget* window, int32_t character) {
  // Limits the input to printable ASCII, which also keeps tolower and the cast to char in range;
  // 200 is refused here.
  if (character < 32 || character > 126) return nullptr;
  if (find_in_chain(window).dialog < 0) return nullptr;
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  const char letter = static_cast<char>(std::tolower(character));
  for (size_t i = 0; i < r->buttons.size(); ++i) {
    ButtonRecord& b = r->buttons[i];
    // A mnemonic of 0 means the button has none. Only the typed character is lowered, so 'S'
    // matches a stored 's'.
    if (b.mnemonic == 0 || b.mnemonic != letter) continue;
    QWidget* focused = QApplication::focusWidget();
    const int32_t other = button_of_window(*r, focused);
    set_mark(b, true);
    // The focused button gives up its mark, unless it is the one being pressed, which would
    // otherwise lose the mark just set.
    if (other >= 0 && other != static_cast<int32_t>(i)) set_mark(r->buttons[static_cast<size_t>(other)], false);
    QWidget* pressed = b.window;
    focus(pressed);
    // Posted straight to the ring: a mnemonic press does not reach the dialog's callback, while a
    // click does.
    rtdlg_post_event(b.id, 0, 0);
    return pressed;
  }
  return nullptr;
}

// Works on the button groups, not the focus chain, and returns the target's place in its group
// counted from 1.
int32_t rtdlg_arrow(QWidget* window, int32_t direction) {
  auto& records = dialog_table.records;
  for (size_t d = 0; d < records.size(); ++d) {
    DialogRecord& r = records[d];
    if (r.free) continue;
    for (const auto& group : r.groups) {
      const int32_t n = static_cast<int32_t>(group.size());
      for (int32_t k = 1; k <= n; ++k) {
        if (group[static_cast<size_t>(k - 1)] != window) continue;
        // The places run from 1 to n and wrap. With n = 3, forwards from 3 gives (3 % 3) + 1 = 1,
        // and backwards from 1 gives ((3 + 1 - 2) % 3) + 1 = 3.
        const int32_t to = direction == 1 ? (k % n) + 1 : ((n + k - 2) % n) + 1;
        QWidget* target = group[static_cast<size_t>(to - 1)];
        const bool left_button = button_of_window(r, window) >= 0;
        move_mark(r, button_of_window(r, target), left_button);
        focus(target);
        return to;
      }
    }
  }
  return kRtdlgNotInChain;
}

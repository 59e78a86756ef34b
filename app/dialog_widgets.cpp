// The toolkit's widgets: creation in the dialog's layout units, lookup by
// widget id or window, and the operations on them.
#include "app/dialog_widgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/dialog_controls.h"
#include "app/frame_bars.h"
#include "app/frame_windows.h"
#include "app/window_table.h"
#include "platform/qt_text.h"

namespace {
// Counts bytes of the 8-bit text. Captions and texts kept in the records are cut to this length,
// while the controls themselves are created with the full string.
constexpr size_t kMaxText = 511;
// In pixels and shared by all dialogs. Only a successful rtdlg_add_box writes it; rtdlg_add_box_px
// leaves it alone.
int32_t g_last_box_width = 0;

// Holds pixels once it has been through to_pixels; the records store these pixel values, not
// layout units.
struct Rect {
  int32_t x, y, width, height;
};

// A horizontal unit is a quarter of the dialog's width base, a vertical one an eighth of its
// height base. Multiplying before dividing keeps the fraction until the end: with a width base of
// 7, 10 units give 70 / 4 = 17 pixels, where dividing first would give 10.
Rect to_pixels(const DialogRecord& r, int32_t x, int32_t y, int32_t width, int32_t height) {
  return {x * r.width_base / 4, y * r.height_base / 8, width * r.width_base / 4, height * r.height_base / 8};
}

std::string cut(const std::string& text) { return text.size() > kMaxText ? text.substr(0, kMaxText) : text; }

// Fills the fields that the record kinds share. Fields of one kind, such as type, flags or
// caption, keep their defaults until the caller sets them.
template <class Record>
Record make_record(int32_t id, const Rect& p, QWidget* window) {
  Record rec;
  rec.id = id;
  rec.x = p.x;
  rec.y = p.y;
  rec.width = p.width;
  rec.height = p.height;
  rec.window = window;
  return rec;
}

// Creates the control as a child of the dialog's window. A null result means nothing was created,
// and the callers then return before they add a record or a focus entry, so a failed creation
// leaves the dialog's lists as they were.
QWidget* make_control(DialogRecord& r, const char* cls, const std::string& text, uint32_t style, const Rect& p,
                      int32_t widget, bool set_font) {
  QWidget* w = create_widget_window(cls, text, style, p.x, p.y, p.width, p.height, r.window, widget);
  if (w && set_font) w->setFont(r.font);
  return w;
}

// The mnemonic of a caption: the character after the first "&", lower
// case; 0 when there is none or the "&" ends the caption.
char mnemonic_of(const std::string& caption) {
  const size_t amp = caption.find('&');
  if (amp == std::string::npos || amp + 1 >= caption.size()) return 0;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // accented characters would give where char is signed. "E&xit" gives 'x'.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[amp + 1])));
}

// The first match wins, so of two widgets of one kind with the same id only the earlier can be
// reached by id. Callers test for a result below 0, so kRtdlgNotFound has to stay negative.
template <class Records>
int32_t position_of_id(const Records& records, int32_t id) {
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].id == id) return static_cast<int32_t>(i);
  return kRtdlgNotFound;
}

// Compares window pointers only, so it also serves group boxes, which all carry id 0.
template <class Records>
int32_t position_of_window(const Records& records, const QWidget* window) {
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].window == window) return static_cast<int32_t>(i);
  return -1;
}

int32_t text_pixels(const QFont& font, const std::string& text) { return text_width(font, text); }
}  // namespace

// --- Creation ---

QWidget* rtdlg_add_edit(int32_t dialog, const std::string& text, int32_t type, int32_t widget, int32_t x, int32_t y,
                        int32_t width, int32_t height) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  // Type 4 has a style of its own; the others share a base to which types 2 and 3 add one bit
  // each. Type 3 thus gets 0x50A018C4.
  uint32_t style = type == 4 ? 0x50812081u : 0x50A010C4u;
  if (type == 2) style |= 0x20u;
  if (type == 3) style |= 0x800u;
  const Rect p = to_pixels(*r, x, y, width, height);
  QWidget* w = make_control(*r, "EditBoxClass", text, style, p, widget, true);
  if (!w) return nullptr;
  // The cast is unchecked: create_widget_window must return a QLineEdit for this class and the
  // type 3 style. A change to that mapping has to be matched here.
  if (type == 3) static_cast<QLineEdit*>(w)->setReadOnly(true);
  EditRecord rec = make_record<EditRecord>(widget, p, w);
  rec.type = type;
  r->edits.push_back(rec);
  // Edits, buttons and lists join the focus chain in the order they are added, so the order of the
  // creation calls matters. Texts, boxes, icons and bitmaps are left out.
  rtdlg_add_focus_entry(dialog, kWidgetEdit, w, widget);
  return w;
}

QWidget* rtdlg_add_button(int32_t dialog, const std::string& caption, int32_t flags, int32_t widget, int32_t x,
                          int32_t y, int32_t width, int32_t height) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  // The default bit is tested first, so a button flagged both default and disabled gets the
  // default style.
  const uint32_t style = (flags & kButtonDefault) ? 0x50010001u : (flags & kButtonDisabled) ? 0x58000000u : 0x50010000u;
  const Rect p = to_pixels(*r, x, y, width, height);
  QWidget* w = make_control(*r, "PushButtonClass", caption, style, p, widget, true);
  if (!w) return nullptr;
  ButtonRecord rec = make_record<ButtonRecord>(widget, p, w);
  rec.flags = flags;
  rec.caption = cut(caption);
  rec.mnemonic = mnemonic_of(caption);
  // Taken before the push, so the current size is the position the new record is about to get. The
  // flags must equal kButtonDefault exactly, and a later default button replaces an earlier one
  // here.
  if (flags == kButtonDefault) r->default_button = static_cast<int32_t>(r->buttons.size());
  r->buttons.push_back(rec);
  rtdlg_add_focus_entry(dialog, kWidgetButton, w, widget);
  return w;
}

// Loads the caption by its id into a local buffer, then goes the same way as a button with a
// literal caption, mnemonic included.
QWidget* rtdlg_add_button_id(int32_t dialog, int32_t caption_id, int32_t flags, int32_t widget, int32_t x,
                             int32_t y, int32_t width, int32_t height) {
  char caption[257];
  load_text_id(caption_id, caption, sizeof caption);
  return rtdlg_add_button(dialog, caption, flags, widget, x, y, width, height);
}

QWidget* rtdlg_add_text(int32_t dialog, const std::string* text, int32_t align, int32_t widget, int32_t x,
                        int32_t y, int32_t width, int32_t height) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  // The sign of the alignment is dropped, so -2 and 2 give the same style and the record holds 2.
  align = std::abs(align);
  // A width of -1 takes one layout unit per byte of the text, at least 1. Twelve bytes with a
  // width base of 8 make 12 * 8 / 4 = 24 pixels.
  if (width == -1) width = text && !text->empty() ? static_cast<int32_t>(text->size()) : 1;
  const uint32_t style = align == 2 ? 0x50000001u : align == 3 ? 0x50000002u : 0x50000000u;
  const Rect p = to_pixels(*r, x, y, width, height);
  // A null text is shown and recorded as an empty string.
  const std::string shown = text ? *text : std::string();
  QWidget* w = make_control(*r, "StaticClass", shown, style, p, widget, true);
  if (!w) return nullptr;
  TextRecord rec = make_record<TextRecord>(widget, p, w);
  rec.align = align;
  rec.text = cut(shown);
  r->texts.push_back(rec);
  return w;
}

namespace {
// Common end of both box functions; the rectangle is already in pixels. It looks the dialog up
// itself because rtdlg_add_box_px passes the index on unchecked. The value is only stored in the
// record; black also picks the style.
QWidget* add_box(int32_t dialog, int32_t widget, int32_t value, int32_t black, const Rect& p, bool set_font) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  QWidget* w = make_control(*r, "StaticClass", "", black ? 0x50000004u : 0x50001000u, p, widget, set_font);
  if (!w) return nullptr;
  BoxRecord rec = make_record<BoxRecord>(widget, p, w);
  rec.black = black;
  rec.value = value;
  r->boxes.push_back(rec);
  return w;
}
}  // namespace

QWidget* rtdlg_add_box(int32_t dialog, int32_t widget, int32_t value, int32_t black, int32_t x, int32_t y,
                       int32_t width, int32_t height) {
  // The record is needed here for its unit bases, before add_box looks it up again.
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  const Rect p = to_pixels(*r, x, y, width, height);
  QWidget* w = add_box(dialog, widget, value, black, p, true);
  // A failed creation keeps the width of the previous box.
  if (w) g_last_box_width = p.width;
  return w;
}

// Position and size are pixels and are used as given, without the dialog's unit bases.
QWidget* rtdlg_add_box_px(int32_t dialog, int32_t widget, int32_t value, int32_t black, int32_t x, int32_t y,
                          int32_t width, int32_t height) {
  return add_box(dialog, widget, value, black, Rect{x, y, width, height}, true);
}

// Gives 0 until rtdlg_add_box has succeeded once.
int32_t last_box_pixel_width() { return g_last_box_width; }

QWidget* rtdlg_add_icon(int32_t dialog, int32_t widget, int32_t x, int32_t y, int32_t width, int32_t height) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  Rect p = to_pixels(*r, x, y, width, height);
  // Runs after the conversion so that the icon size has the last word over the width and height
  // the caller gave; the position still comes from the layout units.
  get_icon_size(p.width, p.height);
  QWidget* w = make_control(*r, "IconClass", "", 0x50000000u, p, widget, false);
  if (!w) return nullptr;
  r->icons.push_back(make_record<WidgetRecord>(widget, p, w));
  return w;
}

// A group box has no id of its own: it is recorded with id 0, find_widget does not know its kind,
// and only find_widget_by_window can find it. It uses the button class with another style, but
// gets no focus entry.
QWidget* rtdlg_add_group_box(int32_t dialog, const std::string& caption, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  const Rect p = to_pixels(*r, x, y, width, height);
  QWidget* w = make_control(*r, "PushButtonClass", caption, 0x50000007u, p, 0, true);
  if (!w) return nullptr;
  w->lower();  // the widgets it frames stay above it
  GroupBoxRecord rec = make_record<GroupBoxRecord>(0, p, w);
  rec.caption = cut(caption);
  r->group_boxes.push_back(rec);
  return w;
}

namespace {
// Returns the index in the window table, not the position in the dialog's list. The record keeps
// both that index and the widget, since moving such a window goes through its table entry.
int32_t add_gwindow(int32_t dialog, int32_t widget, Rect p, int32_t border, GwindowPaint paint) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return kRtdlgBadDialog;
  const int32_t index = create_gwindow(r->window, p.x, p.y, p.width, p.height, border);
  // The creation error goes to the caller unchanged, with nothing recorded.
  if (index < 0) return index;
  GwindowRecord rec = make_record<GwindowRecord>(widget, p, window_widget(index));
  rec.window_index = index;
  rec.paint = paint;
  r->gwindows.push_back(rec);
  show_window_entry(index);  // known by its record, so that its paint function draws it
  return index;
}
}  // namespace

int32_t rtdlg_add_gwindow(int32_t dialog, int32_t widget, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t border, GwindowPaint paint) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return kRtdlgBadDialog;
  return add_gwindow(dialog, widget, to_pixels(*r, x, y, width, height), border, paint);
}

int32_t rtdlg_add_square_gwindow(int32_t dialog, int32_t widget, int32_t x, int32_t y, int32_t width,
                                 int32_t height, int32_t border, GwindowPaint paint) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return kRtdlgBadDialog;
  Rect p = to_pixels(*r, x, y, width, height);
  // Squared after the conversion, because horizontal and vertical units differ in size. With bases
  // 8 and 16, 40 x 30 units are 80 x 60 pixels and become 60 x 60.
  p.width = p.height = std::min(p.width, p.height);
  return add_gwindow(dialog, widget, p, border, paint);
}

QWidget* rtdlg_add_list(int32_t dialog, uint32_t style, int32_t widget, int32_t x, int32_t y, int32_t width,
                        int32_t height) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  const char* cls = "ListBoxClass";
  // A negative id asks for the other list class. It is made positive before it is recorded, so
  // later calls must look the list up by the positive id.
  if (widget < 0) {
    cls = "ListBox";
    widget = -widget;
  }
  Rect p = to_pixels(*r, x, y, width, height);
  // Trims the height to whole rows of the height base and adds 2 pixels: with a base of 16, 100
  // pixels become 6 * 16 + 2 = 98. Style 256 keeps the exact height. The test on the base also
  // prevents a division by zero.
  if (style != 256 && r->height_base > 0) p.height = p.height / r->height_base * r->height_base + 2;
  QWidget* w = make_control(*r, cls, "", style | 0x50B00081u, p, widget, false);
  if (!w) return nullptr;
  ListRecord rec = make_record<ListRecord>(widget, p, w);
  // Keeps the style as the caller gave it, without the bits added for creation.
  rec.style = static_cast<int32_t>(style);
  r->lists.push_back(rec);
  rtdlg_add_focus_entry(dialog, kWidgetList, w, widget);
  return w;
}

// The control receives the whole text, the record a cut copy. Bitmaps have no kind in find_widget,
// so they are reached through the dialog's list only.
QWidget* rtdlg_add_bitmap(int32_t dialog, int32_t widget, int32_t value, const std::string& text, int32_t x,
                          int32_t y, int32_t width, int32_t height) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return nullptr;
  const Rect p = to_pixels(*r, x, y, width, height);
  QWidget* w = make_control(*r, "BitmapClass", text, 0x5000000Bu, p, widget, false);
  if (!w) return nullptr;
  BitmapRecord rec = make_record<BitmapRecord>(widget, p, w);
  rec.value = value;
  rec.text = cut(text);
  r->bitmaps.push_back(rec);
  return w;
}

// Does nothing when the dialog has no record.
void rtdlg_add_focus_entry(int32_t dialog, int32_t kind, QWidget* window, int32_t widget) {
  if (DialogRecord* r = rtdlg_record(dialog)) r->focus_chain.push_back(FocusEntry{kind, window, widget});
}

// --- Lookup ---

int32_t find_widget(int32_t dialog, int32_t kind, int32_t widget) {
  // This function indexes the table directly, so the range must be tested first. The result is a
  // position in the list of that kind, or a negative code that most callers pass on as their own
  // result.
  if (dialog < 0 || dialog >= static_cast<int32_t>(dialog_table.records.size())) return kRtdlgBadDialog;
  const DialogRecord& r = dialog_table.records[static_cast<size_t>(dialog)];
  switch (kind) {
    case kWidgetEdit: return position_of_id(r.edits, widget);
    case kWidgetList: return position_of_id(r.lists, widget);
    case kWidgetButton: return position_of_id(r.buttons, widget);
    case kWidgetText: return position_of_id(r.texts, widget);
    case kWidgetBox: return position_of_id(r.boxes, widget);
    case kWidgetIcon: return position_of_id(r.icons, widget);
    case kWidgetGwindow: return position_of_id(r.gwindows, widget);
    default: return kRtdlgBadKind;
  }
}

// Searches the dialogs in use, in table order, and gives both the dialog and the position in its
// list. Both outputs are set to -1 first, so they hold no stale index after a failure.
int32_t find_widget_by_window(int32_t& dialog, int32_t& position, const QWidget* window, int32_t kind) {
  dialog = -1;
  position = -1;
  auto& records = dialog_table.records;
  for (size_t d = 0; d < records.size(); ++d) {
    const DialogRecord& r = records[d];
    if (r.free) continue;
    int32_t at = -1;
    switch (kind) {
      case kWidgetEdit: at = position_of_window(r.edits, window); break;
      case kWidgetList: at = position_of_window(r.lists, window); break;
      case kWidgetButton: at = position_of_window(r.buttons, window); break;
      case kWidgetText: at = position_of_window(r.texts, window); break;
      case kWidgetBox: at = position_of_window(r.boxes, window); break;
      case kWidgetIcon: at = position_of_window(r.icons, window); break;
      case kWidgetGroupBox: at = position_of_window(r.group_boxes, window); break;
      // Reached only once a dialog in use is examined; with none, an unknown kind gives -1
      // instead.
      default: return kRtdlgBadKind;
    }
    if (at >= 0) {
      dialog = static_cast<int32_t>(d);
      position = at;
      return dialog;
    }
  }
  return -1;
}

// --- Operations ---

int32_t set_widget_text(int32_t dialog, int32_t widget, const std::string& text) {
  const int32_t at = find_widget(dialog, kWidgetEdit, widget);
  if (at < 0) return at;
  // The whole text goes to the control; unlike a static text, the record keeps no copy.
  set_control_text(dialog_table.records[static_cast<size_t>(dialog)].edits[static_cast<size_t>(at)].window,
                   from_cp1252(text));
  return 1;
}

int32_t set_static_text(int32_t dialog, int32_t widget, const std::string& text) {
  // An empty table or a negative dialog gives 0 here, not the kRtdlgBadDialog that find_widget
  // would return. An index past the end still gives that code.
  if (dialog_table.records.empty() || dialog < 0) return 0;
  const int32_t at = find_widget(dialog, kWidgetText, widget);
  if (at < 0) return at;
  TextRecord& t = dialog_table.records[static_cast<size_t>(dialog)].texts[static_cast<size_t>(at)];
  t.text = cut(text);
  // Shows the cut copy, so after this call the control and its record hold the same text.
  set_control_text(t.window, from_cp1252(t.text));
  return 1;
}

int32_t rtdlg_get_edit_text(int32_t dialog, int32_t widget, char* buffer, int32_t maximum) {
  const int32_t at = find_widget(dialog, kWidgetEdit, widget);
  // The buffer is left untouched on this and the next early return, and 0 is also the result for
  // an empty text. Callers should not read the buffer on 0 unless they filled it beforehand.
  if (at < 0) return 0;
  auto* edit = qobject_cast<QLineEdit*>(
      dialog_table.records[static_cast<size_t>(dialog)].edits[static_cast<size_t>(at)].window.data());
  if (!edit) return 0;
  std::string line = to_cp1252(edit->text().section('\n', 0, 0));
  if (line.size() > kMaxText) line.resize(kMaxText);
  // A negative maximum counts as 0. The maximum excludes the terminator, so the buffer needs
  // maximum + 1 bytes: with a maximum of 4, "Hello" is stored as "Hell" with the zero at index 4,
  // and 4 is returned.
  const size_t n = std::min(line.size(), static_cast<size_t>(std::max(maximum, 0)));
  std::memcpy(buffer, line.data(), n);
  buffer[n] = '\0';
  return static_cast<int32_t>(n);
}

// The character at last is not included: first 2 and last 5 select three characters. The result is
// 1 once the record is found, even if its window is no line edit.
int32_t rtdlg_select_edit_text(int32_t dialog, int32_t widget, int32_t first, int32_t last) {
  const int32_t at = find_widget(dialog, kWidgetEdit, widget);
  if (at < 0) return at;
  if (auto* edit = qobject_cast<QLineEdit*>(
          dialog_table.records[static_cast<size_t>(dialog)].edits[static_cast<size_t>(at)].window.data()))
    edit->setSelection(first, last - first);
  return 1;
}

int32_t rtdlg_add_list_text(int32_t dialog, int32_t widget, const std::string& text, int32_t scroll) {
  const int32_t at = find_widget(dialog, kWidgetList, widget);
  if (at < 0) return at;
  auto* list = qobject_cast<QListWidget*>(
      dialog_table.records[static_cast<size_t>(dialog)].lists[static_cast<size_t>(at)].window.data());
  if (!list) return 1;
  list->addItem(from_cp1252(text));
  // Scrolls to the last row, which is the new one as long as the list is not sorted.
  if (scroll) list->scrollToItem(list->item(list->count() - 1), QAbstractItemView::PositionAtTop);
  return 1;
}

namespace {
// The record of a widget of kind 1, 2, 3, 9, 10, 11 or 17, or null.
WidgetRecord* widget_record(int32_t dialog, int32_t kind, int32_t widget) {
  // find_widget rejects unknown dialogs, ids and kinds, so the switch below only picks the list.
  // The pointer goes straight into that list's storage: do not keep it across a call that adds a
  // widget of the same kind.
  const int32_t at = find_widget(dialog, kind, widget);
  if (at < 0) return nullptr;
  DialogRecord& r = dialog_table.records[static_cast<size_t>(dialog)];
  const size_t i = static_cast<size_t>(at);
  switch (kind) {
    case kWidgetEdit: return &r.edits[i];
    case kWidgetList: return &r.lists[i];
    case kWidgetButton: return &r.buttons[i];
    case kWidgetText: return &r.texts[i];
    case kWidgetBox: return &r.boxes[i];
    case kWidgetIcon: return &r.icons[i];
    case kWidgetGwindow: return &r.gwindows[i];
    default: return nullptr;
  }
}
}  // namespace

// Success is 0 here, where the other operations return 1.
int32_t show_widget(int32_t dialog, int32_t kind, int32_t widget, int32_t show) {
  if (kind != kWidgetEdit && kind != kWidgetList && kind != kWidgetText) return kRtdlgBadKind;
  // Looked up first to have the error code to return; after that widget_record cannot give null.
  // Its window still can be null and is tested separately.
  const int32_t at = find_widget(dialog, kind, widget);
  if (at < 0) return at;
  if (QWidget* w = widget_record(dialog, kind, widget)->window) {
    w->setVisible(show != 0);
    if (show) w->update();
  }
  return 0;
}

int32_t rtdlg_move_widget(int32_t dialog, int32_t kind, int32_t widget, int32_t x, int32_t y, int32_t width,
                          int32_t height) {
  if (kind != kWidgetList && kind != kWidgetText && kind != kWidgetBox && kind != kWidgetGwindow)
    return kRtdlgBadKind;
  const int32_t at = find_widget(dialog, kind, widget);
  if (at < 0) return at;
  const Rect p = to_pixels(dialog_table.records[static_cast<size_t>(dialog)], x, y, width, height);
  // Tested before the record is changed, so a refused move leaves record and window as they were.
  // One unit of height with a base of 7 is 7 / 8 = 0 pixels and is refused.
  if (p.width < 1 || p.height < 1) return kRtdlgTooSmall;
  WidgetRecord* rec = widget_record(dialog, kind, widget);
  rec->x = p.x;
  rec->y = p.y;
  rec->width = p.width;
  rec->height = p.height;
  // The cast holds because widget_record takes this kind from the list of GwindowRecord. Such a
  // window is moved through its window table entry, the other kinds directly in Qt.
  if (kind == kWidgetGwindow) {
    move_window_entry(static_cast<GwindowRecord*>(rec)->window_index, p.x, p.y, p.width, p.height);
  } else if (rec->window) {
    rec->window->setGeometry(p.x, p.y, p.width, p.height);
    rec->window->update();
  }
  return 1;
}

// Accepts the same three kinds that enter the focus chain. The result is 1 for a found record even
// when its window is gone and no focus moves.
int32_t rtdlg_set_focus(int32_t dialog, int32_t kind, int32_t widget) {
  if (kind != kWidgetEdit && kind != kWidgetList && kind != kWidgetButton) return kRtdlgBadKind;
  const int32_t at = find_widget(dialog, kind, widget);
  if (at < 0) return at;
  if (QWidget* w = widget_record(dialog, kind, widget)->window) w->setFocus(Qt::OtherFocusReason);
  return 1;
}

void rtdlg_point_at_widget(int32_t dialog, int32_t kind, int32_t widget, int32_t x, int32_t y) {
  if (kind != kWidgetEdit && kind != kWidgetButton) return;
  WidgetRecord* rec = widget_record(dialog, kind, widget);
  if (!rec || !rec->window) return;
  const DialogRecord& r = dialog_table.records[static_cast<size_t>(dialog)];
  // The offset is in layout units from the widget's top left corner, so x 0 and y 0 put the
  // pointer exactly on that corner.
  const QPoint origin = rec->window->mapToGlobal(QPoint(0, 0));
  set_cursor_screen_pos(origin.x() + x * r.width_base / 4, origin.y() + y * r.height_base / 8);
}

QWidget* rtdlg_box_window(int32_t dialog, int32_t widget) {
  WidgetRecord* rec = widget_record(dialog, kWidgetBox, widget);
  return rec ? rec->window.data() : nullptr;
}

// Only stores the value in the button's record; auto_repeat_of_window reads it back for code that
// knows just the window.
int32_t rtdlg_set_auto_repeat(int32_t dialog, int32_t widget, int32_t value) {
  const int32_t at = find_widget(dialog, kWidgetButton, widget);
  if (at < 0) return at;
  dialog_table.records[static_cast<size_t>(dialog)].buttons[static_cast<size_t>(at)].auto_repeat = value;
  return 1;
}

int32_t auto_repeat_of_window(const QWidget* button) {
  int32_t dialog = -1, at = -1;
  // An unknown window gives 0, the same as a button whose value was set to 0.
  if (find_widget_by_window(dialog, at, button, kWidgetButton) < 0) return 0;
  return dialog_table.records[static_cast<size_t>(dialog)].buttons[static_cast<size_t>(at)].auto_repeat;
}

// Gives 0 for a window that is not a recorded icon.
int32_t icon_id_of_window(const QWidget* window) {
  int32_t dialog = -1, at = -1;
  if (find_widget_by_window(dialog, at, window, kWidgetIcon) < 0) return 0;
  return dialog_table.records[static_cast<size_t>(dialog)].icons[static_cast<size_t>(at)].id;
}

// Converts pixels back to layout units. The added 1 makes up for the truncation: 50 pixels with a
// base of 8 give 200 / 8 + 1 = 26 units, which is 52 pixels again and holds the text. Dialog -1
// measures in the application's font and -2 in the toolkit's dialog font, so neither needs a
// dialog record.
int32_t rtdlg_text_width(int32_t dialog, const std::string& text) {
  const int32_t base = toolkit_fonts.char_width + 1;
  if (dialog == -1) return text_pixels(QApplication::font(), text) * 4 / base + 1;
  if (dialog == -2) return text_pixels(toolkit_fonts.dialog, text) * 4 / base + 1;
  const DialogRecord* r = rtdlg_record(dialog);
  // Also guards the division below.
  if (!r || r->width_base <= 0) return 0;
  return text_pixels(r->font, text) * r->width_divisor / r->width_base + 1;
}

// Measures in the fixed font, but the units are still those of the toolkit's character width, so
// the result fits layouts made with that base.
int32_t rtdlg_fixed_text_width(const std::string& text) {
  return text_pixels(toolkit_fonts.fixed, text) * 4 / (toolkit_fonts.char_width + 1) + 1;
}

// Searches the active dialog only and takes the first button whose flags equal kButtonDefault. The
// id is set to 0 first, so it is 0 whenever null is returned for want of a button.
QWidget* rtdlg_default_button(int32_t& widget) {
  widget = 0;
  const DialogRecord* r = rtdlg_record(dialog_table.active);
  if (!r) return nullptr;
  for (const ButtonRecord& b : r->buttons) {
    if (b.flags == kButtonDefault) {
      widget = b.id;
      return b.window;
    }
  }
  return nullptr;
}

int32_t rtdlg_delete_box(int32_t dialog, int32_t widget) {
  const int32_t at = find_widget(dialog, kWidgetBox, widget);
  if (at < 0) return at;
  BoxRecord& b = dialog_table.records[static_cast<size_t>(dialog)].boxes[static_cast<size_t>(at)];
  destroy_widget_window(b.window);
  // The record is blanked in place rather than erased, so the positions of the boxes after it do
  // not shift. The window has to be destroyed before this, as the assignment drops the pointer to
  // it.
  b = BoxRecord{};
  return 1;
}

int32_t rtdlg_delete_bitmaps(int32_t dialog) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return kRtdlgBadDialog;
  // The windows go first, because clearing the list discards the only pointers this record keeps
  // to them. Unlike a deleted box, the bitmap records are removed altogether.
  for (BitmapRecord& b : r->bitmaps) destroy_widget_window(b.window);
  r->bitmaps.clear();
  r->bitmaps.shrink_to_fit();
  return 1;
}

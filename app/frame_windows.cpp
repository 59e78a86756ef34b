/*
 * Creates, shows, moves, draws on and destroys the program's windows, which callers name by their
 * index in window_table: entry 0 is the parent of top-level windows and entry 1 is the frame.
 * create_frame_window comes first, as it sets up the table and the window classes; the other
 * creators then go through make_window, which fills an entry with the widget, its surface and its
 * callback. Drawing goes to that surface, or to the printer's page during a print. In a hidden run
 * entries are marked shown while their widgets stay off the screen. destroy_frame_windows takes
 * everything down again.
 */
#include "app/frame_windows.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <strings.h>

#include <algorithm>

#include "app/command_line.h"
#include "app/command_path.h"
#include "app/dialog_controls.h"
#include "app/dialog_toolkit.h"
#include "app/frame_bars.h"
#include "app/frame_menu.h"
#include "app/toolboxes.h"
#include "app/window_classes.h"
#include "app/window_table.h"
#include "app/window_timers.h"
#include "documents/frame_services.h"
#include "geometry/upcalls.h"
#include "graphics/device_context.h"
#include "graphics/painter_device_context.h"
#include "graphics/view_window.h"
#include "platform/qt_text.h"
#include "print/print_job.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/upcalls.h"

FramePlacement frame_placement;

namespace {
int32_t g_windows_created = 0;
int32_t g_title_band = 0;
int32_t g_view_index = -1;
int32_t g_show_command = 1;

bool hidden() { return hidden_mode() != 0; }

int32_t sizing_frame() { return QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth); }

// Without a primary screen a size of 1024 x 768 is assumed, so the placement is not worked out
// from zero.
QSize screen_size() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize(1024, 768);
}

// Red is in the low byte, then green, then blue: 0x0000ff is pure red.
QColor colour_of(int32_t value) {
  return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// Null for an index outside the table. A valid entry can still have a null handle, so code that
// needs the widget tests both.
WindowEntry* entry(int32_t index) {
  return window_index_valid(index) ? &window_table.entries[index] : nullptr;
}

// Window flags of a top-level window from the style bits.
Qt::WindowFlags top_level_flags(uint32_t style, bool tool) {
  Qt::WindowFlags f = tool ? Qt::Tool : Qt::Window;
  // Switches off Qt's default title bar and buttons, so that just the ones added below appear.
  f |= Qt::CustomizeWindowHint;
  // The whole mask must match: a style with only some of kWsCaption's bits gets no title.
  if ((style & kWsCaption) == kWsCaption) f |= Qt::WindowTitleHint;
  if (style & kWsSysMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & kWsMinimizeBox) f |= Qt::WindowMinimizeButtonHint;
  if (style & kWsMaximizeBox) f |= Qt::WindowMaximizeButtonHint;
  return f;
}

// Makes a window of the class and fills its table entry; -1 when the parent
// is not in use.
int32_t make_window(const char* cls, int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t colour, uint32_t style, void (*callback)(int32_t), int32_t user_value,
                    bool dialog_frame, bool tool) {
  const bool caption = (style & kWsCaption) == kWsCaption;
  // The caller's position counts from inside the frame's border and title, while the offset added
  // further down is the frame's outer corner. With a border of 4 and a caption of 20, (10, 10)
  // becomes (14, 34) here.
  if (caption && parent == 1 && !tool) {
    x += sizing_frame();
    y += caption_height() + sizing_frame();
  }
  // The lower edge of the title of a captioned window without a parent: y 40, caption 20 and
  // border 4 give 64.
  if (parent == 0 && caption) g_title_band = y + caption_height() + sizing_frame();
  // Tested before a slot is allocated, so a bad parent takes no table entry.
  if (!window_index_valid(parent)) return -1;
  width = std::max(width, 4);
  height = std::max(height, 4);

  QWidget* parent_widget = window_table.entries[parent].handle.data();
  // A caption, the popup style or the tool flag makes a window top level even when it has a
  // parent. Qt still deletes it together with that parent.
  const bool top_level = parent == 0 || caption || (style & kWsPopup) || tool;
  const int32_t index = alloc_window_slot();
  QWidget* w = create_class_window(cls, parent_widget);
  if (!w) return -1;
  if (top_level) {
    // Qt::Widget is zero and adds nothing. The flags are set before the position and size, since
    // setting them can rebuild the native window.
    w->setWindowFlags(top_level_flags(style, tool) | (dialog_frame ? Qt::Dialog : Qt::Widget));
    QPoint at(x, y);
    if (parent_widget && parent != 0) at += parent_widget->window()->frameGeometry().topLeft();
    w->move(at);
    w->resize(width, height);
    // Without a sizing border the minimum and maximum sizes are made equal; move_window_entry
    // recognises a fixed window by that.
    if (!(style & kWsThickFrame) && !dialog_frame) w->setFixedSize(width, height);
  } else {
    if (parent == 1) y += get_menu_bar_height();  // the frame's client area starts below its menu
    w->setGeometry(x, y, width, height);
    w->hide();  // a child window is shown only when asked
  }
  // Done once the widget has its size, and before the surface is stored in the entry below.
  if (auto* pw = dynamic_cast<ProgramWindow*>(w)) pw->fit_surface();
  WindowEntry& e = window_table.entries[index];
  e.handle = w;
  e.parent = parent;
  e.width = width;
  e.height = height;
  e.colour = colour;
  e.dc = nullptr;
  // A dialog keeps a null surface, so clear_window skips it and draw_on reaches it only by way of
  // the printer.
  if (auto* pw = dynamic_cast<ProgramWindow*>(w); pw && !dialog_frame) e.dc = pw->surface();
  e.callback = callback;
  e.user_value = user_value;
  e.in_use = 1;
  e.shown = 0;
  return index;
}

// The placement keys of [display options]; each missing key keeps the value
// given.
int32_t placement_int(const char* key, int32_t def) { return ini_get_int(key, def); }
}  // namespace

int32_t title_band_height() { return g_title_band; }
int32_t windows_created() { return g_windows_created; }
int32_t view_window_index() { return g_view_index; }
void set_start_show_command(int32_t show) { g_show_command = show; }

void read_window_placement_for(int32_t sw, int32_t sh) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("display options");
  FramePlacement& p = frame_placement;
  // save_window_placement writes 0 for maximised and 1 for normal; 2 therefore means that no
  // placement has been saved.
  p.normal = placement_int("normal", 2);
  if (p.normal != 2) {
    p.left = placement_int("left", 0);
    p.top = placement_int("top", 0);
    p.width = placement_int("width", sw);
    p.height = placement_int("height", sh);
  } else if (sw < 800) {
    p.left = 0;
    p.top = 0;
    p.width = sw;
    p.height = sh;
  } else {
    // On a 1920 x 1080 screen: top 38, left 80, height 820, and width the smaller of 1094 (1.4
    // times 782) and 1494, so 1094. The second limit decides on a tall screen: 1080 x 1920 gives
    // 840 instead of 1947.
    p.top = sh / 28;
    p.left = sw / 24;
    p.height = sh * 76 / 100;
    p.width = std::min((p.height - p.top) * 14 / 10, sw * 82 / 100 - p.left);
    const std::string name = QFileInfo(QString::fromStdString(main_ini_path())).fileName().toStdString();
    if (strcasecmp(name.c_str(), "vistrane2.ini") == 0 || strcasecmp(name.c_str(), "vtuser2.ini") == 0) {
      // With either of these ini names the default frame is shifted, so it does not exactly cover
      // one placed by the plain defaults.
      p.top += 16;
      p.left += 20;
    }
  }
  // At least 80 pixels must remain on the screen: at a width of 1920 a left of 1840 stays, while
  // 1841 goes back to 0.
  if (p.left < 0 || p.left > sw - 80) p.left = 0;
  if (p.top < 0 || p.top > sh - 80) p.top = 0;
  // The current value is the default, so a key missing from the ini leaves a switch as it was set
  // before.
  p.nomove = placement_int("nomove", p.nomove);
  p.noquit = placement_int("noquit", p.noquit);
  p.ontop = placement_int("ontop", p.ontop);
}

void read_window_placement() {
  const QSize s = screen_size();
  read_window_placement_for(s.width(), s.height());
}

// Returns 1 at once when the windows exist. The table must be ready before the first window is
// made, and the placement read before the style and position are chosen from it.
int32_t create_frame_window() {
  if (g_windows_created) return 1;
  clear_command_path();
  init_toolbox_table();
  const QSize screen = screen_size();
  init_window_table(screen.width(), screen.height());
  if (!register_window_classes()) return 0;
  read_window_placement();
  uint32_t style = kWsCaption | kWsClipChildren;
  // nomove removes more than moving: the close, minimise and maximise buttons go too, and
  // make_window then fixes the size.
  if (!frame_placement.nomove) style |= kWsSysMenu | kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox;
  const FramePlacement& p = frame_placement;
  int32_t index = create_child_window(0, p.left, p.top, p.width, p.height, 251, style, nullptr, 0);
  // The rest of the code addresses the frame as entry 1, so any other slot counts as failure.
  if (index != 1) return 0;
  QWidget* frame = window_table.entries[1].handle.data();
  frame->setWindowTitle("Vistrane");
  frame->setMinimumHeight(200);  // the frame is never sized below 200 pixels high
  install_frame_accelerators(frame, 100);
  // Drawing addressed to entry 0 lands on the frame's surface.
  window_table.entries[0].dc = window_table.entries[1].dc;
  // Set before the window id is read and before the frame is shown, because changing a flag can
  // replace the native window and hides a visible one.
  if (p.ontop) frame->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Queue");
  ini_write_string("BaseW", std::to_string(static_cast<long long>(frame->winId())).c_str());
  maximize_if_saved(1);
  g_windows_created = 1;
  load_preferences();
  return 1;
}

int32_t create_child_window(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t colour, uint32_t style, void (*callback)(int32_t), int32_t user_value) {
  return make_window("VT", parent, x, y, width, height, colour, style, callback, user_value, false, false);
}

int32_t create_dialog_window(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t colour, uint32_t style, void (*callback)(int32_t), int32_t user_value) {
  // A dialog keeps only Move of its system menu: no minimize, maximize or
  // close buttons and no sizing.
  style &= ~(kWsMinimizeBox | kWsMaximizeBox | kWsThickFrame | kWsSysMenu);
  // The caption is always added, which makes each dialog a top-level window whatever style was
  // passed.
  int32_t index = make_window("DialogBoxClass", parent, x, y, width, height, colour, style | kWsCaption,
                              callback, user_value, true, false);
  // make_window leaves dialogs resizable, so the size is fixed here with the same lower limit of
  // 4.
  if (QWidget* w = window_widget(index)) w->setFixedSize(std::max(width, 4), std::max(height, 4));
  return index;
}

int32_t create_toolbox_window(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t colour, uint32_t style, void (*callback)(int32_t), int32_t user_value) {
  // Style 0 asks for the default set. The popup bit also decides whether this is a tool window; a
  // style with neither popup nor caption gives a child inside its parent.
  if (style == 0) style = kWsPopup | kWsCaption | kWsSysMenu | kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox;
  return make_window("ToolBoxClass", parent, x, y, width, height, colour, style, callback, user_value, false,
                     (style & kWsPopup) != 0);
}

int32_t create_mstoolbox_window(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t colour, uint32_t style, void (*callback)(int32_t), int32_t user_value) {
  // The default lacks the sizing border, so unlike the toolbox above this window has a fixed size.
  if (style == 0) style = kWsPopup | kWsCaption | kWsSysMenu | kWsMinimizeBox | kWsMaximizeBox;
  return make_window("MSToolBoxClass", parent, x, y, width, height, colour, style, callback, user_value, false,
                     (style & kWsPopup) != 0);
}

int32_t create_gwindow(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height, int32_t border) {
  const QColor face = QApplication::palette().color(QPalette::Button);
  // Packed in the order colour_of unpacks: red 255, green 128, blue 0 give 33023.
  const int32_t colour = face.red() | face.green() << 8 | face.blue() << 16;
  int32_t index = make_window("GWindowClass", parent, x, y, width, height, colour,
                              kWsChild | (border ? kWsBorder : 0), nullptr, 0, false, false);
  if (QWidget* w = window_widget(index); w && border) w->setStyleSheet("border: 1px solid black");
  return index;
}

// The position is relative to the frame's area below the menu. One view index is kept, and a
// second call would overwrite it; create_view_host tests for an existing view first.
int32_t create_view_window(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!window_index_valid(1)) return -1;
  int32_t index = make_window("vwwindow", 1, x, y, width, height, 0, kWsChild | kWsBorder | kWsClipChildren,
                              nullptr, 0, false, false);
  if (index < 0) return index;
  QWidget* view = window_table.entries[index].handle.data();
  view->setWindowTitle(" ");
  set_view_window(view);
  set_window_timer_proc(index, view_timer_tick);
  g_view_index = index;
  return index;
}

// Entry 0 is refused. Deleting the widget also deletes its child widgets, whose handles then read
// null; the loop at the end finds their entries by that.
void destroy_window_entry(int32_t index) {
  if (index < 1 || index >= window_table.count) return;
  WindowEntry& e = window_table.entries[index];
  // Timers belong to the index, which a later window may take over, so they end with the window.
  kill_window_timers(index);
  if (index == g_view_index) {
    // The graphics side must let go of the view before its widget is deleted.
    set_view_window(nullptr);
    g_view_index = -1;
  }
  delete e.handle.data();
  e = WindowEntry{};
  // Windows that lived inside the destroyed one are gone with it.
  for (int32_t i = 1; i < window_table.count; ++i) {
    WindowEntry& c = window_table.entries[i];
    if (c.in_use && c.handle.isNull() && i != index) {
      kill_window_timers(i);
      if (i == g_view_index) {
        set_view_window(nullptr);
        g_view_index = -1;
      }
      c = WindowEntry{};
    }
  }
}

void destroy_frame_windows() {
  kill_all_window_timers();
  forget_frame_bars();
  // Goes from the last entry down so that the frame goes last. in_use is read afresh on each step
  // because one destroy can clear several entries.
  for (int32_t i = window_table.count - 1; i >= 1; --i) {
    if (window_table.entries[i].in_use) destroy_window_entry(i);
  }
  unregister_window_classes();
  free_toolbox_table();
  free_window_table();
  g_view_index = -1;
  g_windows_created = 0;
}

void show_window_entry(int32_t index) {
  WindowEntry* e = entry(index);
  if (!e || e->shown) return;
  if (!hidden() && e->handle) e->handle->show();
  // Set in a hidden run too: clear_window works only on entries marked shown.
  e->shown = 1;
}

void show_frame_window() {
  WindowEntry* e = entry(1);
  if (!e || e->shown) return;
  if (!hidden() && e->handle) {
    // Only a saved 0 opens maximised; the default placement (2) opens at its normal size.
    if (frame_placement.normal == 0) e->handle->showMaximized();
    else e->handle->showNormal();
  }
  e->shown = 1;
}

void maximize_if_saved(int32_t index) {
  WindowEntry* e = entry(index);
  if (!e || !e->handle || hidden() || frame_placement.normal != 0) return;
  e->handle->showMaximized();
  // Marks the entry shown, so a later show_frame_window returns early and leaves the maximised
  // state alone.
  e->shown = 1;
}

void hide_window_entry(int32_t index) {
  if (index < 1) return;
  WindowEntry* e = entry(index);
  if (!e) return;
  if (e->handle) e->handle->hide();
  e->shown = 0;
}

void bring_window_to_top(int32_t index) {
  WindowEntry* e = entry(index);
  if (!e || !e->handle || hidden()) return;
  e->handle->raise();
  e->handle->show();
}

void move_window_entry(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) {
  WindowEntry* e = entry(index);
  if (!e || !e->handle) return;
  QWidget* w = e->handle.data();
  // A fixed window would hold a plain resize to its old size, so its limits are moved first.
  if (w->minimumSize() == w->maximumSize()) w->setFixedSize(width, height);
  if (w->isWindow()) {
    // Top-level positions are screen coordinates here; the parent's corner, which make_window adds
    // at creation, is not added.
    w->move(x, y);
    w->resize(width, height);
  } else {
    if (e->parent == 1) y += get_menu_bar_height();
    w->setGeometry(x, y, width, height);
  }
  if (auto* pw = dynamic_cast<ProgramWindow*>(w)) pw->fit_surface();
  w->update();
  e->width = width;
  e->height = height;
}

void move_window_entry_bordered(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) {
  // Two pixels are added to the height alone: 20 becomes 22.
  move_window_entry(index, x, y, width, height + 2);
}

void focus_window_entry(int32_t index) {
  if (WindowEntry* e = entry(index); e && e->handle) e->handle->setFocus();
}

QImage* window_dc(int32_t index) {
  WindowEntry* e = entry(index);
  return e ? e->dc : nullptr;
}

void get_window_size(int32_t index, int32_t& width, int32_t& height) {
  WindowEntry* e = entry(index);
  if (!e) {
    width = height = 0;
    return;
  }
  // The live widget is asked first, since the user may have resized it after the entry was filled.
  if (e->handle) {
    width = e->handle->width();
    height = e->handle->height();
  } else {
    width = e->width;
    height = e->height;
  }
}

void get_frame_client_size(int32_t& width, int32_t& height) {
  get_window_size(1, width, height);
  // A frame 600 high with a menu of 22 leaves 578; a hidden menu takes nothing.
  height = std::max(height - get_menu_bar_height(), 0);
}

void clear_window(int32_t index) {
  WindowEntry* e = entry(index);
  if (!e || !e->shown || !e->dc) return;
  e->dc->fill(colour_of(e->colour));
  if (e->handle) e->handle->update();
}

namespace {
// Draws into the window's surface, or, while output goes to the printer, into
// the printer's page: through the page mapping (the window's pixel (x, y) at
// the page origin plus (x, y)) and within the page's clip, leaving the window
// alone.
template <class Draw>
void draw_on(int32_t index, Draw draw) {
  WindowEntry* e = entry(index);
  if (!e) return;
  // A print whose printer context is gone draws nothing.
  if (print_job.to_printer != 0) {
    if (!print_job.printer_dc) return;
    ContextPainter p(*print_job.printer_dc);
    if (!p.active()) return;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->translate(print_page_x_offset(), print_page_height());
    // A pen of width 0 stays one device pixel wide whatever the page's scale.
    p->setPen(QPen(Qt::black, 0));
    draw(*p);
    return;
  }
  if (!e->dc) return;
  QPainter p(e->dc);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 0));
  draw(p);
  p.end();
  if (e->handle) e->handle->update();
}
}  // namespace

void draw_window_line(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  draw_on(index, [&](QPainter& p) { p.drawLine(x1, y1, x2, y2); });
}

void draw_window_circle(int32_t index, int32_t x, int32_t y, int32_t diameter) {
  if (diameter < 1) return;
  draw_on(index, [&](QPainter& p) {
    p.setBrush(Qt::white);
    // The outline adds one pixel to the rectangle's size, so a diameter of 10 needs a rectangle of
    // 9.
    p.drawEllipse(QRect(x, y, diameter - 1, diameter - 1));
  });
}

void set_window_text(int32_t index, const std::string& text) {
  // Ignored until create_frame_window has finished its set-up, which is why that function titles
  // the frame directly.
  if (!g_windows_created) return;
  WindowEntry* e = entry(index);
  if (!e || !e->handle) return;
  const QString t = from_cp1252(text);
  QWidget* w = e->handle.data();
  // A control shows its text in the toolkit's font unless it was given one.
  if (!w->isWindow() && toolkit_fonts.ready && !w->testAttribute(Qt::WA_SetFont)) w->setFont(toolkit_fonts.dialog);
  set_control_text(w, t);
  w->setWindowTitle(t);
}

int32_t text_width(const QFont& font, const std::string& text) {
  // Converted as in set_window_text, so the width measured is that of the text shown.
  return QFontMetrics(font).horizontalAdvance(from_cp1252(text));
}

void get_cursor_screen_pos(int32_t& x, int32_t& y) {
  const QPoint p = QCursor::pos();
  x = p.x();
  y = p.y();
}

void set_cursor_screen_pos(int32_t x, int32_t y) { QCursor::setPos(x, y); }

int32_t is_frame_minimized() {
  QWidget* f = window_widget(1);
  return f && f->isMinimized() ? 1 : 0;
}
int32_t is_frame_visible() {
  QWidget* f = window_widget(1);
  return f && f->isVisible() ? 1 : 0;
}
int32_t is_frame_foreground() {
  QWidget* f = window_widget(1);
  return f && f->isActiveWindow() ? 1 : 0;
}

void restore_frame_window() {
  QWidget* f = window_widget(1);
  if (f && !hidden() && f->isMinimized()) f->showNormal();
}

void raise_frame_window() {
  QWidget* f = window_widget(1);
  // A minimised frame still counts as visible to Qt, so it passes this test and is restored below
  // before being activated.
  if (!f || hidden() || !f->isVisible()) return;
  if (f->isMinimized()) f->showNormal();
  f->raise();
  f->activateWindow();
}

QWidget* frame_window() { return window_widget(1); }

int32_t ask_ok_cancel(const char* text, const char* caption) {
  // Any answer other than OK gives 0, including that of a box silenced into a trace line.
  return msg_box(frame_window(), text, caption, kMbOkCancel | kMbTaskModal) == kIdOk ? 1 : 0;
}

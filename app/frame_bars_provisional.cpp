// PROVISIONAL: app/ stand-in: until the toolbars, status bar and menus are built, the
// view window covers the frame's client area, the frame is shown, and the
// placement is saved under [display options]. Replaced when the toolbars,
// status bar and menus are built. Until then there are no toolbar commands,
// hints or status-bar panels, and the input rings are the view's.
#include "app/frame_bars.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QMenu>
#include <QMenuBar>

#include "app/frame_menu.h"
#include "app/dialog_controls.h"
#include "app/frame_windows.h"
#include "app/window_table.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

int32_t create_toolbars() {
  load_menu_resource(1, "VIEWER");
  int32_t width = 0, height = 0;
  get_frame_client_size(width, height);
  if (create_view_window(0, 0, width, height) < 0) return 0;
  show_window_entry(view_window_index());
  show_frame_window();
  return 1;
}

void free_toolbars() {}

void layout_frame_bars() {
  fit_main_menu();
  int32_t width = 0, height = 0;
  get_frame_client_size(width, height);
  if (view_window_index() >= 0) move_window_entry(view_window_index(), 0, 0, width, height);
}

void save_window_placement() {
  QWidget* frame = window_widget(1);
  if (!frame) return;
  ini_set_file(user_ini_path().c_str());
  ini_set_section("display options");
  const bool maximized = frame->isMaximized();
  ini_write_int("normal", maximized ? 0 : 1);
  if (!maximized) {
    const QRect g = frame->geometry();
    ini_write_int("left", g.x());
    ini_write_int("top", g.y());
    ini_write_int("width", g.width());
    ini_write_int("height", g.height());
  }
}

// The least preparation of the main menu: the 3-D view items 153 and 154 and
// the layout items 220 and 221 go, and, as no recently used files are listed
// yet, the ten recent-file items with their separator.
void build_menus() {
  QMenuBar* bar = main_menu();
  if (!bar) return;
  for (QAction* a : bar->findChildren<QAction*>()) {
    const int32_t id = a->data().toInt();
    if (id == 153 || id == 154 || id == 220 || id == 221 || (id >= 113 && id <= 122)) delete a;
  }
  for (QMenu* menu : bar->findChildren<QMenu*>()) {
    const QList<QAction*> items = menu->actions();
    for (qsizetype i = 1; i < items.size(); ++i) {
      if (items[i]->isSeparator() && items[i - 1]->isSeparator()) delete items[i];
    }
  }
}
int32_t menu_update_failed() { return 0; }

namespace {
int32_t g_status_bar_mode = 2;
}
void set_status_bar_mode(int32_t mode) { g_status_bar_mode = mode; }
int32_t status_bar_mode() { return g_status_bar_mode; }
void show_hint_text(const std::string&) {}
void dispatch_toolbar_command(int32_t window_code) { ctrace_printf("dispatch_toolbar_command: %d\n", window_code); }

// Without toolboxes, the frame alone loses its input.
void disable_frame_input() {
  if (QWidget* frame = window_widget(1)) frame->setEnabled(false);
}
void enable_frame_input() {
  if (QWidget* frame = window_widget(1)) frame->setEnabled(true);
}
void disable_window(int32_t index) {
  if (QWidget* w = window_widget(index)) w->setEnabled(false);
}
void enable_window(int32_t index) {
  if (QWidget* w = window_widget(index)) w->setEnabled(true);
}

void get_frame_pos(int32_t& x, int32_t& y) {
  x = y = 0;
  if (QWidget* view = window_widget(view_window_index())) {
    const QPoint p = view->mapToGlobal(QPoint(0, 0));
    x = p.x();
    y = p.y();
  }
}
void get_frame_size(int32_t& width, int32_t& height) {
  width = height = 0;
  if (QWidget* view = window_widget(view_window_index())) {
    width = view->width();
    height = view->height();
  }
}
void get_icon_size(int32_t& width, int32_t& height) {
  width = height = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
}

// Windows over the view are composed by the window system: nothing is kept,
// and the view repaints from its own picture.
void save_view_area(int32_t, int32_t& x, int32_t& y, int32_t& width, int32_t& height) { x = y = width = height = 0; }
void restore_view_area(int32_t, int32_t, int32_t, int32_t) {}

int32_t is_toolbox_button(const QWidget* window) { return is_toolbox_button_control(window) ? 1 : 0; }
void show_button_hint(QWidget*) {}

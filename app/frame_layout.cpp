// The frame's client area: the side toolbar down the left edge, the status
// bar along the bottom and the drawing view in the rest; the placement kept
// in the user ini; the permissions the frame consults; the canvas colour.
#include <QApplication>
#include <QStyle>
#include <QWidget>
#include <strings.h>

#include "app/command_line.h"
#include "app/frame_bars.h"
#include "app/frame_menu.h"
#include "app/frame_windows.h"
#include "app/menu_states.h"
#include "app/side_toolbar.h"
#include "app/toolbar_commands.h"
#include "app/toolboxes.h"
#include "app/window_table.h"
#include "display/upcalls.h"
#include "documents/save_image_settings.h"
#include "documents/upcalls.h"
#include "resources/string_table.h"
#include "runtime/engine_messages.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"

ToolbarPermissions toolbar_permissions;

namespace {
constexpr int32_t kSaveLockedText = 3232;

int32_t status_height_shown() { return status_bar_shown() ? status_bar_height() : 0; }

// The view window's place: right of the side toolbar, above the status bar.
QRect view_rect() {
  int32_t width = 0, height = 0;
  get_frame_client_size(width, height);
  const int32_t side = side_toolbar_shown() ? kSideToolbarWidth : 0;
  return QRect(side, 0, std::max(width - side, 4), std::max(height - status_height_shown(), 4));
}

bool is_off(const char* value) { return strcmp(value, "off") == 0; }
}  // namespace

void read_toolbar_permissions() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  ToolbarPermissions& p = toolbar_permissions;
  p.file_save = ini_get_int("FileSave", 1);
  p.touchup = ini_get_int("Touchup", 1);
  p.prefs = ini_get_int("Prefs", 1);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Run");
  p.touchup = ini_get_int("Touchup", p.touchup);
  p.prefs = ini_get_int("Prefs", p.prefs);
}

int32_t create_toolbars() {
  init_bar_fonts();
  load_toolbar_hints();
  set_edition_from_ini();
  load_edition_grey_levels(side_toolbar_mode, edition_ini_path());
  read_toolbar_permissions();
  ini_set_file(user_ini_path().c_str());
  ini_set_section("display options");
  char mainmenu[8] = {};
  ini_get_string("mainmenu", "on", mainmenu, sizeof mainmenu);
  char toolbar[8] = {};
  ini_get_string("toolbar", "on", toolbar, sizeof toolbar);
  // A hidden run's menu bar waits until the frame is first shown.
  const bool menu_waits = !is_off(mainmenu) && hidden_mode() != 0;
  if (menu_waits) let_menu_wait();
  else if (!is_off(mainmenu)) load_menu_resource(1, "VIEWER");
  refresh_side_toolbar();
  show_main_menu(is_off(mainmenu) || menu_waits ? 0 : 1);
  create_status_bar();
  show_status_bar();
  if (!is_off(toolbar)) show_side_toolbar();
  create_view_host();
  layout_frame_bars();
  return view_window_index() >= 0 ? 1 : 0;
}

void free_toolbars() {
  free_toolboxes();
  free_toolbar_hints();
}

void forget_frame_bars() {
  destroy_status_bar();
  remove_side_toolbar();
  free_toolboxes();
  free_check_bitmaps();
}

void layout_frame_bars() {
  fit_main_menu();
  resize_side_toolbar();
  layout_status_bar();
  resize_view_host();
}

void refresh_frame_colours() {
  layout_frame_bars();
  if (QWidget* frame = frame_window()) frame->update();
}

void create_view_host() {
  if (view_window_index() >= 0) return;
  const QRect r = view_rect();
  // At creation the view reaches one pixel past each side.
  if (create_view_window(r.x() - 1, r.y(), r.width() + 2, r.height()) < 0) return;
  show_frame_window();
  show_window_entry(view_window_index());
}

void resize_view_host() {
  if (view_window_index() < 0) return;
  const QRect r = view_rect();
  move_window_entry(view_window_index(), r.x(), r.y(), r.width(), r.height());
}

void destroy_view_host() {
  if (view_window_index() >= 0) destroy_window_entry(view_window_index());
}

void write_display_option(const char* key, const char* value) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("display options");
  ini_write_string(key, value);
}

void save_window_placement() {
  QWidget* frame = window_widget(1);
  if (!frame) return;
  // A frame minimised from the maximised state comes back maximised.
  const bool maximized = frame->isMaximized() || (frame->windowState() & Qt::WindowMaximized);
  const QRect normal = frame->normalGeometry().isValid() ? frame->normalGeometry() : frame->geometry();
  hide_window_entry(1);
  destroy_view_host();
  if (side_toolbar_shown()) remove_side_toolbar();
  if (status_bar_shown()) destroy_status_bar();
  const auto write = [](const char* key, int32_t value) {
    write_display_option(key, std::to_string(value).c_str());
  };
  const ProfileWriteBatch one_rewrite;  // the five keys, one rewrite of the file
  write("left", normal.x());
  write("top", normal.y());
  write("width", normal.width());
  write("height", normal.height());
  write_display_option("normal", maximized ? "0" : "1");
}

int32_t is_save_locked(int32_t flag) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Run");
  toolbar_permissions.file_save = ini_get_int("FileSave", toolbar_permissions.file_save);
  if (toolbar_permissions.file_save) return 0;
  if (flag) {
    // On the message line with a bell, and as an engine message.
    const char* text = find_res_string(kSaveLockedText);
    show_status_text(text ? text : "");
    QApplication::beep();
    int32_t count = 1, first = kSaveLockedText, bell = 1;
    C_MSG(count, first, bell);
  }
  return 1;
}

int32_t is_clipboard_copy_locked() { return is_save_locked(1); }
int32_t is_touchup_locked() { return toolbar_permissions.touchup == 0 ? 1 : 0; }
int32_t is_prefs_locked() { return toolbar_permissions.prefs == 0 ? 1 : 0; }

// Engine-callable: the canvas colour of the user ini, white on black unless
// "canvas" says "white" (any case).
void read_canvas_colour(int32_t& background, int32_t& foreground) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("system colours");
  char canvas[31] = {};
  ini_get_string("canvas", "black", canvas, sizeof canvas);
  const bool white = strcasecmp(canvas, "white") == 0;
  background = white ? 0xffffff : 0;
  foreground = white ? 0 : 0xffffff;
}

void disable_frame_input() {
  if (QWidget* frame = window_widget(1)) frame->setEnabled(false);
  disable_toolboxes();
}
void enable_frame_input() {
  if (QWidget* frame = window_widget(1)) frame->setEnabled(true);
  enable_toolboxes();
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

void get_frame_client_origin(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = y = width = height = 0;
  QWidget* frame = window_widget(1);
  if (!frame) return;
  const QPoint origin = frame->mapToGlobal(QPoint(0, get_menu_bar_height()));
  x = origin.x();
  y = origin.y();
  get_frame_client_size(width, height);
}

void get_icon_size(int32_t& width, int32_t& height) {
  width = height = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
}

// Windows over the view are composed by the window system: nothing is kept,
// and the view repaints from its own picture.
void save_view_area(int32_t, int32_t& x, int32_t& y, int32_t& width, int32_t& height) { x = y = width = height = 0; }
void restore_view_area(int32_t, int32_t, int32_t, int32_t) {}

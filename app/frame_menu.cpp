#include "app/frame_menu.h"

#include "dwgread/upcalls.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <algorithm>

#include "app/command_path.h"
#include "app/command_state.h"
#include "app/frame_bars.h"
#include "app/help_dde.h"
#include "app/menu_states.h"
#include "app/window_table.h"
#include "documents/menu_commands.h"
#include "dwgread/upcalls.h"
#include "resources/menus.h"
#include "resources/string_table.h"

namespace {
QPointer<QMenuBar> g_main_menu;
QPointer<QMenu> g_last_popup;  // the last popup opened from the menu bar
int32_t g_help_context = 0;

// F1 in an open frame menu asks for help; the menu itself ignores the key.
class MenuHelpKey : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      on_frame_help();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The hint of a menu item: its string-table text for the main-menu ids, else
// one blank.
void show_item_hint(QAction* action) {
  const int32_t id = action->data().toInt();
  const char* text = id >= 100 && id <= 223 ? find_res_string(id) : nullptr;
  show_hint_text(text ? text : " ");
}

void watch_popups(QMenu* menu, bool top) {
  menu->installEventFilter(new MenuHelpKey(menu));
  QObject::connect(menu, &QMenu::aboutToShow, [menu, top] {
    if (top) g_last_popup = menu;
    set_status_bar_mode(1);
  });
  QObject::connect(menu, &QMenu::aboutToHide, [] {
    set_status_bar_mode(2);
    set_gps_hold(0);
  });
  QObject::connect(menu, &QMenu::hovered, [](QAction* a) {
    set_gps_hold(1);
    show_item_hint(a);
  });
  for (QAction* a : menu->actions()) {
    if (QMenu* sub = a->menu()) watch_popups(sub, false);
  }
}
}  // namespace

void set_frame_help_context(int32_t context) { g_help_context = context; }
int32_t frame_help_context() { return g_help_context; }
void on_frame_help() {
  if (g_help_context != 0) show_help_context(g_help_context);
  else show_help();
}

void on_frame_command(QWidget* window, int32_t command) {
  set_status_bar_mode(2);
  rewind_menu_path();
  if (is_command_running()) {
    set_command_interrupt(1);
    remember_interrupting_command(command, window);
    return;
  }
  const int32_t id = command & 0xffff;
  // The edition's commands: 501-506, and in an edition menu of more items
  // (PELTAN's printers) up to its last item.
  if (id >= 501 && id <= std::clamp(500 + custom_menu_count(), 506, 599)) edition_command(id);
  menu_id_to_path(command);
}

int32_t load_menu_resource(int32_t index, const char* name) {
  QWidget* window = window_widget(index);
  if (!window) return 0;
  QMenuBar* bar = create_menu_bar(name, window);
  if (!bar) return 0;
  if (index == 1) {
    delete g_main_menu.data();
    g_main_menu = bar;
  }
  QObject::connect(bar, &QMenuBar::triggered, [window](QAction* a) { on_frame_command(window, a->data().toInt()); });
  for (QAction* a : bar->actions()) {
    if (QMenu* menu = a->menu()) watch_popups(menu, true);
  }
  // The menu bar keeps the desktop's colours, not the frame's canvas colour.
  // (Colours set one by one: a palette equal to the default would be taken
  // as inherited from the frame.)
  const QPalette desktop = QApplication::palette();
  QPalette own;
  for (int g = 0; g < QPalette::NColorGroups; ++g) {
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      const auto group = static_cast<QPalette::ColorGroup>(g);
      const auto role = static_cast<QPalette::ColorRole>(r);
      own.setColor(group, role, desktop.color(group, role));
    }
  }
  bar->setPalette(own);
  bar->setAutoFillBackground(true);
  bar->setGeometry(0, 0, window->width(), bar->sizeHint().height());
  bar->show();
  return 1;
}

QMenuBar* main_menu() { return g_main_menu.data(); }

int32_t get_menu_bar_height() {
  QMenuBar* bar = g_main_menu.data();
  return bar && !bar->isHidden() ? bar->height() : 0;
}

void fit_main_menu() {
  QMenuBar* bar = g_main_menu.data();
  if (bar && bar->parentWidget()) bar->setGeometry(0, 0, bar->parentWidget()->width(), bar->sizeHint().height());
}

void reopen_last_popup() {
  QMenu* menu = g_last_popup.data();
  if (!menu || menu->isVisible()) return;
  // Right-aligned at the pointer.
  const QPoint at = QCursor::pos() - QPoint(menu->sizeHint().width(), 0);
  menu->popup(at);
}

void install_frame_accelerators(QWidget* frame, int32_t table) {
  for (const Accelerator& a : accelerator_table(table)) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(a.keys)), frame);
    shortcut->setContext(Qt::WindowShortcut);
    const int32_t id = a.id;
    QObject::connect(shortcut, &QShortcut::activated, [frame, id] { on_frame_command(frame, id); });
  }
}

/*
 * Builds the toolboxes, floating or docked windows of command buttons, and turns clicks on them
 * into menu commands. toolbox_table holds the sets; a button or list entry carries a code both in
 * its record and on its widget, and find_place leads from one to the other. A click records an
 * event or interrupts the running command, and dispatch_toolbar_command takes a code and feeds
 * that command's menu path to the menu dispatcher. Holding a button with a list starts a shared
 * timer whose expiry opens the list. One list is open at a time, described by g_open.
 */
#include "app/toolboxes.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "app/command_path.h"
#include "app/command_state.h"
#include "app/dialog_controls.h"
#include "app/frame_bars.h"
#include "app/frame_events.h"
#include "app/frame_windows.h"
#include "app/menu_dispatch.h"
#include "app/toolbar_commands.h"
#include "app/window_classes.h"
#include "app/window_table.h"
#include "documents/frame_queries.h"
#include "resources/string_table.h"
#include "resources/toolbar_bitmaps.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

ToolboxTable toolbox_table;

namespace {
constexpr char kCodeProperty[] = "vt_toolbox_code";
constexpr int32_t kHoldPeriod = 250;
constexpr int32_t kBackId = 4010, kForwardId = 4012;

// Codes are not used again after toolboxes are freed, so one left over from a destroyed button
// finds no record. They start at 1 because 0 means no code.
int32_t g_next_code = 1;

// The button drawn pressed last, and the hold timer of a button with a list.
QPointer<QWidget> g_pressed;
QTimer* g_hold_timer = nullptr;

// The open drop-down list.
struct OpenList {
  int32_t set = -1, button = -1, entries = 0;
  int32_t window = -1;
  bool open = false;
} g_open;

// The steps of the dispatched command's path, read by next_path_step.
int32_t g_steps[4] = {};
int32_t g_step = 0;

// The pointer leads into the table's vector and must not be kept while sets are added or freed.
ToolboxSet* set_at(int32_t set) {
  if (set < 0 || set >= static_cast<int32_t>(toolbox_table.sets.size())) return nullptr;
  return &toolbox_table.sets[static_cast<size_t>(set)];
}

// A widget without the property gives 0 too, since an unset Qt property converts to 0.
int32_t code_of(const QWidget* window) { return window ? window->property(kCodeProperty).toInt() : 0; }

// A bordered child window keeps a 1-pixel frame round its client area: a
// frame-only child that lets the pointer through and follows the size.
class BorderFrame : public QFrame {
 public:
  explicit BorderFrame(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setPalette(QPalette(QColor(0x80, 0x80, 0x80)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(parent->rect());
    // Stacked behind its siblings, so the frame does not cover the buttons.
    lower();
    parent->installEventFilter(this);
    show();
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // False lets the parent handle the event itself as well.
    return false;
  }
};

QWidget* create_toolbox_button(QWidget* parent, int32_t x, int32_t y, int32_t id, int32_t code) {
  int32_t w = 0, h = 0;
  get_button_size(w, h);
  QWidget* button = create_class_window("ToolBoxButtonClass", parent);
  if (!button) return nullptr;
  button->setProperty(kControlIdProperty, id);
  button->setProperty(kCodeProperty, code);
  // A click leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  button->setGeometry(x, y, w, h);
  button->show();
  return button;
}

// The set and button (and entry, -1 for the button itself) of a code.
struct Place {
  int32_t set = -1, button = -1, entry = -1;
};
// Gives indexes rather than pointers, so a place stays right when a vector moves its elements.
// Code 0 is turned away first, as it stands for a widget that is no toolbox button.
Place find_place(int32_t code) {
  if (code == 0) return {};
  for (size_t s = 0; s < toolbox_table.sets.size(); ++s) {
    ToolboxSet& set = toolbox_table.sets[s];
    for (size_t b = 0; b < set.buttons.size(); ++b) {
      ToolboxButtonRecord& button = set.buttons[b];
      if (button.code == code) return {static_cast<int32_t>(s), static_cast<int32_t>(b), -1};
      for (size_t e = 0; e < button.entries.size(); ++e)
        if (button.entries[e].code == code) return {static_cast<int32_t>(s), static_cast<int32_t>(b), static_cast<int32_t>(e)};
    }
  }
  return {};
}

// Null for a place without a set. Otherwise the pointer is good until buttons or entries are added
// or the set is cleared.
ToolboxButtonRecord* record_of(const Place& p) {
  if (p.set < 0) return nullptr;
  ToolboxButtonRecord& b = toolbox_table.sets[static_cast<size_t>(p.set)].buttons[static_cast<size_t>(p.button)];
  return p.entry < 0 ? &b : &b.entries[static_cast<size_t>(p.entry)];
}

// Past the fourth step it goes on giving 0, so a reader that asks too often sees the end of the
// path and not stray memory.
int32_t next_path_step() { return g_step < 4 ? g_steps[g_step++] : 0; }

void stop_hold_timer() {
  if (g_hold_timer) g_hold_timer->stop();
}

// The hold timer's expiry: the list opens at the held button's top-right
// corner while the button is still down.
void held_button_expired() {
  // The guarded pointer is null when the button was destroyed during the hold.
  QWidget* held = g_pressed.data();
  auto* button = qobject_cast<QPushButton*>(held);
  if (!button || !button->isDown()) return;
  const QPoint corner = button->mapToGlobal(QPoint(button->width(), 0));
  open_toolbox_dropdown(button, corner.x(), corner.y());
}
}  // namespace

void init_toolbox_table() {
  toolbox_table.sets.clear();
  toolbox_table.sets.reserve(10);
  toolbox_table.allocated = true;
}

// The sets go first, because their windows are known only through the table.
void free_toolbox_table() {
  free_toolboxes();
  toolbox_table.allocated = false;
}

// The first row's bitmap sets the size for all buttons; draw_toolbox_button scales each image to
// its button.
void get_button_size(int32_t& width, int32_t& height) {
  const QImage image = toolbar_bitmap(kToolbarIdBase);
  width = image.width();
  height = image.height();
}

// A slot whose window is 0 is taken again before the table grows, so set indexes held elsewhere
// keep their meaning. The result is the index that the other toolbox calls take.
int32_t create_toolbox(const std::string& name, int32_t x, int32_t y, int32_t kind) {
  int32_t index = -1;
  for (size_t i = 0; i < toolbox_table.sets.size(); ++i) {
    if (toolbox_table.sets[i].window == 0) {
      index = static_cast<int32_t>(i);
      break;
    }
  }
  if (index < 0) {
    toolbox_table.sets.emplace_back();
    index = static_cast<int32_t>(toolbox_table.sets.size()) - 1;
  }
  ToolboxSet& set = toolbox_table.sets[static_cast<size_t>(index)];
  set = ToolboxSet{};
  set.name = name;
  set.window = create_toolbox_window(1, x, y, 1, 1, 0, kWsPopup | kWsBorder, nullptr, 0);
  if (QWidget* w = window_widget(set.window)) {
    w->setWindowTitle(QString::fromStdString(name));
    new BorderFrame(w);
  }
  set.active = 1;
  // Kind 2 is stored as kind 1 without a border; other kinds keep their number and are bordered,
  // which is what makes a set count as floating.
  set.bordered = kind != 2 ? 1 : 0;
  set.kind = static_cast<uint8_t>(kind == 2 ? 1 : kind);
  return index;
}

// Places buttons on a grid of equal cells, from x and y inside the set's window. With 24 by 24
// buttons, a bordered set and x = y = 0, column 2 in grid row 1 lands at 0 + 2 + 48 = 50 across
// and 0 + 2 + 24 + 10 = 36 down. An unknown set is ignored.
void toolbox_add_buttons(int32_t set_index, const std::vector<ToolboxButtonPlace>& list, int32_t x, int32_t y) {
  ToolboxSet* set = set_at(set_index);
  if (!set) return;
  int32_t w = 0, h = 0;
  get_button_size(w, h);
  const int32_t margin = set->bordered ? 4 : 0;
  QWidget* parent = window_widget(set->window);
  for (const ToolboxButtonPlace& place : list) {
    ToolboxButtonRecord b;
    b.set = set_index;
    b.row = place.row;
    b.code = g_next_code++;
    b.width = w;
    b.height = h;
    b.column = place.column;
    b.grid_row = place.grid_row;
    b.window = create_toolbox_button(parent, x + margin / 2 + place.column * w, y + margin / 2 + place.grid_row * h + 10,
                                     toolbar_command_id(place.row), b.code);
    set->buttons.push_back(std::move(b));
    // The highest column and row seen so far, plus one, so gaps in the grid count too.
    set->columns = std::max(set->columns, place.column + 1);
    set->rows = std::max(set->rows, place.grid_row + 1);
  }
}

// Replaces the button's list with one entry per word. The entries get codes now, but their widgets
// exist only while the list is open. A word the table does not know becomes the last command row.
// Five words at 3 a row and 2 rows, with 24 by 24 buttons, measure 72 wide and 2 rows high:
// list_width 74, list_height 48.
void toolbox_add_dropdown(int32_t set_index, int32_t button, const std::vector<std::string>& words, int32_t per_row,
                          int32_t rows) {
  ToolboxSet* set = set_at(set_index);
  if (!set || button < 0 || button >= static_cast<int32_t>(set->buttons.size())) return;
  ToolboxButtonRecord& owner = set->buttons[static_cast<size_t>(button)];
  int32_t w = 0, h = 0;
  get_button_size(w, h);
  owner.entries.clear();
  for (const std::string& word : words) {
    ToolboxButtonRecord e;
    e.set = set_index;
    e.row = find_toolbar_command(word);
    e.code = g_next_code++;
    e.width = w;
    e.height = h;
    owner.entries.push_back(std::move(e));
  }
  // The list's size, row by row: per_row entries a row, at most `rows` rows.
  int32_t widest = 0, row_width = 0, row_count = 0, in_row = 0;
  const int32_t count = static_cast<int32_t>(words.size());
  for (int32_t i = 0; i < count; ++i) {
    if (in_row == 0) {
      if (row_count == rows) break;  // entries beyond the rows are attached, not measured
      ++row_count;
    }
    row_width += w;
    widest = std::max(widest, row_width);
    if (++in_row == per_row && i != count - 1) {
      in_row = 0;
      row_width = 0;
    }
  }
  owner.list_width = widest + 2;
  owner.list_height = row_count * h;
}

// Moves a set's existing buttons into a new strip inside the host window, side by side, or one
// below the other for orientation 2. The buttons keep their codes, so records and lookups go on
// working.
void dock_toolbox(int32_t host, int32_t set_index, int32_t x, int32_t y, int32_t orientation) {
  ToolboxSet* set = set_at(set_index);
  QWidget* host_widget = window_widget(host);
  if (!set || !host_widget) return;
  int32_t w = 0, h = 0;
  get_button_size(w, h);
  // The host and the strip are bordered: their client areas begin one pixel in.
  const int32_t host_w = host_widget->width() - 2, host_h = host_widget->height() - 2;
  const int32_t n = static_cast<int32_t>(set->buttons.size());
  // Three 24 by 24 buttons in a host 30 high: host_h is 28, by is 2, the strip is 3 * 24 + 6 = 78
  // by 30, and the buttons stand at x 3, 27 and 51, y 3.
  int32_t bx = 2, by = (host_h - h) / 2, dx = w, dy = 0, sw = n * w + 6, sh = host_h + 2, sx = x, sy = y - 1;
  if (orientation == 2) {
    bx = (host_w - w) / 2;
    by = 2;
    dx = 0;
    dy = h;
    sw = host_w + 2;
    sh = n * h + 6;
    sx = x - 1;
    sy = y;
  }
  const int32_t strip = create_toolbox_window(host, 1 + sx, 1 + sy, sw, sh, 0, kWsChild | kWsBorder, nullptr, 0);
  QWidget* strip_widget = window_widget(strip);
  if (!strip_widget) return;
  new BorderFrame(strip_widget);
  for (int32_t i = 0; i < n; ++i) {
    QWidget* button = set->buttons[static_cast<size_t>(i)].window.data();
    if (!button) continue;
    button->setParent(strip_widget);
    button->move(1 + bx + i * dx, 1 + by + i * dy);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    button->show();
  }
  // Only after the buttons have moved out: a Qt widget deletes its children with it.
  destroy_window_entry(set->window);
  set->window = strip;
  // From here on is_floating_toolbox no longer reports this set.
  set->bordered = 0;
}

void show_toolbox(int32_t set_index, int32_t show) {
  ToolboxSet* set = set_at(set_index);
  if (!set || !set->active) return;
  if (show) show_window_entry(set->window);
  else hide_window_entry(set->window);
}

// Empties the slot but leaves it in the table, so the indexes of later sets do not shift.
void clear_toolbox(int32_t set_index) {
  ToolboxSet* set = set_at(set_index);
  if (!set) return;
  // The open list is found through this set's records, so it is closed while they still exist.
  if (g_open.open && g_open.set == set_index) close_toolbox_dropdown();
  if (set->window > 0) destroy_window_entry(set->window);
  *set = ToolboxSet{};
}

void enable_toolboxes() {
  for (const ToolboxSet& s : toolbox_table.sets)
    if (s.active) enable_window(s.window);
}

void disable_toolboxes() {
  for (const ToolboxSet& s : toolbox_table.sets)
    if (s.active) disable_window(s.window);
}

// The list is closed first, since closing it reads the sets that are cleared below.
void free_toolboxes() {
  close_toolbox_dropdown();
  stop_hold_timer();
  for (ToolboxSet& s : toolbox_table.sets)
    if (s.active && s.window > 0) destroy_window_entry(s.window);
  toolbox_table.sets.clear();
  g_pressed = nullptr;
}

// Does nothing for a list entry or a button without entries. x and y are screen coordinates of the
// list's top-left corner.
void open_toolbox_dropdown(QWidget* button_window, int32_t x, int32_t y) {
  const Place p = find_place(code_of(button_window));
  if (p.set < 0 || p.entry >= 0) return;
  // Closing touches windows and not the number of records, so the place found above still holds.
  close_toolbox_dropdown();
  ToolboxButtonRecord& owner = toolbox_table.sets[static_cast<size_t>(p.set)].buttons[static_cast<size_t>(p.button)];
  if (owner.entries.empty()) return;
  stop_hold_timer();
  // In Qt a button that is no longer down emits no click on release, so holding it for the list
  // does not run its own command as well.
  if (auto* b = qobject_cast<QPushButton*>(button_window)) b->setDown(false);
  const int32_t list = create_toolbox_window(0, x, y, owner.list_width, owner.list_height, 0, kWsPopup | kWsBorder,
                                             nullptr, 0);
  QWidget* list_widget = window_widget(list);
  if (!list_widget) return;
  // A pop-up list: a press outside closes it.
  list_widget->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  // Changing the window flags hides the widget, so the geometry is set after that and the list
  // shown further down.
  list_widget->setGeometry(x, y, owner.list_width, owner.list_height);
  new BorderFrame(list_widget);
  owner.list_window = list;
  int32_t ex = 1;
  for (ToolboxButtonRecord& e : owner.entries) {
    e.window = create_toolbox_button(list_widget, ex, 0, toolbar_command_id(e.row), e.code);
    ex += e.width;
  }
  // Recorded before the list is shown, so the state is complete when its window appears.
  g_open = {p.set, p.button, static_cast<int32_t>(owner.entries.size()), list, true};
  show_window_entry(list);
  // Closed by a press outside it: the list is then put away as well.
  struct HideWatch : QObject {
    using QObject::QObject;
    // The close is queued because it destroys the list, which must not happen while the list is
    // still handling its own hide event. False leaves that event to the list.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Hide)
        QMetaObject::invokeMethod(qApp, [] { close_toolbox_dropdown(); }, Qt::QueuedConnection);
      return false;
    }
  };
  list_widget->installEventFilter(new HideWatch(list_widget));
}

void close_toolbox_dropdown() {
  if (!g_open.open) return;
  // Cleared first, so a call that comes back here while the window is being destroyed returns at
  // once.
  g_open.open = false;
  if (ToolboxSet* set = set_at(g_open.set); set && g_open.button < static_cast<int32_t>(set->buttons.size())) {
    ToolboxButtonRecord& owner = set->buttons[static_cast<size_t>(g_open.button)];
    // The entries stay in the record for the next opening; only the links to their widgets are
    // dropped.
    for (ToolboxButtonRecord& e : owner.entries) e.window = nullptr;
    owner.list_window = -1;
  }
  destroy_window_entry(g_open.window);
  g_open = {};
}

int32_t toolbox_dropdown_open() { return g_open.open ? 1 : 0; }

int32_t button_has_dropdown(const QWidget* window) {
  const Place p = find_place(code_of(window));
  // The place is tested before record_of is followed, which gives null for an unknown widget.
  return p.set >= 0 && p.entry < 0 && !record_of(p)->entries.empty() ? 1 : 0;
}

// True for an entry of the list now open, not for the button that owns the list.
int32_t is_open_dropdown_button(const QWidget* window) {
  const Place p = find_place(code_of(window));
  return g_open.open && p.entry >= 0 && p.set == g_open.set && p.button == g_open.button ? 1 : 0;
}

// Docked sets and those made with kind 2 have no border flag and give 0.
int32_t is_floating_toolbox(const QWidget* window) {
  for (const ToolboxSet& s : toolbox_table.sets)
    if (s.active && s.bordered && s.window > 0 && window_widget(s.window) == window) return 1;
  return 0;
}

// The code is handed out only while a record with it exists.
int32_t toolbox_window_code(const QWidget* window) { return find_place(code_of(window)).set >= 0 ? code_of(window) : 0; }

ToolboxButtonRecord* find_toolbox_button(int32_t code) { return record_of(find_place(code)); }

int32_t is_toolbox_button(const QWidget* window) { return is_toolbox_button_control(window) ? 1 : 0; }

void on_toolbox_button_pressed(QPushButton* button) {
  const Place p = find_place(code_of(button));
  if (p.set < 0) return;
  g_pressed = button;
  // A press on an entry of the open list leaves it open, since closing would destroy the button
  // being pressed; any other toolbox button closes it.
  if (g_open.open && !(p.entry >= 0 && p.set == g_open.set && p.button == g_open.button)) close_toolbox_dropdown();
  // A hold already being timed is not started afresh.
  if (button_has_dropdown(button) && !(g_hold_timer && g_hold_timer->isActive())) {
    if (!g_hold_timer) {
      g_hold_timer = new QTimer(qApp);
      g_hold_timer->setSingleShot(true);
      QObject::connect(g_hold_timer, &QTimer::timeout, held_button_expired);
    }
    g_hold_timer->start(kHoldPeriod);
  }
}

// A release within the 250 ms stops the timer, so a short press stays an ordinary click. Releases
// of other buttons leave it running.
void on_toolbox_button_released(QPushButton* button) {
  if (button == g_pressed && button_has_dropdown(button)) stop_hold_timer();
}

int32_t toolbox_hold_timer_running() { return g_hold_timer && g_hold_timer->isActive() ? 1 : 0; }

// Does not run the command itself. While another command runs, that one is asked to stop and this
// one is remembered; otherwise an event is recorded for the frame window.
void on_toolbox_button_clicked(QWidget* button) {
  const int32_t code = code_of(button);
  const ToolboxButtonRecord* record = find_toolbox_button(code);
  if (!record) return;
  const int32_t id = toolbar_command_id(record->row);
  rewind_menu_path();
  if (is_command_running()) {
    set_command_interrupt(1);
    remember_interrupting_command(id, button);
    return;
  }
  // The code travels beside the id because several buttons may repeat the same command and share
  // its id.
  const int32_t path[5] = {id, code, 0, 0, 0};
  record_command_event(frame_window(), id, path);
}

// A code whose button is gone is ignored. The result is 0 either way.
int32_t dispatch_toolbar_command(int32_t window_code) {
  const Place p = find_place(window_code);
  if (p.set < 0) return 0;
  // The list is put away before the command starts; the entry's record outlives its widget, so it
  // can still be read below.
  if (p.entry >= 0) close_toolbox_dropdown();
  const ToolbarCommand& row = toolbar_command(record_of(p)->row);
  // The steps are shared by all dispatches and the position goes back to 0, so PRINT reads as 10,
  // 120, 0, 0.
  std::copy(row.path, row.path + 4, g_steps);
  g_step = 0;
  focus_window_entry(1);
  dispatch_menu_command(next_path_step);
  return 0;
}

void draw_toolbox_button(QPainter& painter, const QPushButton* button) {
  int32_t id = button->property(kControlIdProperty).toInt();
  // The next id is the pressed bitmap: 4000 becomes 4001 while the button is down.
  if (button->isDown()) ++id;
  const QImage image = toolbar_bitmap(id);
  if (image.isNull()) return;
  painter.drawImage(button->rect(), image);
}

void show_button_hint(QWidget* button) {
  const ToolboxButtonRecord* record = find_toolbox_button(code_of(button));
  if (!record) return;
  const int32_t id = toolbar_command_id(record->row);
  // These two hints name a drawing and so are made at the time of showing, not taken from the
  // loaded list.
  if (id == kBackId || id == kForwardId) {
    int32_t direction = id == kBackId ? 1 : 0;
    const std::string name = retrieve_back_forward_name(direction);
    const char* format = find_res_string(id == kBackId ? 3149 : 3148);
    char text[512];
    // Without a format string the name is shown alone; text beyond 511 characters is cut.
    snprintf(text, sizeof text, format ? format : "%s", name.c_str());
    show_hint_text(text);
    return;
  }
  show_hint_text(toolbar_hint(record->row));
}

void show_command_hint(int32_t id) {
  const int32_t row = toolbar_row_of_id(id);
  // An id without a row, such as the odd id of a pressed bitmap, leaves the hint shown as it is.
  if (row >= 0) show_hint_text(toolbar_hint(row));
}

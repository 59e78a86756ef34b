/*
 * Builds and runs the strip along the bottom of the frame: a message, hint or progress panel on
 * top at the left, then the page arrows, the page field and the toggle buttons. The state is
 * shared in g_sb, and compute_layout gives the places for both creation and later moves. The bar
 * must be created and shown before a mode change has an effect, and a locked bar keeps its mode.
 * Toolbar clicks and Enter in the page field are only recorded; serve_status_bar_requests runs the
 * commands later. Button states come back through set_toggle_button_state.
 */
#include "app/status_bar.h"
#include "documents/upcalls.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <deque>

#include "app/command_state.h"
#include "app/dialog_controls.h"
#include "app/menu_states.h"
#include "app/program_style.h"
#include "app/frame_windows.h"
#include "app/toolboxes.h"
#include "app/window_table.h"
#include "database/upcalls.h"
#include "display/display_commands.h"
#include "documents/frame_queries.h"
#include "dwgread/upcalls.h"
#include "documents/menu_commands.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "markup/markup_commands.h"
#include "platform/qt_text.h"
#include "resources/toolbar_bitmaps.h"
#include "runtime/view_helpers.h"
#include "views/view_commands.h"

namespace {
// The position in this table is the toggle index that toggle_command_id and
// set_toggle_button_state take, so ids and pictures must stay in the same order.
constexpr int32_t kToggleIds[7] = {4088, 4092, 4094, 4090, 4130, 4096, 4098};
// The last two buttons have an off and an on picture side by side in the strip (6 and 7, 8 and 9),
// hence the gap between 6 and 8.
constexpr int32_t kToggleImages[7] = {0, 1, 2, 3, 4, 6, 8};
constexpr int32_t kPrevPage = 4044, kNextPage = 4046;
constexpr int32_t kBlackWhite = 4096, kWhiteBackground = 4098;
constexpr char kImageProperty[] = "vt_image";

// Average character width and height of the application font in pixels; 0 means not measured yet.
struct BarFont {
  int32_t width = 0, height = 0;
} g_font;

// The progress bar's area: filled with the caption colour up to the fill end.
class ProgressArea : public QWidget {
 public:
  using QWidget::QWidget;
  // The x where the fill ends, itself not painted: 70 paints columns 2 to 69. The fill starts at x
  // 2, so 2 means empty.
  int32_t fill_end = 2;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (fill_end > 2) p.fillRect(QRect(2, 0, fill_end - 2, height()), palette().color(QPalette::Highlight));
  }
};

// The int32_t panel members are window table indices, -1 until create_status_bar fills them. The
// widgets belong to their Qt parents inside those windows, so the pointers are of use only between
// create_status_bar and destroy_status_bar.
struct StatusBar {
  uint8_t created = 0, shown = 0, locked = 0;
  // 1 shows the hint panel, 2 the message panel, 3 the progress panel; current is the index of the
  // panel that belongs to the mode.
  int32_t mode = 2;
  // Height of the bar in dialog units, rewritten by status_bar_height whenever the height is
  // worked out.
  int32_t height_units = 14;
  int32_t message = -1, hint = -1, page_host = -1, page_field = -1, toggle_host = -1, progress = -1;
  int32_t current = -1;
  int32_t percentage = 0;
  QFrame* message_frame = nullptr;  // 201
  QFrame* hint_frame = nullptr;     // 202
  QLabel* message_text = nullptr;   // 101
  QLabel* hint_text = nullptr;      // 200
  QLabel* percent = nullptr;        // 204
  ProgressArea* bar = nullptr;      // 203
  QLineEdit* page_edit = nullptr;   // 205
  QLabel* page_count = nullptr;     // 206
  QToolBar* toggles = nullptr;
  QToolBar* pages = nullptr;
  int32_t last_hint_id = 0;
} g_sb;

struct Click {
  int32_t id = 0, shift = 0;
};
// Clicks wait here in the order they were made, apart from the Qt signal that reported them, until
// serve_status_bar_requests takes them.
std::deque<Click> g_clicks;
bool g_page_enter = false;

// Dialog units of the bar font: 4 across an average character, 8 down its height.
int32_t ux(int32_t n) { return n * g_font.width / 4; }
int32_t uy(int32_t n) { return n * g_font.height / 8; }
// The way back from pixels to horizontal units, rounded down: with a 7-pixel average character 150
// pixels are 600 / 7 = 85 units. The test keeps an unmeasured font from dividing by zero.
int32_t units(int32_t pixels) { return g_font.width > 0 ? pixels * 4 / g_font.width : 0; }

QWidget* widget(int32_t index) { return window_widget(index); }

// The places of the bar's windows and fields for a frame client of W x H.
struct Layout {
  QRect panel, frame, text, page_host, page_field, toggle_host, progress, percent, bar, page_edit, page_count;
};

// The strip is filled from the right: with W = 1000 and a toggle host of 165 pixels, the toggles
// start at 835, the page field at 735, the arrows at 685, and the panel takes the 685 pixels left
// of them. A narrow frame still gets a panel of 4 pixels. The field rectangles are relative to
// their own panel, the others to the frame client.
Layout compute_layout(int32_t W, int32_t H) {
  Layout l;
  // This call also refreshes g_sb.height_units, so it has to come before hu is read below.
  const int32_t hs = status_bar_height();
  const int32_t T = kToggleHostWidth, y = H - hs;
  const int32_t hu = g_sb.height_units;
  l.panel = QRect(0, y, std::max(W - T - 150, 4), hs);
  // The 8 units taken off are the margins of 4 at either side of the sunken frame. For W = 1000, a
  // 165-pixel toggle host and a 7-pixel character: 571 - 94 - 85 - 8 = 384 units, or 672 pixels.
  const int32_t frame_units = std::max(units(W) - units(T) - units(150) - 8, 1);
  l.frame = QRect(ux(4), uy(2), ux(frame_units), uy(hu - 4));
  l.text = QRect(ux(6), uy((hu - 4 - 8) / 2 + 2), std::max(l.frame.width() - ux(4), 1), uy(8));
  l.page_host = QRect(W - T - 150, y, 50, hs);
  l.page_field = QRect(W - T - 100, y, 100, hs);
  l.toggle_host = QRect(W - T, y, T, hs);
  // The progress panel is a window of its own laid over the sunken frame, so y is added to a place
  // measured inside the panel; x needs no such step because the panel starts at 0.
  l.progress = QRect(l.frame.left() + 2, y + uy(2) + (l.frame.height() - g_font.height) / 2 - 1,
                     std::max(l.frame.width() - 4, 4), g_font.height);
  // Room for the widest usual text, so the bar beside it does not shift while the number grows.
  const int32_t percent_width = QFontMetrics(QApplication::font()).horizontalAdvance(" 100% ");
  l.percent = QRect(ux(8), uy(1), percent_width, uy(8));
  l.bar = QRect(percent_width + ux(8), uy(1), std::max(l.progress.width() - percent_width - ux(8) - ux(2), 1), uy(7));
  const bool low_dpi = QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->logicalDotsPerInch() < 97;
  l.page_edit = low_dpi ? QRect(ux(3), uy(4), ux(26), uy(11)) : QRect(ux(3), uy(2), ux(26), uy(10));
  l.page_count = low_dpi ? QRect(ux(31), uy(5), ux(25), uy(8)) : QRect(ux(31), uy(3), ux(25), uy(8));
  return l;
}

int32_t make_panel(const QRect& r, bool mstoolbox) {
  const uint32_t style = kWsChild;
  return mstoolbox ? create_mstoolbox_window(1, r.x(), r.y(), r.width(), r.height(), 0, style, nullptr, 0)
                   : create_toolbox_window(1, r.x(), r.y(), r.width(), r.height(), 0, style, nullptr, 0);
}

// Fields not made yet are skipped. The message and hint panels share one layout, so both get the
// same rectangles.
void place_fields(const Layout& l) {
  for (QFrame* f : {g_sb.message_frame, g_sb.hint_frame})
    if (f) f->setGeometry(l.frame);
  for (QLabel* t : {g_sb.message_text, g_sb.hint_text})
    if (t) t->setGeometry(l.text.translated(-l.frame.left(), -l.frame.top()));
  if (g_sb.percent) g_sb.percent->setGeometry(l.percent);
  if (g_sb.bar) g_sb.bar->setGeometry(l.bar);
  if (g_sb.page_edit) g_sb.page_edit->setGeometry(l.page_edit);
  if (g_sb.page_count) g_sb.page_count->setGeometry(l.page_count);
}

// A sunken frame with its left-aligned text, one blank to start.
void make_text_field(int32_t panel, QFrame*& frame, QLabel*& text) {
  QWidget* w = widget(panel);
  frame = new QFrame(w);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  text = new QLabel(" ", frame);
  text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  frame->show();
  text->show();
}

// A button's picture from its strip, painted when first shown or asked
// about: a hidden run never paints the strips (their labels are the first
// text a run would lay out and draw).
QIcon strip_icon(int32_t strip, int32_t image) {
  // Strip and image are captured by value because the picture is cut out after this function has
  // returned. Pictures lie side by side: image 6 starts six picture widths from the left.
  return deferred_drawn_icon([strip, image] {
    return QIcon(QPixmap::fromImage(
        toolbar_bitmap(strip).copy(image * kStripImageWidth, 0, kStripImageWidth, kStripImageHeight)));
  });
}

// A button hint for the status-bar toolbars: the pointer over a button
// shows its command's hint, and timer 2001 gives the message panel back.
class ToolbarHints : public QObject {
 public:
  ToolbarHints(QToolBar* toolbar, int32_t host) : QObject(toolbar), toolbar_(toolbar), host_(host) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Enter && e->type() != QEvent::MouseMove && e->type() != QEvent::HoverMove) return false;
    // Found from the pointer's place, not from the event's receiver, as the one filter serves the
    // toolbar and its buttons; a negative id means no button there.
    const int32_t id = toolbar_tip_at_cursor(toolbar_);
    if (id < 0) return false;
    // Must come before the hint is asked for: show_hint_text drops text outside mode 1. While the
    // progress bar holds the lock the mode stays 3, and the test below then asks for a hint only
    // when the button changes.
    set_status_bar_mode(1);
    if (id != g_sb.last_hint_id || g_sb.mode == 1) {
      g_sb.last_hint_id = id;
      show_command_hint(id);
    }
    toolbar_hint_over(host_);
    // False lets the event go on to the button, which still has to react to the pointer.
    return false;
  }

 private:
  QToolBar* toolbar_;
  int32_t host_;
};

// Fills an existing host panel, whose height and width bound the toolbar. ids and images run in
// parallel for count entries; hidden makes the buttons invisible at first, as the page arrows are
// until show_page_field.
QToolBar* make_toolbar(int32_t host, int32_t control_id, int32_t strip, const int32_t* ids, const int32_t* images,
                       int32_t count, bool hidden) {
  QWidget* h = widget(host);
  auto* bar = new QToolBar(h);
  bar->setProperty(kControlIdProperty, control_id);
  bar->setIconSize(QSize(kStripImageWidth, kStripImageHeight));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setStyleSheet("QToolBar { border: 0px; spacing: 0px; padding: 0px; } QToolButton { padding: 0px; margin: 0px; }");
  for (int32_t i = 0; i < count; ++i) {
    QAction* a = bar->addAction(strip_icon(strip, images[i]), QString());
    a->setData(ids[i]);
    a->setProperty(kImageProperty, images[i]);
    // Strip 5001 holds the toggles; the page arrows of 5002 have no state to keep.
    a->setCheckable(strip == 5001);
    a->setVisible(!hidden);
    const int32_t id = ids[i];
    QObject::connect(a, &QAction::triggered, a, [a, id](bool) {
      // The button's state is the engine's: it reports it back through
      // set_toggle_button_state once the toggle has run.
      if (a->isCheckable()) {
        const QSignalBlocker block(a);
        a->setChecked(!a->isChecked());
      }
      // The click itself waits in the queue, so a command in progress is flagged for interruption
      // here, at once.
      if (is_command_running()) set_command_interrupt(1);
      // Shift is read now because the key may be up again by the time the click is served.
      const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
      g_clicks.push_back({id, shift ? 1 : 0});
    });
  }
  // Buttons of 22 x 21 pixels: the seven toggles fit their 165-pixel host.
  for (QAction* a : bar->actions())
    if (QWidget* b = bar->widgetForAction(a)) b->setFixedSize(22, 21);
  const QSize size = bar->sizeHint();
  const int32_t hs = h->height();
  // Centred vertically in the host and cut to its size, so a tall style cannot push the toolbar
  // above the strip.
  bar->setGeometry(0, std::max((hs - size.height()) / 2, 0), std::min(size.width(), h->width()), std::min(size.height(), hs));
  auto* hints = new ToolbarHints(bar, host);
  bar->installEventFilter(hints);
  for (QAction* a : bar->actions())
    if (QWidget* b = bar->widgetForAction(a)) {
      // Without tracking, Qt sends moves only while a mouse button is held, and the hint would
      // miss a plain pass of the pointer.
      b->setMouseTracking(true);
      b->installEventFilter(hints);
    }
  bar->show();
  return bar;
}

// A null toolbar or an unknown id gives null, so lookups also work before the bar exists.
QAction* find_action(QToolBar* bar, int32_t id) {
  if (!bar) return nullptr;
  for (QAction* a : bar->actions())
    if (a->data().toInt() == id) return a;
  return nullptr;
}

void show_panel(int32_t index, bool on_top) {
  QWidget* w = widget(index);
  if (!w) return;
  show_window_entry(index);
  w->show();
  if (on_top) w->raise();
}
}  // namespace

void init_bar_fonts() {
  const QFontMetrics m(QApplication::font());
  // At least 1, since 0 stands for a font not measured and units divides by the width.
  g_font.width = std::max(m.averageCharWidth(), 1);
  g_font.height = std::max(m.height(), 1);
}
int32_t get_bar_font_height() {
  if (g_font.height == 0) init_bar_fonts();
  return g_font.height;
}
int32_t get_bar_font_width() {
  if (g_font.width == 0) init_bar_fonts();
  return g_font.width;
}

// The bar is 14 units high less one pixel; a result from 1 to 25 is scaled up to about 26 pixels.
// Font height 14 gives 24 - 1 = 23, then 14 * 26 / 23 rounds to 16 units, and 16 * 14 / 8 = 28
// pixels. Font height 16 gives 27 and stays at 14 units. height_units may be null.
int32_t status_bar_height_for(int32_t font_height, int32_t* height_units) {
  int32_t hu = 14;
  int32_t hs = 14 * font_height / 8 - 1;
  if (hs < 26 && hs > 0) {
    hu = static_cast<int32_t>(14 * 26.0 / hs + 0.5);
    hs = hu * font_height / 8;
  }
  if (height_units) *height_units = hu;
  return hs;
}

int32_t status_bar_height() { return status_bar_height_for(get_bar_font_height(), &g_sb.height_units); }

// Returns 1 when the bar exists, also from an earlier call, and 0 while the frame (window 1) is
// missing. The hosts come before their toolbars, and the panels before their text fields, because
// the children are made inside them. The bar is not marked shown until show_status_bar.
int32_t create_status_bar() {
  if (g_sb.created) return 1;
  if (!window_widget(1)) return 0;
  init_bar_fonts();
  int32_t W = 0, H = 0;
  get_frame_client_size(W, H);
  const Layout l = compute_layout(W, H);
  g_sb.hint = make_panel(l.panel, false);
  g_sb.message = make_panel(l.panel, false);
  g_sb.page_host = make_panel(l.page_host, true);
  const int32_t page_ids[2] = {kPrevPage, kNextPage}, page_images[2] = {0, 1};
  g_sb.pages = make_toolbar(g_sb.page_host, kPageToolbarId, 5002, page_ids, page_images, 2, true);
  g_sb.page_field = make_panel(l.page_field, false);
  g_sb.toggle_host = make_panel(l.toggle_host, true);
  g_sb.toggles = make_toolbar(g_sb.toggle_host, kToggleToolbarId, 5001, kToggleIds, kToggleImages, 7, false);
  g_sb.progress = make_panel(l.progress, false);
  clear_toolbar_tips();
  register_toolbar_tips(g_sb.toggles, kToggleIds, 7);
  count_toolbar_tips(g_sb.pages, page_ids, 2);

  make_text_field(g_sb.hint, g_sb.hint_frame, g_sb.hint_text);
  make_text_field(g_sb.message, g_sb.message_frame, g_sb.message_text);
  QWidget* field = widget(g_sb.page_field);
  g_sb.page_edit = new QLineEdit(field);
  g_sb.page_edit->setAlignment(Qt::AlignCenter);
  g_sb.page_edit->setMaxLength(256);
  g_sb.page_count = new QLabel(field);
  g_sb.page_edit->hide();
  g_sb.page_count->hide();
  // Enter only raises the flag, so the page is not changed from inside the edit field's own
  // signal.
  QObject::connect(g_sb.page_edit, &QLineEdit::returnPressed, [] { g_page_enter = true; });
  QWidget* progress = widget(g_sb.progress);
  g_sb.percent = new QLabel("0%", progress);
  g_sb.bar = new ProgressArea(progress);
  g_sb.percent->show();
  g_sb.bar->show();
  place_fields(l);
  g_sb.current = g_sb.message;
  g_sb.mode = 2;
  g_sb.percentage = 0;
  g_sb.created = 1;
  g_sb.shown = 0;
  return 1;
}

// Creates the bar if need be, then brings up the current panel and the three hosts at the right;
// the other left-hand panels wait for set_status_bar_mode. A second call does nothing.
void show_status_bar() {
  if (g_sb.shown) return;
  if (!g_sb.created && !create_status_bar()) return;
  show_panel(g_sb.current, true);
  for (int32_t index : {g_sb.page_host, g_sb.page_field, g_sb.toggle_host}) show_panel(index, false);
  g_sb.shown = 1;
}

// Waiting clicks and Enter are dropped too, so none reaches a later bar. The reset comes last
// because the window indices are read from g_sb; it also takes off the lock and returns to mode 2.
void destroy_status_bar() {
  if (g_sb.created) {
    clear_toolbar_tips();
    for (int32_t index : {g_sb.progress, g_sb.toggle_host, g_sb.page_field, g_sb.page_host, g_sb.message, g_sb.hint})
      destroy_window_entry(index);
  }
  g_clicks.clear();
  g_page_enter = false;
  g_sb = StatusBar{};
}

int32_t status_bar_created() { return g_sb.created; }
int32_t status_bar_shown() { return g_sb.shown; }

// Works out the places afresh from the present frame size; without a bar it does nothing. Message
// and hint share one rectangle and progress lies over it, so the current panel is raised again at
// the end.
void layout_status_bar() {
  if (!g_sb.created) return;
  int32_t W = 0, H = 0;
  get_frame_client_size(W, H);
  const Layout l = compute_layout(W, H);
  for (int32_t index : {g_sb.message, g_sb.hint})
    move_window_entry(index, l.panel.x(), l.panel.y(), l.panel.width(), l.panel.height());
  move_window_entry(g_sb.page_host, l.page_host.x(), l.page_host.y(), l.page_host.width(), l.page_host.height());
  move_window_entry(g_sb.page_field, l.page_field.x(), l.page_field.y(), l.page_field.width(), l.page_field.height());
  move_window_entry(g_sb.toggle_host, l.toggle_host.x(), l.toggle_host.y(), l.toggle_host.width(),
                    l.toggle_host.height());
  move_window_entry(g_sb.progress, l.progress.x(), l.progress.y(), l.progress.width(), l.progress.height());
  place_fields(l);
  if (g_sb.shown) {
    if (QWidget* w = widget(g_sb.current)) {
      w->hide();
      w->show();
      w->raise();
    }
  }
}

// Has no effect while the bar is locked, not shown or already in the mode. A value other than 1 or
// 3 counts as 2.
void set_status_bar_mode(int32_t mode) {
  if (g_sb.locked || !g_sb.created || !g_sb.shown || mode == g_sb.mode) return;
  // Leaving progress clears the percentage: set_progress ignores values that are not higher than
  // the last one, so an old 100 would block the next run.
  if (g_sb.mode == 3) {
    g_sb.percent->setText("0%");
    g_sb.percentage = 0;
    g_sb.bar->fill_end = 2;
    g_sb.bar->update();
  }
  const int32_t previous = g_sb.current;
  if (mode == 1) {
    show_panel(g_sb.hint, true);
    // Not hidden when it is the very panel just shown, which would leave the place empty.
    if (previous != g_sb.hint) hide_window_entry(previous);
    g_sb.current = g_sb.hint;
  } else if (mode == 3) {
    g_sb.message_text->setText(" ");
    g_sb.hint_text->setText(" ");
    g_sb.percentage = 0;
    g_sb.bar->fill_end = 2;
    // The former panel stays up underneath with its text blanked; progress is only raised over it.
    show_panel(g_sb.progress, true);
    g_sb.current = g_sb.progress;
  } else {
    mode = 2;
    show_panel(g_sb.message, true);
    if (previous != g_sb.message) hide_window_entry(previous);
    g_sb.current = g_sb.message;
  }
  g_sb.mode = mode;
}

int32_t status_bar_mode() { return g_sb.mode; }

// While set, mode changes and status texts are discarded, not kept for later.
void lock_status_bar_mode(int32_t flag) { g_sb.locked = flag ? 1 : 0; }

// The lock is tested first so that a message cannot push the progress bar away. The bar has to be
// shown before the mode is set, since set_status_bar_mode ignores a bar that is not shown.
void show_status_text(const char* text) {
  if (g_sb.locked || !text) return;
  show_status_bar();
  if (!g_sb.created) return;
  set_status_bar_mode(2);
  g_sb.message_text->setText(from_cp1252(text));
}

// Text that arrives in another mode is dropped, so the message panel does not change under a late
// hint.
void show_hint_text(const std::string& text) {
  if (!g_sb.created || g_sb.mode != 1) return;
  g_sb.hint_text->setText(from_cp1252(text));
}

std::string status_message_text() { return g_sb.message_text ? to_cp1252(g_sb.message_text->text()) : std::string(); }
std::string status_hint_text() { return g_sb.hint_text ? to_cp1252(g_sb.hint_text->text()) : std::string(); }
std::string progress_text() { return g_sb.percent ? to_cp1252(g_sb.percent->text()) : std::string(); }
int32_t progress_fill_end() { return g_sb.bar ? g_sb.bar->fill_end : 0; }
QWidget* progress_area() { return g_sb.bar; }

// The order matters because a locked bar refuses a mode change: the mode is set before locking,
// and the lock is taken off before going back to messages.
void show_progress_bar(int32_t on) {
  if (on) {
    set_status_bar_mode(3);
    lock_status_bar_mode(1);
  } else {
    lock_status_bar_mode(0);
    set_status_bar_mode(2);
  }
}
void show_progress_bar_f(int32_t& on) { show_progress_bar(on); }

// Maps step of steps onto the range low to high, so stages of one job can share the bar: 20, 60,
// 3, 8 gives 20 + 40 * 3 / 8 = 35. Calls outside mode 3 or with no steps are ignored.
void set_progress(int32_t low, int32_t high, int32_t step, int32_t steps) {
  if (g_sb.mode != 3 || steps == 0 || !g_sb.created) return;
  // In 64 bits: with many steps the product leaves 32 bits.
  const int64_t value = low + static_cast<int64_t>(high - low) * step / steps;
  // The display only moves forward, and a repeated value costs no repaint.
  if (value <= g_sb.percentage) return;
  const int32_t percent = static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
  char text[16];
  snprintf(text, sizeof text, "%d%%", percent);
  g_sb.percent->setText(text);
  g_sb.percentage = percent;
  // At 35 percent a bar 200 pixels wide is filled up to x 70; the lower bound 2 is the empty bar.
  g_sb.bar->fill_end = std::max(static_cast<int32_t>(static_cast<int64_t>(g_sb.bar->width()) * percent / 100), 2);
  g_sb.bar->update();
}
void set_progress_f(int32_t& low, int32_t& high, int32_t& step, int32_t& steps) { set_progress(low, high, step, steps); }

// The menu items are switched even when there is no bar, so the menu stays right without it;
// hide_page_field keeps the same order.
void show_page_field(int32_t page, int32_t pages) {
  enable_page_menu_items();
  if (!g_sb.created) return;
  g_sb.page_edit->setText(QString::number(page));
  g_sb.page_count->setText(QString::asprintf(" / %d", pages));
  g_sb.page_edit->show();
  g_sb.page_count->show();
  for (int32_t id : {kPrevPage, kNextPage})
    if (QAction* a = find_action(g_sb.pages, id)) a->setVisible(true);
}

void hide_page_field() {
  disable_page_menu_items();
  if (!g_sb.created) return;
  g_sb.page_edit->hide();
  g_sb.page_count->hide();
  for (int32_t id : {kPrevPage, kNextPage})
    if (QAction* a = find_action(g_sb.pages, id)) a->setVisible(false);
}

QLineEdit* page_field_edit() { return g_sb.page_edit; }

// Goes to the page typed. Text that does not start with a number counts as 0, and a number outside
// 1 to pages puts the current one back: 12 in a document of 5 pages is refused, while "3abc" reads
// as 3.
void on_page_field_enter() {
  if (!g_sb.page_edit) return;
  const std::string text = g_sb.page_edit->text().left(256).toStdString();
  // The keyboard goes back to the frame first, whether or not the number turns out to be usable.
  focus_window_entry(1);
  int32_t typed = 0;
  if (sscanf(text.c_str(), "%d", &typed) != 1) typed = 0;
  int32_t current = 0, layouts = 0;
  const int32_t pages = INQ_CUR_DRWG_PAGES(current, layouts);
  if (typed == current) return;
  if (typed < 1 || typed > pages) {
    g_sb.page_edit->setText(QString::number(current));
    return;
  }
  // The first test that holds picks the way to change pages; layouts are what remains when none
  // does.
  if (IS_PDF_DOCUMENT()) {
    set_pdf_page(typed);
  } else if (INQ_HAS_BASE_BITMAP()) {
    goto_bitmap_page(typed);
  } else if (IS_PLOT_FILE()) {
    SELECT_PLOT_SHEET0(typed, current);
  } else {
    goto_layout_page(typed);
  }
}

QToolBar* toggle_toolbar() { return g_sb.toggles; }
QToolBar* page_toolbar() { return g_sb.pages; }
QAction* toolbar_action(int32_t id) {
  QAction* a = find_action(g_sb.toggles, id);
  // The toggles are searched first, then the page arrows; null when neither has the id.
  return a ? a : find_action(g_sb.pages, id);
}

int32_t toggle_button_image(int32_t id) {
  QAction* a = toolbar_action(id);
  return a ? a->property(kImageProperty).toInt() : -1;
}

// An index outside 0 to 6 gives 0, which is no toggle's id.
int32_t toggle_command_id(int32_t index) { return index >= 0 && index < 7 ? kToggleIds[index] : 0; }

// Carries out one queued click. Shift matters only to the black-and-white toggle; an unknown id
// returns before the cursor is reset.
void run_toolbar_click(int32_t id, int32_t shift) {
  switch (id) {
    case kPrevPage: navigate_pages(2, 1); break;
    case kNextPage: navigate_pages(3, 1); break;
    case 4088: TTF_TOGGLE(); break;
    case 4092: TOGGLE_DRAW_PTS(); break;
    case 4094:
      if (!check_paper_space_msg(1)) TOGGLE_RENDER();
      break;
    case 4090:
      // During a redraw the click is dropped, not put back in the queue; the same holds for 4130.
      if (!INQ_IN_REDRAW()) {
        int32_t choice = 0;
        SELECT_LAYOUT_OR_PAGE(choice);
      }
      break;
    case kBlackWhite: {
      int32_t flag = shift;
      TOGGLE_COLOR(flag);
      break;
    }
    case kWhiteBackground: toggle_canvas_colour_menu(); break;
    case 4130:
      if (!INQ_IN_REDRAW()) TOGGLE_MARKUP_LAYER();
      break;
    default: return;
  }
  if (id == 4088 || id == 4090 || id == 4092 || id == 4130) reset_cursor();
}

// Runs what the widgets recorded, clicks first and then a page entry, and returns how many
// requests it took, including those that had no effect.
int32_t serve_status_bar_requests() {
  int32_t served = 0;
  while (!g_clicks.empty()) {
    const Click c = g_clicks.front();
    // Taken off before it runs, so a command that comes back into this function does not run the
    // same click twice; the page flag is cleared early for the same reason.
    g_clicks.pop_front();
    run_toolbar_click(c.id, c.shift);
    ++served;
  }
  if (g_page_enter) {
    g_page_enter = false;
    on_page_field_enter();
    ++served;
  }
  return served;
}

// Engine-callable: the toggle's button and its menu check follow the state.
void set_toggle_button_state(int32_t& index, int32_t& on) {
  const int32_t id = toggle_command_id(index);
  if (QAction* a = find_action(g_sb.toggles, id)) {
    const QSignalBlocker block(a);
    a->setChecked(on != 0);
    if (id == kBlackWhite || id == kWhiteBackground) {
      // Picks the off or on picture: index 5 gives 6 or 7, index 6 gives 8 or 9, the extra 1
      // stepping over the first button's on picture.
      const int32_t image = index + 1 + (id == kWhiteBackground ? 1 : 0) + (on ? 1 : 0);
      a->setProperty(kImageProperty, image);
      a->setIcon(strip_icon(5001, image));
    }
  }
  // Outside the test above, so the menu check follows the state even when the toolbar does not
  // exist.
  check_menu_item(index, on);
}

// The toolkit's controls: each takes the toolkit's keys before the standard
// control sees them, never moves the focus itself (the toolkit's focus chain
// does), and reports its notifications through report_notification.
#include "app/dialog_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolBar>
#include <vector>

#include "app/dialog_widgets.h"
#include "app/frame_bars.h"
#include "app/frame_events.h"
#include "app/toolboxes.h"
#include "app/help_dde.h"
#include "app/window_classes.h"
#include "app/window_table.h"
#include "app/window_timers.h"
#include "runtime/trace.h"

namespace {
// Window style bits of the controls.
constexpr uint32_t kWsDisabled = 0x08000000u;
constexpr uint32_t kWsTabStop = 0x00010000u;
constexpr uint32_t kEsCenter = 0x1, kEsRight = 0x2, kEsPassword = 0x20, kEsReadOnly = 0x800, kEsNumber = 0x2000;
// The kinds of static are values of the low five bits, not flags, so they are compared after
// masking with 0x1f; kSsSunken is a separate flag.
constexpr uint32_t kSsCenter = 0x1, kSsRight = 0x2, kSsBlackRect = 0x4, kSsSunken = 0x1000;
// Values of the low four bits, compared after masking with 0xf. A plain test of bit 0x1 would also
// take a group box (0x7) for a default button.
constexpr uint32_t kBsDefPushButton = 0x1, kBsGroupBox = 0x7;

constexpr int32_t kHintPeriod = 500;
constexpr int32_t kRepeatPeriod = 100;
// The limit holds separately for the registered tips, the counted ones and the button tips.
constexpr int32_t kMaxTips = 20;

// The button held down with auto-repeat, and the window whose timer 1000
// repeats its click.
QPointer<QPushButton> g_held;
// Kept beside g_held so that the timer can still be stopped when the button is going away.
int32_t g_held_timer_window = -1;

// Hint state.
QPointer<QWidget> g_last_hinted;
// Makes the next pointer move write the hint again even though the pointer is still on the same
// button.
bool g_hint_refresh = false;
int32_t g_hint_timer_window = -1;   // timer 2000 runs on it (-1: not running)
int32_t g_tips_timer_window = -1;   // timer 2001 runs on it (-1: not running)

// The rectangle is a snapshot taken at registration, in the toolbar's own coordinates. Once the
// toolbar is destroyed the pointer turns null and the tip matches nothing.
struct Tip {
  QPointer<QWidget> toolbar;
  int32_t hint_id = 0;
  QRect rect;  // left, top inclusive; right, bottom exclusive (x + width, y + height)
};
std::vector<Tip> g_tips;          // the status bar's first toolbar
int32_t g_counted_tips = 0;       // the second toolbar's buttons, counted only
QPointer<QWidget> g_counted_toolbar;
std::vector<Tip> g_button_tips;   // the pen and colour picker's toolbar

// Climbs from the control itself through its parents to the nearest one in the window table; -1 if
// none is listed.
int32_t dialog_window_of(const QWidget* control) {
  for (const QWidget* w = control; w; w = w->parentWidget()) {
    const int32_t index = find_window_index(w);
    if (index >= 0) return index;
  }
  return -1;
}

// The keys every toolkit control takes before its standard procedure: true
// when the key was used. Arrows only for buttons.
bool toolkit_key(QWidget* self, QKeyEvent* event, bool arrows) {
  const int key = event->key();
  // Qt reports Shift+Tab as Key_Backtab, but a Tab with the Shift modifier is accepted as
  // backwards too.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    const bool back = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    rtdlg_tab(self, back ? 2 : 1);
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    rtdlg_enter(self);
    return true;
  }
  if (key == Qt::Key_Escape) {
    // Escape concerns the active dialog, whichever control has the focus.
    rtdlg_escape(rtdlg_active());
    return true;
  }
  if (key == Qt::Key_F1) {
    show_help();
    return true;
  }
  // Edit and list boxes pass false for arrows, so there these keys still move the caret or the
  // selected row.
  if (arrows && (key == Qt::Key_Left || key == Qt::Key_Down)) {
    rtdlg_arrow(self, 2);
    return true;
  }
  if (arrows && (key == Qt::Key_Up || key == Qt::Key_Right)) {
    rtdlg_arrow(self, 1);
    return true;
  }
  // The key counts as used only if a mnemonic matched; otherwise the standard control still gets
  // it. The check for empty text protects the at(0) below.
  if ((event->modifiers() & Qt::AltModifier) && !event->text().isEmpty()) {
    // Alt with a character: a mnemonic of the active dialog.
    return rtdlg_mnemonic(rtdlg_active(), self, event->text().at(0).unicode()) != nullptr;
  }
  return false;
}

class EditBox : public QLineEdit {
 public:
  explicit EditBox(QWidget* parent) : QLineEdit(parent) {
    // textChanged also fires when the program sets a different text, so set_control_text() causes
    // both notifications just as typing does.
    connect(this, &QLineEdit::textChanged, this, [this] {
      report_notification(this, kNotifyUpdate);
      report_notification(this, kNotifyChange);
    });
  }

 protected:
  // Qt offers Tab to this function before keyPressEvent. Returning false keeps the focus where it
  // is and lets the key reach toolkit_key(); the other controls do the same.
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* e) override {
    if (!toolkit_key(this, e, false)) QLineEdit::keyPressEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    // The standard handling comes first, so the edit has finished losing the focus when the dialog
    // hears of it.
    QLineEdit::focusOutEvent(e);
    report_notification(this, kNotifyKillFocus);
  }
};

class ListBox : public QListWidget {
 public:
  explicit ListBox(QWidget* parent) : QListWidget(parent) {
    // Fires for a change of the current row by keyboard, mouse or program, but not for a click on
    // the row that is already current.
    connect(this, &QListWidget::currentRowChanged, this, [this] { report_notification(this, kNotifySelChange); });
  }

 protected:
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* e) override {
    if (!toolkit_key(this, e, false)) QListWidget::keyPressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QListWidget::mouseDoubleClickEvent(e);
    // A double-click ends in the same call as the Return key.
    rtdlg_enter(this);
  }
};

class StaticControl : public QLabel {
 public:
  explicit StaticControl(QWidget* parent) : QLabel(parent) {}
};

class PushButton : public QPushButton {
 public:
  explicit PushButton(QWidget* parent) : QPushButton(parent) {
    // Otherwise Qt could make a focused button the default of its dialog; here the style and
    // set_button_look() decide that.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { report_notification(this, kNotifyClicked); });
  }

 protected:
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* e) override {
    if (toolkit_key(this, e, true)) return;
    // Any other key: a mnemonic of the active dialog by its key code.
    const int key = e->key();
    // Qt's key codes in this range are the ASCII characters with letters in upper case, so the key
    // o arrives as 79 and no Alt is needed. Space (32) is tried as a mnemonic first and presses
    // the button only if none matches.
    if (key >= 32 && key <= 126 && rtdlg_mnemonic(rtdlg_active(), this, key)) return;
    QPushButton::keyPressEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && auto_repeat_of_window(this) > 0) {
      const int32_t window = dialog_window_of(this);
      // A button outside any listed window has no timer to run on and simply works without repeat.
      if (window >= 0) {
        g_held = this;
        g_held_timer_window = window;
        set_window_timer(window, kTimerButtonRepeat, kRepeatPeriod);
      }
    }
    // This marks the button as down, which auto_repeat_tick() checks. The release still gives its
    // normal click: with ticks at 100 and 200 and a release at 250, the dialog gets three.
    QPushButton::mousePressEvent(e);
  }
};

class GroupBox : public QGroupBox {
 public:
  explicit GroupBox(QWidget* parent) : QGroupBox(parent) {}

 protected:
  bool focusNextPrevChild(bool) override { return false; }
};

class OwnerButton : public QPushButton {
 public:
  explicit OwnerButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] { report_notification(this, kNotifyClicked); });
  }

 protected:
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* e) override {
    if (!toolkit_key(this, e, true)) QPushButton::keyPressEvent(e);
  }
  // The second press of a double-click does nothing.
  void mouseDoubleClickEvent(QMouseEvent*) override {}
};

// A toolbox button writes its hint while the pointer is over it; timer 2000
// gives the status bar its message panel back once the pointer has left.
// A button of a toolbox set is drawn with its command's bitmap and reports
// its press, release and click to the toolbox sets; a dialog's toolbox button
// reports to its dialog.
class ToolboxButton : public QPushButton {
 public:
  explicit ToolboxButton(QWidget* parent) : QPushButton(parent) {
    // Without tracking, moves arrive only while a mouse button is held, and a requested hint
    // refresh would go unnoticed.
    setMouseTracking(true);
    connect(this, &QPushButton::clicked, this, [this] {
      // A nonzero window code marks a button of a toolbox set. Press and release below are passed
      // on without this test, so their handlers are called for a dialog's button too.
      if (toolbox_window_code(this) != 0) on_toolbox_button_clicked(this);
      else report_notification(this, kNotifyClicked);
    });
    connect(this, &QPushButton::pressed, this, [this] { on_toolbox_button_pressed(this); });
    connect(this, &QPushButton::released, this, [this] { on_toolbox_button_released(this); });
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) pointer_over();
    // A command posted again after the command it interrupted.
    if (e->type() == FrameCommandEvent::type()) {
      // The posted command takes the same path as a click and goes no further.
      on_toolbox_button_clicked(this);
      return true;
    }
    return QPushButton::event(e);
  }
  void paintEvent(QPaintEvent* e) override {
    // A dialog's toolbox button keeps the standard look.
    if (toolbox_window_code(this) == 0) return QPushButton::paintEvent(e);
    QPainter p(this);
    draw_toolbox_button(p, this);
  }
  // By default Qt treats a double-click as another press; the empty body leaves one click per
  // double-click.
  void mouseDoubleClickEvent(QMouseEvent*) override {}

 private:
  void pointer_over() {
    set_status_bar_mode(1);
    // Moves come in streams, so the hint is written only on arrival at another button or after
    // reset_button_hint().
    if (g_last_hinted != this || g_hint_refresh) {
      g_hint_refresh = false;
      g_last_hinted = this;
      show_button_hint(this);
    }
    // All toolbox buttons share one timer. It stays on the window that started it even when the
    // pointer moves to a button of another window.
    if (g_hint_timer_window < 0) {
      int32_t window = dialog_window_of(this);
      // Without a listed parent the timer runs on window 1, the frame.
      if (window < 0) window = 1;
      if (set_window_timer(window, kTimerButtonHint, kHintPeriod)) {
        set_window_timer_proc(window, toolkit_timer_tick);
        // Recorded only if the timer started, so after a failure the next move tries again.
        g_hint_timer_window = window;
      }
    }
  }
};

class BitmapButton : public QPushButton {
 public:
  explicit BitmapButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] { report_notification(this, kNotifyClicked); });
  }

 protected:
  bool focusNextPrevChild(bool) override { return false; }
};

// An icon widget draws the icon of its id centred in its area.
class IconWindow : public QWidget {
 public:
  explicit IconWindow(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const int32_t size = style()->pixelMetric(QStyle::PM_LargeIconSize);
    // Id 0 gives an empty icon, which paints nothing.
    const QIcon icon = icon_id_of_window(this) == 0 ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    QPainter p(this);
    // With a size of 32 in a widget 48 wide the icon starts at 8; in a smaller widget the offset
    // is negative and both sides are cut equally.
    icon.paint(&p, QRect((width() - size) / 2, (height() - size) / 2, size, size));
  }
};

// A graphic window: its paint function draws into its surface, and the left
// button and the pointer's moves become events of its dialog.
class Gwindow : public ProgramWindow {
 public:
  explicit Gwindow(QWidget* parent) : ProgramWindow(parent, WindowProcedure::kToolkit, QColor()) {
    setMouseTracking(true);
  }

 protected:
  // The window keeps its picture in its surface: the paint function redraws
  // the surface when the window appears or changes size (drawing there from
  // inside a paint event would ask for the next paint, without end).
  void showEvent(QShowEvent* e) override {
    ProgramWindow::showEvent(e);
    paint_surface();
  }
  void resizeEvent(QResizeEvent* e) override {
    ProgramWindow::resizeEvent(e);
    // A hidden window needs no picture yet, since showEvent() paints it at its final size.
    if (isVisible()) paint_surface();
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Other buttons are dropped here, and ProgramWindow's own handler is not called.
    if (e->button() == Qt::LeftButton) mouse(kLeftDown, e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) mouse(kLeftUp, e);
  }
  void mouseMoveEvent(QMouseEvent* e) override { mouse(kMouseMove, e); }

 private:
  void paint_surface() {
    const int32_t index = find_window_index(this);
    // Before the window is listed, or after it has been removed, there is no index to paint for
    // and the call does nothing.
    if (index >= 0) rtdlg_gwindow_paint(index);
  }
  void mouse(int32_t message, QMouseEvent* e) {
    const int32_t index = find_window_index(this);
    // Relative to this window's top left corner, rounded to whole pixels.
    const QPoint p = e->position().toPoint();
    if (index >= 0) rtdlg_gwindow_mouse(index, message, p.x(), p.y());
  }
};

void auto_repeat_tick(int32_t index) {
  // Qt also clears the down state when the pointer is dragged off the button. If a tick falls in
  // that time the repeat ends, and only a new press starts it again.
  if (g_held && g_held->isDown()) {
    rtdlg_control_event(g_held, kNotifyClicked, 0);
    return;
  }
  kill_window_timer(index, kTimerButtonRepeat);
  g_held = nullptr;
  g_held_timer_window = -1;
}

QWidget* widget_under_pointer() { return QApplication::widgetAt(QCursor::pos()); }

void button_hint_tick(int32_t index) {
  // Any toolbox button keeps the message panel away, not just the one that started the timer.
  if (is_toolbox_button(widget_under_pointer())) return;
  set_status_bar_mode(2);
  kill_window_timer(index, kTimerButtonHint);
  g_hint_timer_window = -1;
}

void tips_tick(int32_t index) {
  QWidget* under = widget_under_pointer();
  for (const Tip& t : g_tips) {
    // The pointer is usually over one of the toolbar's child buttons, so descendants count as
    // well. widgetAt() gives null outside the program's windows.
    if (t.toolbar && under && (under == t.toolbar || t.toolbar->isAncestorOf(under))) return;
  }
  set_status_bar_mode(2);
  kill_window_timer(index, kTimerToolboxHint);
  g_tips_timer_window = -1;
}

// The rectangle of a toolbar's button i, as the toolbar lays it out.
QRect button_rect(QToolBar* toolbar, int32_t i) {
  const QList<QAction*> actions = toolbar->actions();
  // The empty rectangle has no width, so toolbar_tip_at_cursor() never finds a tip registered with
  // it.
  if (i < 0 || i >= actions.size()) return {};
  return toolbar->actionGeometry(actions[i]);
}
}  // namespace

// The control types are private to this file, so other code gets a plain QWidget, owned by its
// parent under Qt's rules. Style bits are applied separately in create_toolkit_control().
QWidget* new_edit_box(QWidget* parent) { return new EditBox(parent); }
QWidget* new_list_box(QWidget* parent) { return new ListBox(parent); }
QWidget* new_static(QWidget* parent) { return new StaticControl(parent); }
QWidget* new_push_button(QWidget* parent) { return new PushButton(parent); }
QWidget* new_owner_button(QWidget* parent) { return new OwnerButton(parent); }
QWidget* new_toolbox_button(QWidget* parent) { return new ToolboxButton(parent); }
QWidget* new_bitmap_button(QWidget* parent) { return new BitmapButton(parent); }
QWidget* new_icon_window(QWidget* parent) { return new IconWindow(parent); }
QWidget* new_gwindow(QWidget* parent) { return new Gwindow(parent); }

bool is_toolbox_button_control(const QWidget* window) { return dynamic_cast<const ToolboxButton*>(window); }

QWidget* create_toolkit_control(const std::string& cls, uint32_t style, QWidget* parent) {
  // Group boxes share the class name of push buttons and differ only in the style, so they must be
  // picked out before the class lookup.
  if (cls == "PushButtonClass" && (style & 0xf) == kBsGroupBox) {
    auto* box = new GroupBox(parent);
    box->hide();
    return box;
  }
  QWidget* w = create_class_window(cls, parent);
  if (!w) return nullptr;
  // An explicitly hidden child stays hidden when its parent is shown, so the control appears only
  // once it is shown itself.
  w->hide();
  // A control without the tab stop bit can still be focused by a click.
  w->setFocusPolicy((style & kWsTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
  if (auto* edit = dynamic_cast<EditBox*>(w)) {
    // Restricts what the user types and allows an empty field; text set by the program is not
    // checked.
    if (style & kEsNumber) edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    if (style & kEsCenter) edit->setAlignment(Qt::AlignCenter);
    else if (style & kEsRight) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (style & kEsPassword) edit->setEchoMode(QLineEdit::Password);
    if (style & kEsReadOnly) edit->setReadOnly(true);
  } else if (auto* label = dynamic_cast<StaticControl*>(w)) {
    // The first match wins: a style of 0x1001 gets the sunken frame but not the centring.
    if ((style & 0x1f) == kSsBlackRect) {
      QPalette pal = label->palette();
      pal.setColor(QPalette::Window, Qt::black);
      label->setPalette(pal);
      // A label does not fill its background by default, so the black would not show without this.
      label->setAutoFillBackground(true);
    } else if (style & kSsSunken) {
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    } else if ((style & 0x1f) == kSsCenter) {
      label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    } else if ((style & 0x1f) == kSsRight) {
      label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
  } else if (auto* button = dynamic_cast<PushButton*>(w)) {
    button->setDefault((style & 0xf) == kBsDefPushButton);
  }
  if (style & kWsDisabled) w->setEnabled(false);
  return w;
}

void set_control_text(QWidget* control, const QString& text) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
    // setText() makes an Alt shortcut from an ampersand in the text. It is removed afterwards,
    // because mnemonics go through rtdlg_mnemonic() and Qt must not act on them as well.
    button->setShortcut(QKeySequence());
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
  }
}

// To be called before a control goes away: the guarded pointers would clear themselves, but the
// repeat timer would keep running. The null test stops a null control from matching an empty
// g_held.
void forget_control(QWidget* control) {
  if (control && control == g_held) {
    if (g_held_timer_window >= 0) kill_window_timer(g_held_timer_window, kTimerButtonRepeat);
    g_held = nullptr;
    g_held_timer_window = -1;
  }
  if (control == g_last_hinted) g_last_hinted = nullptr;
}

void report_notification(QWidget* control, int32_t code) {
  // Controls with a negative id value stay silent; this check covers the controls' own signals,
  // while auto_repeat_tick() calls the dialog directly.
  if (control_id_value(control->property(kControlIdProperty).toInt()) < 0) return;
  rtdlg_control_event(control, code, 0);
}

void toolkit_timer_tick(int32_t index, int32_t id) {
  if (id == kTimerButtonRepeat) auto_repeat_tick(index);
  else if (id == kTimerButtonHint) button_hint_tick(index);
  else if (id == kTimerToolboxHint) tips_tick(index);
}

void set_button_look(QWidget* button, int32_t look) {
  auto* b = qobject_cast<QPushButton*>(button);
  if (!b) return;
  // Look 8 disables the button, and no other look enables it again; the caller has to do that.
  if (look == 8) {
    b->setDefault(false);
    b->setEnabled(false);
  } else {
    b->setDefault(look == 1);
  }
  b->update();
}

int32_t register_toolbar_tips(QToolBar* toolbar, const int32_t* hint_ids, int32_t count) {
  // All or nothing: with 15 tips registered, 5 more fit exactly, while 6 are refused and none of
  // them is added.
  if (static_cast<int32_t>(g_tips.size()) + count > kMaxTips) {
    ctrace_printf("SEVERE ERR:gx4166\n");
    return -1;
  }
  for (int32_t i = 0; i < count; ++i) {
    // Measured now, so the toolbar should already be laid out; buttons that move later are not
    // followed.
    const QRect r = button_rect(toolbar, i);
    g_tips.push_back({toolbar, hint_ids[i], r});
  }
  return 0;
}

int32_t count_toolbar_tips(QToolBar* toolbar, const int32_t*, int32_t count) {
  if (g_counted_tips + count > kMaxTips) {
    ctrace_printf("SEVERE ERR:gx4166\n");
    return -1;
  }
  g_counted_tips += count;
  g_counted_toolbar = toolbar;
  return 0;
}

int32_t register_button_tips(QWidget* window, const int32_t* hint_ids, int32_t count) {
  // The new set replaces the old one, which is gone even if the count is then refused.
  g_button_tips.clear();
  if (count > kMaxTips) {
    ctrace_printf("SEVERE ERR:gx3245\n");
    return -1;
  }
  auto* toolbar = qobject_cast<QToolBar*>(window);
  for (int32_t i = 0; i < count; ++i)
    g_button_tips.push_back({window, hint_ids[i], toolbar ? button_rect(toolbar, i) : QRect()});
  return 0;
}

int32_t toolbar_tip_at_cursor(const QWidget* window) {
  if (!window) return -1;
  const QPoint p = QCursor::pos() - window->mapToGlobal(QPoint(0, 0));
  for (const Tip& t : g_tips) {
    if (t.toolbar != window) continue;  // the rectangles of that toolbar only
    const QRect& r = t.rect;
    // Written with left plus width because QRect's right() is one pixel less. A button at 10 with
    // width 20 takes x from 10 to 29, so adjoining buttons never overlap.
    if (p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() && p.y() < r.top() + r.height())
      return t.hint_id;
  }
  return -1;
}

void reset_button_hint() { g_hint_refresh = true; }

void toolbar_hint_over(int32_t host_index) {
  // One timer serves all hosts; tips_tick() clears the index once the pointer is off the toolbars,
  // and only then can another host start it.
  if (g_tips_timer_window >= 0) return;
  if (set_window_timer(host_index, kTimerToolboxHint, kHintPeriod)) {
    set_window_timer_proc(host_index, toolkit_timer_tick);
    g_tips_timer_window = host_index;
  }
}

void clear_toolbar_tips() {
  // A running timer 2001 needs no stopping here: its next tick finds no tips, restores the message
  // panel and ends the timer itself.
  g_tips.clear();
  g_button_tips.clear();
  g_counted_tips = 0;
  g_counted_toolbar = nullptr;
}

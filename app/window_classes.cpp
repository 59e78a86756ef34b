/*
 * Maps class names to widget factories and background colours, and builds windows from them.
 * register_window_classes fills the map at start-up, taking the canvas colour from the user ini;
 * create_class_window then looks a name up, calls the factory and applies the colour. The
 * program's own windows paint from an image held in the widget, so what was drawn survives
 * repaints, and they turn input into recorded frame events or direct calls to the key and view
 * handlers. Which input a window handles depends on the procedure it was built with.
 */
#include "app/window_classes.h"
#include "documents/upcalls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWheelEvent>
#include <strings.h>

#include <map>

#include "app/dialog_controls.h"
#include "app/frame_bars.h"
#include "app/frame_events.h"
#include "app/frame_menu.h"
#include "app/help_dde.h"
#include "app/program_style.h"
#include "app/window_table.h"
#include "graphics/device.h"
#include "graphics/input_events.h"
#include "graphics/view_widget_keys.h"
#include "graphics/view_window.h"
#include "platform/message_box.h"
#include "resources/program_icon.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"

namespace {
// An invalid background means that windows of the class keep the palette their factory gave them.
struct WindowClass {
  WindowFactory factory = nullptr;
  QColor background;
};
std::map<std::string, WindowClass> g_classes;
int32_t g_black_canvas = 1;

// Classes whose windows are the program's own widgets, one factory per
// procedure; the rest copy a standard control and replace its procedure.
template <WindowProcedure P>
QWidget* make_program_window(QWidget* parent) {
  // The colour is left invalid because create_class_window applies the class colour afterwards;
  // until then the constructor's black stands.
  return new ProgramWindow(parent, P, QColor());
}
QWidget* make_standard_list(QWidget* parent) {
  auto* list = new QListWidget(parent);
  // The list is also the connection's context object, so the connection ends with it and the
  // captured pointer is not used after its deletion.
  QObject::connect(list, &QListWidget::currentRowChanged, list, [list] { report_notification(list, 1); });
  return list;
}

// Read at registration, so a class keeps the colour the palette had at that moment.
QColor button_face() { return QApplication::palette().color(QPalette::Button); }
QColor window_colour() { return QApplication::palette().color(QPalette::Base); }

void set_background(QWidget* w, const QColor& colour) {
  if (!colour.isValid()) return;
  if (auto* pw = dynamic_cast<ProgramWindow*>(w)) {
    // The surface hides the palette colour beneath it, so it needs the colour too. The fill erases
    // whatever was drawn, so it belongs right after creation.
    pw->surface()->fill(colour);
  }
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, colour);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}
}  // namespace

bool register_window_class(const std::string& name, WindowFactory factory, const QColor& background) {
  if (!factory) return false;
  g_classes[name] = WindowClass{factory, background};
  return true;
}

bool window_class_registered(const std::string& name) { return g_classes.count(name) != 0; }

void unregister_window_classes() {
  g_classes.clear();
  QApplication::setWindowIcon(QIcon());
}

int32_t is_black_canvas() { return g_black_canvas; }
void set_black_canvas(int32_t flag) { g_black_canvas = flag; }

int32_t register_window_classes() {
  // ini_get_string takes neither a file nor a section, so both are selected before the read.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("system colours");
  char canvas[31] = {};
  ini_get_string("canvas", "black", canvas, sizeof canvas);
  bool white = strcasecmp(canvas, "white") == 0;
  set_black_canvas(white ? 0 : 1);
  const QColor frame_background = white ? QColor(Qt::white) : QColor(Qt::black);

  // The frame icon: every top-level window of the program shows it. It is
  // painted (seven sizes, up to 256 pixels) when a window system first asks
  // for it, not in runs whose windows are never shown.
  QApplication::setWindowIcon(deferred_icon(program_icon));

  register_window_class("VT", make_program_window<WindowProcedure::kFrame>, frame_background);
  register_window_class("DialogBoxClass", make_program_window<WindowProcedure::kToolkit>, button_face());
  if (!register_window_class("vwwindow", create_view_widget, window_colour())) {
    msg_box(nullptr, "RegisterClass() failed:  Cannot register window class.", "Error", kMbOk);
    return 0;
  }
  register_window_class("ToolBoxClass", make_program_window<WindowProcedure::kToolkit>, button_face());
  register_window_class("MSToolBoxClass", make_program_window<WindowProcedure::kToolkit>, button_face());
  register_window_class("IconClass", new_icon_window, window_colour());
  register_window_class("ImageClass", make_program_window<WindowProcedure::kToolkit>, window_colour());
  register_window_class("ListBoxClass", new_list_box, QColor());
  register_window_class("ListBox", make_standard_list, QColor());
  register_window_class("StaticClass", new_static, button_face());
  register_window_class("EditBoxClass", new_edit_box, QColor());
  register_window_class("PushButtonClass", new_push_button, QColor());
  register_window_class("OwnerButtonClass", new_owner_button, QColor());
  register_window_class("OwnerMenuClass", new_owner_button, QColor());
  register_window_class("ToolBoxButtonClass", new_toolbox_button, QColor());
  register_window_class("BitmapClass", new_bitmap_button, QColor());
  register_window_class("GWindowClass", new_gwindow, button_face());
  return 1;
}

QWidget* create_class_window(const std::string& name, QWidget* parent) {
  auto it = g_classes.find(name);
  if (it == g_classes.end()) return nullptr;
  QWidget* w = it->second.factory(parent);
  set_background(w, it->second.background);
  w->setCursor(Qt::ArrowCursor);
  return w;
}

ProgramWindow::ProgramWindow(QWidget* parent, WindowProcedure procedure, const QColor& background)
    : QWidget(parent), procedure_(procedure), background_(background.isValid() ? background : Qt::black) {
  // One pixel is enough to start with, as resizeEvent grows the surface to the widget's size.
  surface_ = QImage(1, 1, QImage::Format_RGB32);
  surface_.fill(background_);
  // With tracking on, Qt reports moves while no button is held; kToolkit windows drop moves
  // anyway.
  setMouseTracking(procedure == WindowProcedure::kFrame);
  setFocusPolicy(Qt::StrongFocus);
}

bool ProgramWindow::event(QEvent* event) {
  // A command posted again after the command it interrupted: as a menu command.
  if (event->type() == FrameCommandEvent::type()) {
    // Handled before the procedure is looked at, so both kinds of window accept a reposted
    // command.
    on_frame_command(this, static_cast<FrameCommandEvent*>(event)->id());
    return true;
  }
  if (procedure_ == WindowProcedure::kFrame) {
    // Tab is a character of the frame (it reopens the last menu), not a
    // focus move.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
      // QWidget::event would try a focus move first and might never call keyPressEvent, so the key
      // is handed over here.
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    }
    // A frame losing the focus repaints the view from its saved picture.
    if (event->type() == QEvent::WindowDeactivate && isWindow()) set_bg_repaint_c(1);
  }
  return QWidget::event(event);
}

void ProgramWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_);
}

void ProgramWindow::resizeEvent(QResizeEvent*) {
  fit_surface();
  // Only the window in slot 1 of the window table lays out the bars when it is resized.
  if (window_widget(1) == this) layout_frame_bars();
}

void ProgramWindow::fit_surface() {
  // The surface never shrinks, so a window made smaller and then larger again keeps its picture.
  // Each side grows on its own: a 100 x 50 surface in an 80 x 70 widget becomes 100 x 70.
  if (surface_.width() >= width() && surface_.height() >= height()) return;
  // The palette holds the class colour once set_background has run, so new parts match the first
  // fill.
  QColor fill = palette().color(QPalette::Window);
  QImage grown(std::max(width(), surface_.width()), std::max(height(), surface_.height()), QImage::Format_RGB32);
  grown.fill(fill);
  QPainter p(&grown);
  p.drawImage(0, 0, surface_);
  // The painter must let go of the image before the image is moved into surface_.
  p.end();
  surface_ = std::move(grown);
}

void ProgramWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (procedure_ == WindowProcedure::kToolkit) {
    if (event->button() == Qt::LeftButton) record_frame_event(this, -10, pos.x(), pos.y());
    return;
  }
  // Any button other than the right and middle ones is reported as -6, the left button's kind.
  int32_t kind = event->button() == Qt::RightButton ? -4 : event->button() == Qt::MiddleButton ? -5 : -6;
  record_frame_event(this, kind, pos.x() & 0xffff, pos.y() & 0xffff);
}

void ProgramWindow::mouseMoveEvent(QMouseEvent* event) {
  if (procedure_ != WindowProcedure::kFrame) return;
  const QPoint pos = event->position().toPoint();
  // A drag can leave the widget and give negative positions; the mask keeps the low 16 bits, so x
  // = -1 is recorded as 65535.
  record_frame_event(this, -7, pos.x() & 0xffff, pos.y() & 0xffff);
}

void ProgramWindow::keyPressEvent(QKeyEvent* event) {
  if (procedure_ != WindowProcedure::kFrame) return QWidget::keyPressEvent(event);
  const int32_t key = event->key();
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  if (key == Qt::Key_F1) {
    show_help();
    return;
  }
  const int32_t vk = virtual_key(key);
  // Navigation and modifier keys return early: they go straight to their handlers and record no
  // frame event.
  if ((vk >= kVkPrior && vk <= kVkHome) || (vk >= kVkLeft && vk <= kVkDown)) {
    on_nav_key(vk, shift ? 1 : 0);
    return;
  }
  if (vk == kVkShift || vk == kVkControl) {
    on_modifier_key(vk);
    return;
  }
  // The character the key types: Enter 13, Tab 9, Ctrl+A 1 (as the break
  // key of a block move), else the key's text.
  int32_t character = 0;
  // These keys are recognised by key code, so the result does not depend on the text the platform
  // supplies for them.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    character = 13;
  } else if (key == Qt::Key_Tab) {
    character = 9;
  } else if (key == Qt::Key_A && ctrl) {
    character = 1;
  } else if (!event->text().isEmpty()) {
    // Only the first UTF-16 unit counts; longer text is cut to it.
    character = event->text().at(0).unicode();
  }
  if (character == 0) return QWidget::keyPressEvent(event);
  // Enter is recorded as 272 while on_char below still receives 13; other characters, such as "a"
  // (97), have the same value in both.
  record_frame_event(this, -17, character == 13 ? 272 : character, 0);
  if (character == 9) reopen_last_popup();
  on_char(character, 1, ctrl ? 1 : 0);
}

void ProgramWindow::keyReleaseEvent(QKeyEvent* event) {
  // A held key makes Qt send repeated releases; dropping them means the handlers below see only
  // the real one.
  if (procedure_ != WindowProcedure::kFrame || event->isAutoRepeat()) return QWidget::keyReleaseEvent(event);
  const int32_t vk = virtual_key(event->key());
  if (vk == kVkMenu) on_syskey(vk);
  else if (vk != 0) on_keyup(vk);
}

void ProgramWindow::wheelEvent(QWheelEvent* event) {
  if (procedure_ != WindowProcedure::kFrame) return QWidget::wheelEvent(event);
  const QPoint d = event->angleDelta();
  // The vertical turn wins and the horizontal one counts only when it is zero: (120, -240) gives
  // -240, (120, 0) gives 120.
  view_wheel(d.y() != 0 ? d.y() : d.x(), event->buttons(), event->modifiers());
}

void ProgramWindow::closeEvent(QCloseEvent* event) {
  // The program decides whether to close (the quit question); the request is
  // only recorded.
  record_frame_event(this, -15, 0, 0);
  // An accepted close event would let Qt close the window at once, before the recorded request is
  // dealt with.
  event->ignore();
}

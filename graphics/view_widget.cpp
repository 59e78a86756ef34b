// The drawing view's widget: it shows the front image and hands every input
// event to the view window's procedure, which only records it.
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QShowEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include "graphics/device.h"
#include "graphics/device_open.h"
#include "graphics/input_events.h"
#include "graphics/view_window.h"
#include "graphics/view_widget_keys.h"
#include "runtime/time_stamps.h"

namespace {

// The numbers are those view_mouse_button tests for; 0 marks a button the view ignores.
int32_t button_of(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::RightButton: return 3;
    default: return 0;
  }
}

class ViewWidget : public QWidget {
 public:
  explicit ViewWidget(QWidget* parent) : QWidget(parent) {
    // Qt no longer erases the background before a paint, so paintEvent must cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and the cross-hair would not
    // follow a free pointer.
    setMouseTracking(true);
    // Keys go to the frame, which shares the view's key handlers.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  // QRect's right and bottom are inclusive but view_exposed takes exclusive edges: without the + 1
  // a strip one pixel wide would count as empty. A repaint it asks for is served later; this paint
  // shows the picture as it stands.
  void paintEvent(QPaintEvent* event) override {
    const QRect r = event->rect();
    view_exposed(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    QPainter p(this);
    // Fills any part of the widget that the picture does not reach, as during a resize.
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawImage(0, 0, view_picture());
    time_stamp("painted");
  }
  void resizeEvent(QResizeEvent*) override { view_resized(width(), height()); }
  // A view whose bitmaps were kept small gets them now, and is drawn again as
  // after a resize.
  void showEvent(QShowEvent*) override {
    // An ordinary show ends here, so it does not start the resize count-down.
    if (view_bitmaps_kept_small() == 0) return;
    view_shown();
    view_resized(width(), height());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    view_mouse_move(p.x(), p.y());
  }
  void mousePressEvent(QMouseEvent* e) override { button(e, 1); }
  void mouseReleaseEvent(QMouseEvent* e) override { button(e, 0); }
  // Qt sends the second press of a double click as this event instead of a press; dropping it
  // would leave the following release without its press.
  void mouseDoubleClickEvent(QMouseEvent* e) override { button(e, 1); }
  // Entering counts as a move, which marks the pointer inside again after leaveEvent cleared that.
  void enterEvent(QEnterEvent* e) override {
    const QPoint p = e->position().toPoint();
    view_mouse_move(p.x(), p.y());
  }
  void leaveEvent(QEvent*) override { view_pointer_inside(0); }
  // A turn that Qt reports as purely horizontal still zooms or pans, through its x delta.
  void wheelEvent(QWheelEvent* e) override {
    view_wheel(e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x(), e->buttons(),
               e->modifiers());
  }

 private:
  void button(QMouseEvent* e, int32_t down) {
    const int32_t b = button_of(e->button());
    if (b == 0) return;
    const QPoint p = e->position().toPoint();
    view_mouse_button(b, down, p.x(), p.y(), e->modifiers().testFlag(Qt::ShiftModifier) ? 1 : 0);
  }
};

}  // namespace

QWidget* create_view_widget(QWidget* parent) { return new ViewWidget(parent); }

int32_t view_wheel(int32_t delta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int32_t flags = 0;
  if (buttons & Qt::LeftButton) flags |= kMkLButton;
  if (buttons & Qt::RightButton) flags |= kMkRButton;
  if (buttons & Qt::MiddleButton) flags |= kMkMButton;
  if (modifiers & Qt::ShiftModifier) flags |= kMkShift;
  if (modifiers & Qt::ControlModifier) flags |= kMkControl;
  // Flags fill the low 16 bits and the delta the high 16, as on_mouse_wheel unpacks them: -120
  // becomes 0xff88 up there and its int16_t cast gives -120 back. The shift is done unsigned
  // because the delta's sign bit lands in bit 31.
  const int32_t wparam = flags | static_cast<int32_t>(static_cast<uint32_t>(delta & 0xffff) << 16);
  return on_mouse_wheel(wparam, (modifiers & Qt::ShiftModifier) ? 1 : 0, (modifiers & Qt::AltModifier) ? 1 : 0);
}

int32_t virtual_key(int32_t qt_key) {
  switch (qt_key) {
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: return kVkMenu;
    case Qt::Key_PageUp: return kVkPrior;
    case Qt::Key_PageDown: return kVkNext;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    default: break;
  }
  // Both key ranges are consecutive, so the offset carries over: F3 gives kVkF1 + 2, which
  // function_key_code turns into 2. F1 and F6 pass here too but get no code there.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F10) return kVkF1 + (qt_key - Qt::Key_F1);
  return 0;
}

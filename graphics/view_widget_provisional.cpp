// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The least view window: it shows the device layer's view picture and tells
// the device layer its size; it records no input yet (the event queue of
// input_events_provisional.cpp is filled only by queue_event); of its timers
// only the start-up ones are handled. Replaced when the view window's
// procedure and input events are built.
#include <QPainter>
#include <QWidget>

#include "graphics/device.h"
#include "graphics/device_open.h"
#include "graphics/upcalls.h"
#include "graphics/view_window.h"
#include "runtime/trace.h"

namespace {
class ViewWidget : public QWidget {
 public:
  explicit ViewWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawImage(0, 0, view_picture());
  }
  void resizeEvent(QResizeEvent*) override { set_view_client_size(width(), height()); }
};
}  // namespace

QWidget* create_view_widget(QWidget* parent) { return new ViewWidget(parent); }

void view_timer_tick(int32_t index, int32_t id) {
  if (id == 1778 || id == 3337 || id == 3340) {
    ctrace_printf("view timer %d: not handled yet\n", id);
    return;
  }
  on_startup_timer(index, id, 0);
}

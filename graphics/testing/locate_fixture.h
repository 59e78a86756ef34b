#pragma once
// Test fixture: the kernel fixture with a script of user actions for the
// locate loop. Each time the loop waits for the next message (the event
// dispatcher is about to block), the next action runs; an exhausted script
// ends the locate with a right click and counts an overrun.
#include <QAbstractEventDispatcher>
#include <QObject>
#include <deque>
#include <functional>

#include "database/upcalls.h"
#include "graphics/cursors.h"
#include "graphics/drag_capture.h"
#include "graphics/fakes/locate_fakes.h"
#include "graphics/feedback.h"
#include "graphics/input_events.h"
#include "graphics/locate.h"
#include "graphics/testing/kernel_fixture.h"
#include "graphics/view_window.h"
#include "runtime/fakes/startup_hooks_log.h"

class LocateTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    reset_state();
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] { step(); });
  }
  void TearDown() override {
    QObject::disconnect(waiting_);
    int32_t none = 0;
    SETFAS(none);
    reset_state();
    KernelTest::TearDown();
  }
  void reset_state() {
    flush_input_rings(kRingSize);
    view_input = ViewInput{};
    crosshair_state = CrosshairState{};
    XJPLST = XjPlstBlock{};
    XJCMG.ICURAC = 0;
    XJCMG.IMAPON = 0;
    XJFCIR = XjFcirBlock{};
    XJCURY = XjCuryBlock{};
    fake_locate_world() = FakeLocateWorld{};
    drag_capture() = DragCapture{};
    startup_hooks_fake = StartupHooksFake{};
    zoom_pan_locating = 0;
    pan_drag = PanDrag{};
    // A right click that ended a script while something was drawn latches
    // the redraw stop; the program clears it before each command, and a
    // latch left over would keep the next test's references undrawn.
    clear_redraw_interrupt();
    script_.clear();
  }

  // Target pixels (y up) to the view's client pixels (y down).
  static int32_t client_y(int32_t y) { return 48 - y; }
  // The pointer is put there at once (what the first poll sees).
  static void point_now(int32_t x, int32_t y) { view_mouse_move(x, client_y(y)); }

  // Script actions, each taken at one wait.
  void then(std::function<void()> action) { script_.push_back(std::move(action)); }
  void move(int32_t x, int32_t y) {
    then([x, y] { point_now(x, y); });
  }
  void key(int32_t k) {
    then([k] { push_key(k); });
  }
  // A press of the event code at the pointer and its release.
  void click(int32_t code) {
    then([code] {
      queue_event(code);
      queue_event(0);
    });
  }
  void click_at(int32_t code, int32_t x, int32_t y) {
    then([code, x, y] {
      point_now(x, y);
      queue_event(code);
      queue_event(0);
    });
  }

  void step() {
    if (script_.empty()) {
      ++overruns_;
      queue_event(4);
      queue_event(0);
    } else {
      auto action = std::move(script_.front());
      script_.pop_front();
      action();
    }
    QAbstractEventDispatcher::instance()->wakeUp();
  }

  std::deque<std::function<void()>> script_;
  int32_t overruns_ = 0;
  QMetaObject::Connection waiting_;
};

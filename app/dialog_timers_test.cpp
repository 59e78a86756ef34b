// The toolkit's timers: a held auto-repeat button, the hint timers of the
// toolbox buttons and of the hinted toolbar, and the toolbar's hint table.
#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QToolBar>

#include "app/dialog_controls.h"
#include "app/dialog_test_fixture.h"
#include "app/dialog_widgets.h"
#include "app/window_timers.h"
#include "runtime/testing/trace_capture.h"

namespace {

class TimerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    fonts();
    d_ = rtdlg_create(nullptr, 20, 20, 200, 120);
    ASSERT_GE(d_, 0);
  }
  void TearDown() override {
    clear_toolbar_tips();
    ToolkitTest::TearDown();
  }
  // Pumps through the dialog's wait for the given time; the events of
  // widget id, counted.
  int32_t pump_for(int32_t milliseconds, int32_t id) {
    QElapsedTimer clock;
    clock.start();
    int32_t count = 0;
    while (clock.elapsed() < milliseconds) {
      int32_t value = 0, extra = 0;
      QTimer::singleShot(20, [] {});  // never wait longer than a moment
      if (rtdlg_wait_event(d_, value, extra) == id) ++count;
    }
    return count;
  }
  // Pumps until the condition holds (at most two seconds).
  template <class Condition>
  bool pump_until(Condition condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 2000) pump_for(20, -1);
    return condition();
  }
  int32_t d_ = -1;
};

TEST_F(TimerTest, HeldAutoRepeatButtonClicksEveryTickAndOnceOnRelease) {
  QWidget* turn = rtdlg_add_button(d_, "+x", 0, 105, 0, 0, 20, 14);
  QWidget* plain = rtdlg_add_button(d_, "OK", 0, 1000, 30, 0, 40, 14);
  EXPECT_EQ(rtdlg_set_auto_repeat(d_, 105, 1), 1);
  EXPECT_EQ(auto_repeat_of_window(turn), 1);
  EXPECT_EQ(auto_repeat_of_window(plain), 0);
  show_active(d_);
  const int32_t window = rtdlg_window(d_);

  // A plain button starts no timer.
  QTest::mousePress(plain, Qt::LeftButton);
  EXPECT_EQ(window_timer_period(window, kTimerButtonRepeat), 0);
  QTest::mouseRelease(plain, Qt::LeftButton);
  take_all();

  QTest::mousePress(turn, Qt::LeftButton);
  EXPECT_EQ(window_timer_period(window, kTimerButtonRepeat), 100);
  const int32_t held = pump_for(1000, 105);
  EXPECT_GE(held, 4);  // about ten a second
  EXPECT_LE(held, 11);
  QTest::mouseRelease(turn, Qt::LeftButton);
  int32_t released = 0;
  while (!rtdlg_no_events()) {
    DialogEvent e;
    rtdlg_take_event(e);
    if (e.widget == 105) ++released;
  }
  EXPECT_EQ(released, 1);  // the release is the button's own click
  // The next tick finds the button up and stops.
  EXPECT_TRUE(pump_until([&] { return window_timer_period(window, kTimerButtonRepeat) == 0; }));
  EXPECT_EQ(pump_for(300, 105), 0);
}

TEST_F(TimerTest, ToolboxButtonHintEndsWhenThePointerHasLeft) {
  show_active(d_);
  QWidget* button =
      create_widget_window("ToolBoxButtonClass", "Z", 0x50000000u, 10, 10, 40, 30, rtdlg_window(d_), 0);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(is_toolbox_button(button), 1);
  EXPECT_EQ(is_toolbox_button(window_widget(1)), 0);
  set_status_bar_mode(2);
  const QPoint inside = button->mapToGlobal(QPoint(20, 15));
  QCursor::setPos(inside);
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 15), QPointF(inside), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(button, &move);
  EXPECT_EQ(status_bar_mode(), 1);
  const int32_t window = rtdlg_window(d_);
  EXPECT_EQ(window_timer_period(window, kTimerButtonHint), 500);
  // While the pointer stays, the hint stays.
  pump_for(700, -1);
  EXPECT_EQ(status_bar_mode(), 1);
  EXPECT_EQ(window_timer_period(window, kTimerButtonHint), 500);
  // Gone from the button: the message panel comes back and the timer stops.
  QCursor::setPos(dialog_widget(d_)->mapToGlobal(QPoint(150, 100)));
  EXPECT_TRUE(pump_until([&] { return status_bar_mode() == 2; }));
  EXPECT_EQ(window_timer_period(window, kTimerButtonHint), 0);
  destroy_widget_window(button);
}

TEST_F(TimerTest, ToolbarHintsByRectangleAndTheirTimer) {
  show_active(d_);
  auto* bar = new QToolBar(dialog_widget(d_));
  for (const char* name : {"a", "b", "c"}) bar->addAction(name);
  bar->setGeometry(0, 0, 150, 30);
  bar->show();
  const int32_t hints[] = {301, 302, 303, 304};
  EXPECT_EQ(register_toolbar_tips(bar, hints, 3), 0);
  const QRect last = bar->actionGeometry(bar->actions()[2]);
  const QRect first = bar->actionGeometry(bar->actions()[0]);
  auto tip_at = [&](QPoint p) {
    QCursor::setPos(bar->mapToGlobal(p));
    return toolbar_tip_at_cursor(bar);
  };
  EXPECT_EQ(tip_at(first.topLeft()), 301);
  EXPECT_EQ(tip_at(last.center()), 303);
  EXPECT_EQ(tip_at(QPoint(last.left() + last.width() - 1, last.top())), 303);
  EXPECT_EQ(tip_at(QPoint(last.left() + last.width(), last.top())), -1);   // the right edge
  EXPECT_EQ(tip_at(QPoint(last.left(), last.top() + last.height())), -1);  // the bottom edge
  {
    ScopedTraceCapture trace;
    EXPECT_EQ(register_toolbar_tips(bar, hints, 18), -1);  // 3 + 18 > 20
    EXPECT_EQ(trace.take(), "SEVERE ERR:gx4166\n");
    EXPECT_EQ(register_button_tips(bar, hints, 21), -1);
    EXPECT_EQ(trace.take(), "SEVERE ERR:gx3245\n");
  }
  // Over the toolbar the hint timer runs; away from it the message panel returns.
  const int32_t host = rtdlg_window(d_);
  QCursor::setPos(bar->mapToGlobal(first.center()));
  set_status_bar_mode(1);
  toolbar_hint_over(host);
  EXPECT_EQ(window_timer_period(host, kTimerToolboxHint), 500);
  pump_for(700, -1);
  EXPECT_EQ(status_bar_mode(), 1);
  QCursor::setPos(dialog_widget(d_)->mapToGlobal(QPoint(150, 100)));
  EXPECT_TRUE(pump_until([&] { return status_bar_mode() == 2; }));
  EXPECT_EQ(window_timer_period(host, kTimerToolboxHint), 0);
}

}  // namespace

// A drawing command takes as its first point the first click made for it,
// whatever the user did in the view before choosing it: sketched with the pen
// cursor, clicked at rest with either button. The clicks are real mouse
// events posted to the view window and delivered by Qt's event loop, as a
// user's hand makes them; the commands run as the main loop runs them. What a
// command makes after each of these is compared with what it makes from the
// same clicks in a drawing just opened.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document_open_environment.h"
#include "app/frame_events.h"
#include "app/main_loop.h"
#include "app/menu_dispatch.h"
#include "app/view_test_fixture.h"
#include "app/command_path.h"
#include "database/counters.h"
#include "database/store_accessors.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "graphics/input_events.h"
#include "graphics/view_window.h"
#include "resources/dialogs.h"
#include "markup/markup_state.h"
#include "runtime/testing/box_recorder.h"

namespace command_clicks {

constexpr int32_t kSketchMenu = 170, kLinesMenu = 171, kArrowMenu = 172, kBoxMenu = 173;
// The Discard button of the question whether to save the mark-ups when the
// drawing closes.
constexpr int32_t kDiscardEdits = 5095;

// What the user did in the view before choosing the command.
enum class Before { Nothing, Sketch, LeftClickAtRest, RightClickAtRest };

const char* name(Before b) {
  switch (b) {
    case Before::Nothing: return "nothing";
    case Before::Sketch: return "a freehand sketch";
    case Before::LeftClickAtRest: return "a click at rest";
    case Before::RightClickAtRest: return "a right click at rest";
  }
  return "";
}

class CommandClicks : public ViewTest {
 protected:
  static constexpr int32_t kViewWidth = 320, kViewHeight = 240;

  void SetUp() override {
    ViewTest::SetUp();
    env_.set_up();
    ScopedBoxRecorder::answer() = kIdCancel;
    kept_sketch_ = SKETCH;
    SKETCH.temp_folder_made = 0;
    saved_limit_ = XJCONT.coord_limit;
    XJCONT.coord_limit = 9.9e13;
    set_view_client_size(kViewWidth, kViewHeight);
    view_window()->resize(kViewWidth, kViewHeight);
    reset_viewports();
    set_pixel_view(kViewWidth, kViewHeight);
    CLIDEF();
    // While a command waits, the next scripted mouse event is posted: the
    // command has seen every earlier one arrive before it.
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] {
                                  if (command_running_ && QApplication::activeModalWidget() == nullptr) step();
                                });
    // The mark-ups made are not kept when the drawing closes.
    dialogs_ = std::make_unique<QTimer>();
    QObject::connect(dialogs_.get(), &QTimer::timeout, [] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      if (auto* discard = qobject_cast<QAbstractButton*>(dialog_item(d, kDiscardEdits))) discard->click();
      else d->reject();
    });
    dialogs_->start(10);
  }
  void TearDown() override {
    dialogs_.reset();
    QObject::disconnect(waiting_);
    script_.clear();
    flush_input_rings(kRingSize);
    XJCONT.coord_limit = saved_limit_;
    env_.tear_down();
    SKETCH = kept_sketch_;
    ViewTest::TearDown();
  }

  // A mouse event as the window system hands it to the view (client pixels,
  // y down).
  static void post_mouse(QEvent::Type type, Qt::MouseButton button, int32_t x, int32_t y) {
    QWidget* view = view_window();
    const QPointF at(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QCoreApplication::postEvent(view, new QMouseEvent(type, at, view->mapToGlobal(at), button, held,
                                                      Qt::NoModifier));
  }
  void then(std::function<void()> action) { script_.push_back(std::move(action)); }
  // The pointer comes to (x, y), then the button goes down and up there.
  void click_at(Qt::MouseButton button, int32_t x, int32_t y) {
    then([x, y] { post_mouse(QEvent::MouseMove, Qt::NoButton, x, y); });
    then([button, x, y] { post_mouse(QEvent::MouseButtonPress, button, x, y); });
    then([button, x, y] { post_mouse(QEvent::MouseButtonRelease, button, x, y); });
  }
  void step() {
    if (script_.empty()) {  // an exhausted script ends the command
      ++overruns_;
      post_mouse(QEvent::MouseButtonPress, Qt::RightButton, 5, 5);
      post_mouse(QEvent::MouseButtonRelease, Qt::RightButton, 5, 5);
    } else {
      auto action = std::move(script_.front());
      script_.pop_front();
      action();
    }
    QAbstractEventDispatcher::instance()->wakeUp();
  }
  // Delivers what was posted and serves what the view's handlers recorded,
  // as the main loop does between commands.
  static void settle() {
    for (int32_t rounds = 0; rounds < 100; ++rounds) {
      QCoreApplication::processEvents();
      if (serve_view_requests() == 0) break;
    }
  }
  // Everything scripted so far delivered at rest, one event at a time.
  void play_at_rest() {
    while (!script_.empty()) {
      auto action = std::move(script_.front());
      script_.pop_front();
      action();
      settle();
    }
  }
  // The menu command chosen and run as the main loop runs it.
  void command(int32_t menu_id) {
    menu_id_to_path(menu_id);
    FrameEvent e;
    ASSERT_TRUE(take_frame_event(e));
    if (e.has_path) restore_menu_path(e.path);
    command_running_ = true;
    run_command(menu_id);
    command_running_ = false;
    clear_frame_events();
    EXPECT_TRUE(script_.empty()) << "the command took every click";
    EXPECT_EQ(overruns_, 0) << "the command ended when its clicks did";
    script_.clear();
    overruns_ = 0;
  }

  void before(Before what) {
    switch (what) {
      case Before::Nothing: break;
      case Before::Sketch:
        command(kSketchMenu);
        // A stroke with the pen cursor, far from where the next command's
        // clicks go; the pen is still on when the next command is chosen.
        then([] { post_mouse(QEvent::MouseMove, Qt::NoButton, 20, 30); });
        then([] { post_mouse(QEvent::MouseButtonPress, Qt::LeftButton, 20, 30); });
        for (int32_t i = 1; i <= 6; ++i)
          then([i] { post_mouse(QEvent::MouseMove, Qt::NoButton, 20 + 6 * i, 30 + 4 * i); });
        then([] { post_mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 56, 54); });
        break;
      case Before::LeftClickAtRest: click_at(Qt::LeftButton, 30, 40); break;
      case Before::RightClickAtRest: click_at(Qt::RightButton, 30, 40); break;
    }
    play_at_rest();
  }

  // The command's clicks: two points far from the earlier ones, then the
  // right button (twice for Draw Lines, whose chain goes on). The command
  // ends at the last right press; its release comes after.
  void run_tool(int32_t menu_id) {
    click_at(Qt::LeftButton, 160, 120);
    click_at(Qt::LeftButton, 260, 200);
    if (menu_id == kLinesMenu) click_at(Qt::RightButton, 260, 200);
    then([] { post_mouse(QEvent::MouseButtonPress, Qt::RightButton, 260, 200); });
    command(menu_id);
    post_mouse(QEvent::MouseButtonRelease, Qt::RightButton, 260, 200);
  }

  // The points that the command added, in their order.
  static std::vector<std::array<double, 3>> points_after(int32_t highest_before) {
    std::vector<std::array<double, 3>> out;
    for (int32_t p = highest_before + 1; p <= XJCONT.highest[0]; ++p) {
      std::array<double, 3> xyz{};
      int32_t n = p;
      GETXYZ(n, xyz.data());
      out.push_back(xyz);
    }
    return out;
  }

  // A one-page PDF document: the mark-ups go onto its page.
  std::string page_pdf() {
    const std::string pdf = tmp_.file("drawings/Sheet.pdf");
    QPdfWriter writer(QString::fromStdString(pdf));
    QPainter painter(&writer);
    painter.drawLine(0, 0, 2000, 2000);
    return pdf;
  }

  // What the command makes from its clicks after the user did `what`, in
  // the document opened afresh.
  std::vector<std::array<double, 3>> made_after(Before what, int32_t menu_id) {
    EXPECT_EQ(open_document_file(page_pdf()), 0);
    settle();
    flush_input_rings(kRingSize);
    before(what);
    const int32_t highest = XJCONT.highest[0];
    run_tool(menu_id);
    settle();
    auto made = points_after(highest);
    close_drawing(-1, 1);
    settle();
    flush_input_rings(kRingSize);
    return made;
  }

  DocumentOpenEnvironment env_{tmp_};
  ScopedBoxRecorder boxes_;
  SketchBlock kept_sketch_;
  double saved_limit_ = 0;
  QMetaObject::Connection waiting_;
  std::unique_ptr<QTimer> dialogs_;
  std::deque<std::function<void()>> script_;
  bool command_running_ = false;
  int32_t overruns_ = 0;
};

TEST_F(CommandClicks, EachDrawingCommandStartsAtItsOwnFirstClickWhateverCameBefore) {
  for (int32_t tool : {kBoxMenu, kLinesMenu, kArrowMenu}) {
    SCOPED_TRACE(tool);
    const auto alone = made_after(Before::Nothing, tool);
    ASSERT_GE(alone.size(), 2u) << "the command made its mark-up";
    for (Before what : {Before::Sketch, Before::LeftClickAtRest, Before::RightClickAtRest}) {
      SCOPED_TRACE(name(what));
      const auto made = made_after(what, tool);
      ASSERT_EQ(made.size(), alone.size());
      for (size_t i = 0; i < made.size(); ++i)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(made[i][c], alone[i][c], 1e-9) << "point " << i;
    }
  }
}

}  // namespace command_clicks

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
#include <QMenuBar>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document_open_environment.h"
#include "app/frame_events.h"
#include "app/main_loop.h"
#include "app/menu_dispatch.h"
#include "app/view_test_fixture.h"
#include "app/command_path.h"
#include "app/frame_menu.h"
#include "database/attributes.h"
#include "database/counters.h"
#include "database/store_accessors.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "geometry/point_transforms.h"
#include "graphics/input_events.h"
#include "graphics/view_window.h"
#include "graphics/cursors.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "markup/attdef_ini.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "markup/qa_attdef.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "resources/dialogs.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/upcalls.h"

namespace command_clicks {

constexpr int32_t kSketchMenu = 170, kLinesMenu = 171, kArrowMenu = 172, kBoxMenu = 173;
constexpr int32_t kAddTextMenu = 180, kDimensionMenu = 187, kPathLengthMenu = 190,
                  kRectangularAreaMenu = 191, kPolygonAreaMenu = 192, kAddQaSymbolMenu = 195, kZoomBoxMenu = 140,
                  kInquirePointToPointMenu = 204, kRedrawMenu = 155;
// The text of the Enter Markup Text dialog (and of the report list, where it
// is read-only); the start number of the QA numbering's dialog.
constexpr int32_t kMarkupTextBox = 201, kQaStartField = 299;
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
    size_view_window(kViewWidth, kViewHeight);
    set_view_client_size(kViewWidth, kViewHeight);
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
    if (std::filesystem::exists(pdf)) return pdf;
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

// A click made on the picture the view shows while its new size has not
// settled yet (the settle redraws the view fitted to the new size) acts on
// the drawing places under the pointer in that picture; a click made after
// the settle, on the new picture. The first click comes in the same hand-over
// as the settle's last tick, as when the user clicks right after a resize.
TEST_F(CommandClicks, AClickActsOnThePictureItWasMadeOnWhileTheViewSettlesItsNewSize) {
  ASSERT_EQ(open_document_file(page_pdf()), 0);
  settle();
  flush_input_rings(kRingSize);
  // The view grows; its settle is handed over until one tick is left.
  view_window()->resize(kViewWidth + 80, kViewHeight + 60);
  for (int32_t rounds = 0; rounds < 500 && view_input.countdown != 1; ++rounds) {
    QCoreApplication::processEvents();
    if (view_input.countdown > 1) run_recorded_work();
    QTest::qWait(5);
  }
  ASSERT_EQ(view_input.countdown, 1);
  // The drawing place under a client pixel of the picture the view shows.
  const auto place_under = [](int32_t x, int32_t y) {
    const ViewportRecord& r = viewport_table[1];
    double px = x - r.left, py = r.top + r.height - y, pz = 0.0;
    FSCRP1(px, py, pz);
    return std::array<double, 2>{px, py};
  };
  std::vector<std::array<double, 2>> expected;
  then([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));  // the settle's last tick falls due with the click
    expected.push_back(place_under(60, 50));
    post_mouse(QEvent::MouseMove, Qt::NoButton, 60, 50);
    post_mouse(QEvent::MouseButtonPress, Qt::LeftButton, 60, 50);
    post_mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 60, 50);
  });
  then([] { post_mouse(QEvent::MouseMove, Qt::NoButton, 200, 150); });
  then([&] {
    expected.push_back(place_under(200, 150));
    post_mouse(QEvent::MouseButtonPress, Qt::LeftButton, 200, 150);
  });
  then([] { post_mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 200, 150); });
  click_at(Qt::RightButton, 200, 150);
  then([] { post_mouse(QEvent::MouseButtonPress, Qt::RightButton, 200, 150); });
  const int32_t highest = XJCONT.highest[0];
  command(kLinesMenu);
  post_mouse(QEvent::MouseButtonRelease, Qt::RightButton, 200, 150);
  settle();
  for (int32_t rounds = 0; rounds < 500 && view_input.countdown != 0; ++rounds) {
    QCoreApplication::processEvents();
    run_recorded_work();
    QTest::qWait(5);
  }
  EXPECT_EQ(view_input.countdown, 0) << "the view settled its size";
  const auto made = points_after(highest);
  ASSERT_EQ(made.size(), expected.size());
  for (size_t i = 0; i < made.size(); ++i)
    for (int c = 0; c < 2; ++c) EXPECT_NEAR(made[i][c], expected[i][c], 1e-6) << "point " << i << " axis " << c;
  close_drawing(-1, 1);
  settle();
}

// ---- Every command after every other one ----

// What a command does with its clicks, in view client pixels (y down) from
// the left edge of the part of the view it works in: the two commands of a
// pair work in different halves, so what one clicks never meets the other.
struct Step {
  enum Kind { Move, Press, Release, Click, RightClick, RightPress } kind;
  int32_t x = 0, y = 0;
};

// One command of the table: its menu item, the user's steps, and how many of
// them the user makes before turning to another command while it still runs
// (it has its first point and follows the pointer, its text or its pen is
// out). Markup > Sketch is a pen the user strokes with between commands: its
// steps are made at rest.
struct Tool {
  const char* name;
  int32_t menu;
  std::vector<Step> steps;
  size_t running;
};

const std::vector<Tool>& tools() {
  using S = Step;
  static const std::vector<Tool> table = {
      {"Sketch", kSketchMenu,
       {{S::Move, 10, 40}, {S::Press, 10, 40}, {S::Move, 60, 80}, {S::Move, 110, 60}, {S::Release, 110, 60},
        {S::RightClick, 110, 60}},
       5},
      {"Draw Lines", kLinesMenu,
       {{S::Click, 20, 60}, {S::Click, 100, 80}, {S::RightClick, 100, 80}, {S::RightPress, 100, 80}}, 1},
      {"Draw Arrow", kArrowMenu, {{S::Click, 20, 60}, {S::Click, 110, 110}, {S::RightPress, 110, 110}}, 1},
      {"Draw Box", kBoxMenu, {{S::Click, 20, 60}, {S::Click, 110, 110}, {S::RightPress, 110, 110}}, 1},
      {"Add Markup Text", kAddTextMenu, {{S::Move, 40, 90}, {S::Click, 50, 90}, {S::RightPress, 50, 90}}, 1},
      {"Add QA Symbol", kAddQaSymbolMenu, {{S::Click, 40, 60}, {S::Click, 110, 150}, {S::RightPress, 110, 150}}, 1},
      {"Path Length", kPathLengthMenu,
       {{S::Click, 20, 40}, {S::Click, 70, 70}, {S::Click, 120, 40}, {S::RightClick, 120, 40}, {S::Click, 70, 110},
        {S::RightPress, 70, 110}},
       1},
      {"Rectangular Area", kRectangularAreaMenu,
       {{S::Click, 20, 40}, {S::Click, 110, 100}, {S::Click, 60, 140}, {S::RightPress, 60, 140}}, 1},
      {"Polygon Area", kPolygonAreaMenu,
       {{S::Click, 20, 40}, {S::Click, 120, 50}, {S::Click, 90, 120}, {S::RightClick, 90, 120}, {S::Click, 60, 170},
        {S::RightPress, 60, 170}},
       1},
      {"Dimension", kDimensionMenu,
       {{S::Click, 20, 60}, {S::Click, 120, 70}, {S::Click, 70, 110}, {S::RightPress, 70, 110}}, 1},
      {"Zoom In (Box)", kZoomBoxMenu, {{S::Click, 20, 40}, {S::Click, 130, 140}, {S::RightPress, 130, 140}}, 1},
      {"Inquire Point to Point", kInquirePointToPointMenu,
       {{S::Click, 20, 60}, {S::Click, 120, 100}, {S::RightPress, 120, 100}}, 1},
  };
  return table;
}

// What a command left: the entities of each kind and the points it added,
// the view it left (the drawing places of the view's corners) and the lines
// of the reports it showed.
struct Outcome {
  std::vector<int32_t> added;
  std::vector<double> points, view;
  std::vector<std::string> reports;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << "added";
  for (int32_t n : o.added) out << " " << n;
  out << "; points";
  for (double v : o.points) out << " " << v;
  out << "; view";
  for (double v : o.view) out << " " << v;
  for (const std::string& r : o.reports) out << "; \"" << r << "\"";
  return out;
}

bool same_numbers(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(b[i]))) return false;
  return true;
}

bool operator==(const Outcome& a, const Outcome& b) {
  return a.added == b.added && same_numbers(a.points, b.points) && same_numbers(a.view, b.view) &&
         a.reports == b.reports;
}

class CommandPairs : public CommandClicks {
 protected:
  void SetUp() override {
    CommandClicks::SetUp();
    fonts();  // the reports' dialogs
    kept_state_ = Kept{QA,           qa_settings, qa_numbering,       qa_attrib_tables,
                       markup_settings, MEASURE_COM, measure_settings, attdef_ini_path(),
                       XJPAWD.program_dir.str(), XJPAWD.program_dir_len};
    // The program's folder, where the measuring tools' arrow blocks lie.
    const std::string program = std::string(VT_FONT_DIR) + "/";
    XJPAWD.program_dir.assign(program);
    XJPAWD.program_dir_len = int32_t(program.size());
    remove_temp_folder();
    set_attdef_ini_path(tmp_.file("program/attdef.ini"));
    std::ofstream(tmp_.file("program/attdef.ini")) << "[QAAttribs]\nTable=T\n[T]\nnum=1\n1=PART\n";
    // The dialogs of the commands: the text of Add Markup Text, the QA
    // start number offered, the reports of the inquiries (their lines kept).
    QObject::disconnect(waiting_);
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] {
                                  if (command_running_ && QApplication::activeModalWidget() == nullptr &&
                                      rtdlg_active() < 0)
                                    step();
                                });
    dialogs_ = std::make_unique<QTimer>();
    QObject::connect(dialogs_.get(), &QTimer::timeout, [this] { answer_dialog(); });
    dialogs_->start(5);
  }
  void TearDown() override {
    dialogs_.reset();
    QA = kept_state_.qa;
    qa_settings = kept_state_.qa_settings;
    qa_numbering = kept_state_.qa_numbering;
    qa_attrib_tables = kept_state_.qa_attrib_tables;
    markup_settings = kept_state_.markup_settings;
    MEASURE_COM = kept_state_.measure;
    measure_settings = kept_state_.measure_settings;
    set_attdef_ini_path(kept_state_.attdef);
    XJPAWD.program_dir.assign(kept_state_.program_dir);
    XJPAWD.program_dir_len = kept_state_.program_dir_len;
    CommandClicks::TearDown();
  }

  void answer_dialog() {
    if (QWidget* ok = active_button(kDialogOkWidget)) {
      const DialogRecord* r = rtdlg_record(rtdlg_active());
      if (r == nullptr || ok->property("answered").toBool()) return;
      ok->setProperty("answered", true);
      for (const TextRecord& t : r->texts) reports_.push_back(t.text);
      QTest::mouseClick(ok, Qt::LeftButton);
      return;
    }
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr || d->property("answered").toBool()) return;
    d->setProperty("answered", true);
    auto* text = qobject_cast<QPlainTextEdit*>(dialog_item(d, kMarkupTextBox));
    if (text != nullptr && text->isReadOnly()) {  // a report's lines
      for (const QString& line : text->toPlainText().split('\n')) reports_.push_back(line.toStdString());
    } else if (text != nullptr) {
      text->setPlainText("Note");
    } else if (dialog_item(d, kDiscardEdits) != nullptr) {
      qobject_cast<QAbstractButton*>(dialog_item(d, kDiscardEdits))->click();
      return;
    } else if (dialog_item(d, kQaStartField) == nullptr) {
      unexpected_.push_back(d->windowTitle().toStdString());
      d->reject();
      return;
    }
    if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) ok->click();
  }

  // The steps of the tool, its clicks in the part of the view from x0 on.
  void script(const Tool& tool, size_t steps, int32_t x0) {
    for (size_t i = 0; i < steps && i < tool.steps.size(); ++i) {
      const Step s = tool.steps[i];
      const int32_t x = x0 + s.x, y = s.y;
      switch (s.kind) {
        case Step::Move: then([x, y] { post_mouse(QEvent::MouseMove, Qt::NoButton, x, y); }); break;
        case Step::Press: then([x, y] { post_mouse(QEvent::MouseButtonPress, Qt::LeftButton, x, y); }); break;
        case Step::Release: then([x, y] { post_mouse(QEvent::MouseButtonRelease, Qt::LeftButton, x, y); }); break;
        case Step::Click: click_at(Qt::LeftButton, x, y); break;
        case Step::RightClick: click_at(Qt::RightButton, x, y); break;
        case Step::RightPress:
          then([x, y] { post_mouse(QEvent::MouseMove, Qt::NoButton, x, y); });
          then([x, y] { post_mouse(QEvent::MouseButtonPress, Qt::RightButton, x, y); });
          break;
      }
    }
  }
  // The right button's release after a command that ended at its press.
  static void release_ending_press(const Tool& tool, int32_t x0) {
    const Step last = tool.steps.back();
    if (last.kind == Step::RightPress) post_mouse(QEvent::MouseButtonRelease, Qt::RightButton, x0 + last.x, last.y);
  }

  // The menu item chosen on the frame's menu bar, as a user's click on it
  // reports it.
  static void choose_from_menu(int32_t menu_id) {
    for (QMenuBar* bar : frame_window()->findChildren<QMenuBar*>())
      for (QAction* a : bar->findChildren<QAction*>())
        if (a->data().toInt() == menu_id && a->menu() == nullptr) {
          emit bar->triggered(a);
          return;
        }
    ADD_FAILURE() << "no menu item " << menu_id;
  }

  // The tool run whole from the menu, as the main loop runs it; Sketch's
  // steps are made at rest after its command.
  void run_whole(const Tool& tool, int32_t x0) {
    if (tool.menu == kSketchMenu) {
      command(kSketchMenu);
      script(tool, tool.steps.size(), x0);
      play_at_rest();
      return;
    }
    script(tool, tool.steps.size(), x0);
    command(tool.menu);
    release_ending_press(tool, x0);
    settle();
  }

  // The tool started and left running while the next tool is chosen from
  // the menu: the running command ends, and the chosen one is queued.
  void start_then_choose(const Tool& tool, const Tool& next, int32_t x0) {
    if (tool.menu == kSketchMenu) {
      command(kSketchMenu);
      script(tool, tool.running, x0);
      play_at_rest();
      choose_from_menu(next.menu);
    } else {
      script(tool, tool.running, x0);
      // The pointer leaves the view's drawing for the menu bar.
      then([x0] { post_mouse(QEvent::MouseMove, Qt::NoButton, x0 + 70, 2); });
      then([&next] { choose_from_menu(next.menu); });
      command(tool.menu);
    }
    settle();
  }
  // The command the menu queued runs as the main loop runs it, with the
  // tool's steps in the part of the view from x0 on.
  void run_chosen(const Tool& tool, int32_t x0) {
    FrameEvent e;
    ASSERT_TRUE(take_frame_event(e)) << "the chosen command is queued";
    ASSERT_EQ(e.kind, tool.menu);
    if (e.has_path) restore_menu_path(e.path);
    script(tool, tool.steps.size(), x0);
    if (tool.menu == kSketchMenu) {
      run_command(tool.menu);
      play_at_rest();
    } else {
      command_running_ = true;
      run_command(tool.menu);
      command_running_ = false;
      EXPECT_TRUE(script_.empty()) << "the command took every click";
      EXPECT_EQ(overruns_, 0) << "the command ended when its clicks did";
      script_.clear();
      overruns_ = 0;
      release_ending_press(tool, x0);
    }
    clear_frame_events();
    settle();
  }

  // The view's corners in drawing units.
  static std::vector<double> view_corners() {
    std::vector<double> v;
    for (auto [px, py] : {std::pair{0, 0}, std::pair{kViewWidth, kViewHeight}}) {
      double x = 0, y = 0;
      ZCNIXY(px, py, x, y);
      v.push_back(x);
      v.push_back(y);
    }
    return v;
  }
  struct Counts {
    std::array<int32_t, 6> highest;
  };
  static Counts counts() {
    Counts c{};
    for (int32_t k = 0; k < 6; ++k) c.highest[size_t(k)] = XJCONT.highest[k];
    return c;
  }
  Outcome outcome_since(const Counts& before) {
    Outcome o;
    for (int32_t index = 1; index < 6; ++index) {  // lines, curves, circles, symbols, planes
      int32_t active = 0;
      for (int32_t n = before.highest[size_t(index)] + 1; n <= XJCONT.highest[index]; ++n) {
        int32_t e = n, k = index + 1;
        active += G_INACTIV(e, k) ? 0 : 1;
      }
      o.added.push_back(active);
    }
    for (const auto& p : points_after(before.highest[0])) o.points.insert(o.points.end(), p.begin(), p.end());
    o.view = view_corners();
    o.reports = std::move(reports_);
    reports_.clear();
    return o;
  }

  // The ink of one picture that the other has nothing of nearby: what a
  // redraw does not draw where the commands left it (a rubber line, a
  // marker, a pen stroke), or what they wiped. Lines and letters drawn
  // piece by piece may differ from their redraw by their edge pixels: ink
  // within two pixels of the other's ink is the same.
  static int32_t stray_ink(const QImage& a, const QImage& b) {
    const int w = std::min({a.width(), b.width(), int(kViewWidth)}),
              h = std::min({a.height(), b.height(), int(kViewHeight)});
    const QImage ga = a.copy(0, 0, w, h).convertToFormat(QImage::Format_Grayscale8),
                 gb = b.copy(0, 0, w, h).convertToFormat(QImage::Format_Grayscale8);
    int32_t stray = 0;
    for (int y = 0; y < h; ++y) {
      const uchar* row = ga.constScanLine(y);
      for (int x = 0; x < w; ++x) {
        if (row[x] >= 128) continue;
        bool near = false;
        for (int ny = std::max(0, y - 2); ny <= std::min(h - 1, y + 2) && !near; ++ny) {
          const uchar* other = gb.constScanLine(ny);
          for (int nx = std::max(0, x - 2); nx <= std::min(w - 1, x + 2) && !near; ++nx) near = other[nx] < 192;
        }
        stray += near ? 0 : 1;
      }
    }
    return stray;
  }
  // The view shows nothing but the drawing: what a full redraw shows.
  void expect_nothing_left_in_view(const std::string& what) {
    const QImage shown = view_picture().copy(0, 0, kViewWidth, kViewHeight);
    command(kRedrawMenu);
    settle();
    const QImage redrawn = view_picture().copy(0, 0, kViewWidth, kViewHeight);
    EXPECT_EQ(stray_ink(shown, redrawn), 0) << what << ": the view shows what its redraw does not";
    EXPECT_EQ(stray_ink(redrawn, shown), 0) << what << ": the view lost what its redraw shows";
    EXPECT_NE(current_cursor(), ViewCursor::Pen) << what;
    EXPECT_EQ(get_command_interrupt(), 0) << what;
  }

  // What the tool makes alone in the document just opened, or after the
  // first command of a pair whose view it left (and a redraw).
  Outcome alone(const Tool& tool, const Tool* before = nullptr) {
    EXPECT_EQ(open_document_file(page_pdf()), 0);
    settle();
    flush_input_rings(kRingSize);
    if (before != nullptr) {
      run_whole(*before, kFirstHalf);
      command(kRedrawMenu);
      settle();
    }
    reports_.clear();
    const Counts at = counts();
    run_whole(tool, kSecondHalf);
    Outcome o = outcome_since(at);
    close_drawing(-1, 1);
    settle();
    flush_input_rings(kRingSize);
    return o;
  }

  static constexpr int32_t kFirstHalf = 0, kSecondHalf = 160;

  struct Kept {
    QaBlock qa;
    QaSettings qa_settings;
    QaNumbering qa_numbering;
    QaAttribTables qa_attrib_tables;
    MarkupSettings markup_settings;
    MeasureComBlock measure;
    MeasureSettings measure_settings;
    std::string attdef, program_dir;
    int32_t program_dir_len = 0;
  } kept_state_;
  std::vector<std::string> reports_, unexpected_;
};

TEST_F(CommandPairs, EachCommandAfterEachOtherRunningOrEndedTakesOnlyItsOwnClicks) {
  std::map<std::pair<std::string, std::string>, Outcome> references;
  // The view of the drawing opened.
  ASSERT_EQ(open_document_file(page_pdf()), 0);
  settle();
  const std::vector<double> opened_view = view_corners();
  close_drawing(-1, 1);
  settle();
  flush_input_rings(kRingSize);
  for (const Tool& first : tools())
    for (const bool running : {true, false})
      for (const Tool& next : tools()) {
        const std::string pair = std::string(first.name) + (running ? " running, then " : " ended, then ") + next.name;
        SCOPED_TRACE(pair);
        ASSERT_EQ(open_document_file(page_pdf()), 0);
        settle();
        flush_input_rings(kRingSize);
        const Counts at_open = counts();
        if (running) {
          start_then_choose(first, next, kFirstHalf);
          // Cut short before its second point, the first command made
          // nothing (a sketch's strokes are made as they are drawn).
          if (first.menu != kSketchMenu) {
            EXPECT_EQ(outcome_since(at_open).added, std::vector<int32_t>(5, 0)) << "the first command made nothing";
          }
        } else {
          run_whole(first, kFirstHalf);
          choose_from_menu(next.menu);
          settle();
        }
        const std::vector<double> view = view_corners();
        reports_.clear();
        const Counts before = counts();
        run_chosen(next, kSecondHalf);
        const Outcome made = outcome_since(before);
        expect_nothing_left_in_view(pair);
        EXPECT_TRUE(unexpected_.empty()) << unexpected_.front();
        unexpected_.clear();
        close_drawing(-1, 1);
        settle();
        flush_input_rings(kRingSize);
        // The view the first command left is where the second one's
        // clicks land: a zoom's reference is made after the zoom.
        const bool moved = !same_numbers(view, opened_view);
        const auto key = std::pair{std::string(next.name), std::string(moved ? first.name : "")};
        auto ref = references.find(key);
        if (ref == references.end()) {
          ref = references.emplace(key, alone(next, moved ? &first : nullptr)).first;
          // Alone, each command does its work: it makes its mark-up, shows
          // its report or zooms.
          const Outcome& o = ref->second;
          EXPECT_TRUE(std::count(o.added.begin(), o.added.end(), 0) < 5 || !o.reports.empty() ||
                      !same_numbers(o.view, view))
              << next.name << " alone: " << o;
        }
        EXPECT_EQ(made, ref->second);
      }
}

}  // namespace command_clicks

namespace command_clicks {

// ---- The point snap's marker after the measuring commands ----

// While a measuring command waits for a point, the drawing point nearest the
// pointer is marked with a small box drawn in complement mode, and the first
// point of a dimension is marked until its second is clicked. Whatever the
// command was doing when the user ends it with the right button, the view
// then shows at once what a redraw shows.
class SnapMarkers : public CommandPairs {
 protected:
  // A frame of four lines, its corners the drawing's points, with room
  // around it (two points further out).
  std::string frame_drawing() {
    std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const auto& [x1, y1, x2, y2] : {std::array{0, 0, 100, 0}, std::array{100, 0, 100, 70},
                                         std::array{100, 70, 0, 70}, std::array{0, 70, 0, 0}})
      dxf += "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n30\n0\n11\n" +
             std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n31\n0\n";
    for (const auto& [x, y] : {std::array{-30, -25}, std::array{130, 95}})
      dxf += "0\nPOINT\n8\n0\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n0\n";
    dxf += "0\nENDSEC\n0\nEOF\n";
    return tmp_.write("drawings/Frame.dxf", dxf);
  }
  // The view client pixel (y down) of a drawing place.
  static std::array<int32_t, 2> pixel_of(double x, double y) {
    double z = 0, sx = 0, sy = 0;
    SCRPTY(x, y, z, sx, sy);
    int32_t ix = 0, iy = 0;
    ZCONXY(sx, sy, ix, iy);
    const ViewportRecord& r = viewport_table[1];
    return {ix + r.left, r.top + r.height - iy};
  }
  static QImage shown() { return view_picture().copy(0, 0, kViewWidth, kViewHeight); }
  // The pixels that differ within `reach` of a place (the whole view for a
  // negative reach).
  static int32_t differing(const QImage& a, const QImage& b, std::array<int32_t, 2> at = {}, int32_t reach = -1) {
    int32_t n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (reach < 0 || (std::abs(x - at[0]) <= reach && std::abs(y - at[1]) <= reach))
          n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
  }
  void move_to(std::array<int32_t, 2> p) {
    then([p] { post_mouse(QEvent::MouseMove, Qt::NoButton, p[0], p[1]); });
  }
  // The inked pixels of the outline of a point's marker, a 9 x 9 box about
  // the pixel of the point (one row above the client pixel of pixel_of).
  static int32_t marker_outline_ink(const QImage& image, std::array<int32_t, 2> at) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int32_t n = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (std::abs(dx) == 4 || std::abs(dy) == 4)
          n += grey.pixelColor(at[0] + dx, at[1] - 1 + dy).lightness() < 128 ? 1 : 0;
    return n;
  }
};

TEST_F(SnapMarkers, TheMeasuringCommandsLeaveNoMarkerWhenTheRightButtonEndsThem) {
  struct Case {
    const char* name;
    bool on_page;  // a PDF page (clicks take free places) or the frame drawing (clicks snap to its corners)
    int32_t menu;
    bool made;  // a dimension (an area) is made before the command is ended
  };
  constexpr int32_t kHorizontal = kDimensionMenu + 1, kVertical = kDimensionMenu + 2;
  const Case cases[] = {
      {"first corner snapped, ended on it", false, kDimensionMenu, false},
      {"first corner snapped, ended on another corner", false, kVertical, false},
      {"a dimension between two corners, then ended on its first corner", false, kDimensionMenu, true},
      {"a horizontal dimension between two corners, then ended on its second", false, kHorizontal, true},
      {"first point free on a page, ended on it", true, kVertical, false},
      {"a dimension of two free points on a page, then ended on its first", true, kDimensionMenu, true},
      {"rectangular area: first corner snapped, ended on it", false, kRectangularAreaMenu, false},
      {"rectangular area: an area between two corners, then ended on its first", false, kRectangularAreaMenu,
       true},
      {"rectangular area: first corner free on a page, ended on it", true, kRectangularAreaMenu, false},
      {"path length: first corner snapped, ended on it", false, kPathLengthMenu, false},
      {"point to point: first corner snapped, ended on it", false, kInquirePointToPointMenu, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(open_document_file(c.on_page ? page_pdf() : frame_drawing()), 0);
    settle();
    flush_input_rings(kRingSize);
    // Corners of the frame, or free places of a page.
    std::array<int32_t, 2> first = pixel_of(0, 0), second = pixel_of(100, 70), other = pixel_of(100, 0),
                           text = pixel_of(50, 20);
    if (c.on_page) first = {60, 180}, second = {200, 90}, text = {130, 160};
    // The first point, with the pointer coming from beside it; the pointer
    // moves away. A dimension's first point stays marked meanwhile.
    const QImage opened = shown();
    QImage away;
    move_to({first[0] + 1, first[1] - 1});
    click_at(Qt::LeftButton, first[0], first[1]);
    move_to({first[0] + 40, first[1] - 30});
    then([&away, first] {
      away = shown();
      post_mouse(QEvent::MouseMove, Qt::NoButton, first[0] + 41, first[1] - 30);
    });
    if (c.made) {
      click_at(Qt::LeftButton, second[0], second[1]);
      click_at(Qt::LeftButton, text[0], text[1]);
    }
    // The pointer goes to where the command is ended, the right button is
    // pressed there.
    const std::array<int32_t, 2> end = c.menu == kHorizontal ? second : c.menu == kVertical && !c.on_page ? other : first;
    QImage marked;
    move_to({end[0] + 1, end[1]});
    then([&marked] { marked = shown(); });
    move_to(end);
    then([end] { post_mouse(QEvent::MouseButtonPress, Qt::RightButton, end[0], end[1]); });
    command(c.menu);
    post_mouse(QEvent::MouseButtonRelease, Qt::RightButton, end[0], end[1]);
    QCoreApplication::processEvents();
    const QImage after = shown();
    command(kRedrawMenu);
    settle();
    const QImage redrawn = shown();
    EXPECT_EQ(differing(after, redrawn), 0) << "pixels the command left that a redraw does not show";
    if (c.menu >= kDimensionMenu && c.menu <= kVertical) {
      EXPECT_LT(marker_outline_ink(opened, first), 16);
      // (Where the box crosses a line of the drawing, complement mode
      // lightens it.)
      EXPECT_GE(marker_outline_ink(away, first), 24) << "the first point is marked while the second is located";
    }
    if (!c.on_page || c.made)
      EXPECT_GT(differing(marked, redrawn, end, 6), 0) << "the marker shows while the command waits";
    close_drawing(-1, 1);
    settle();
    flush_input_rings(kRingSize);
  }
}

}  // namespace command_clicks

// The frame's bars on a real frame, offscreen: the side toolbar and its
// drop-down lists, toolbar commands through the main loop's dispatch, the
// status bar's panels, progress and page field, the toggle toolbar, the
// layout and the placement written at exit.
#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <set>

#include "app/command_path.h"
#include "app/command_line.h"
#include "app/command_state.h"
#include "app/dde_link.h"
#include "app/dialog_test_fixture.h"
#include "app/frame_bars.h"
#include "app/frame_events.h"
#include "app/frame_menu.h"
#include "app/menu_states.h"
#include "app/side_toolbar.h"
#include "app/toolbar_commands.h"
#include "app/toolboxes.h"
#include "database/upcalls.h"
#include "graphics/kernel.h"
#include "resources/toolbar_bitmaps.h"
#include "runtime/ini.h"
#include "runtime/testing/ini_write.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/upcalls.h"

namespace {

// Keeps the event loop turning for at least the given time, so that timers fire and posted events
// arrive while a test waits. A plain sleep would block the very hold timer some tests measure.
void wait_ms(int32_t ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Each test gets its own pair of ini files and a fresh start of the frame. Derived fixtures change
// the start only through before_start(). Clicks are checked in two halves: take_command() reads
// what a click queued, and the test itself passes the window code on to
// dispatch_toolbar_command().
class FrameBarsTest : public ToolkitTest {
 protected:
  // The order matters: the ini paths must point at this test's files before before_start() writes
  // to them, and both must be done before the base SetUp, because the start reads its settings
  // there.
  void SetUp() override {
    side_toolbar_mode = 0;
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("vistrane.ini"));
    before_start();
    ToolkitTest::SetUp();
  }
  // The toolbar mode and the permissions are globals that outlive the fixture, so they go back to
  // their defaults after the base has taken the frame down. Without this, a test that starts with
  // edition 1 would leave its shorter toolbar to the next one.
  void TearDown() override {
    ToolkitTest::TearDown();
    side_toolbar_mode = 0;
    // The permissions the start read from this test's settings (an edition
    // without File Save keeps every later save locked otherwise).
    toolbar_permissions = ToolbarPermissions{};
  }
  // Hook for derived fixtures: it runs with the ini paths set but before the start, so keys
  // written here are seen by it.
  virtual void before_start() {}

  // The side toolbar's buttons, top to bottom.
  std::vector<QPushButton*> side_buttons() {
    // Empty when there is no side toolbar set. A record whose window is gone or is no push button
    // gives a null pointer instead of being skipped, so an index stays the button's position in
    // the set.
    std::vector<QPushButton*> out;
    const int32_t set = side_toolbar_set();
    if (set < 0) return out;
    for (const ToolboxButtonRecord& b : toolbox_table.sets[static_cast<size_t>(set)].buttons)
      out.push_back(qobject_cast<QPushButton*>(b.window.data()));
    return out;
  }
  // Goes from the widget to its window code, from there to the button record, and by the record's
  // row to the command table. A widget without a record gives an empty string.
  static std::string word_of(QWidget* button) {
    const ToolboxButtonRecord* r = find_toolbox_button(toolbox_window_code(button));
    return r ? toolbar_command(r->row).word : "";
  }
  // The command the last recorded frame event carries: (id, window code).
  static std::pair<int32_t, int32_t> take_command() {
    // Events without a path are thrown away on the way, and the first one with a path ends the
    // search. {0, 0} means the queue ran dry, which tests use to show that no command was sent;
    // others call this just to discard a click.
    FrameEvent e;
    while (take_frame_event(e))
      if (e.has_path) return {e.path[0], e.path[1]};
    return {0, 0};
  }
};

TEST_F(FrameBarsTest, SideToolbarStandsBesideTheViewAboveTheStatusBar) {
  ASSERT_EQ(side_toolbar_shown(), 1);
  const std::vector<QPushButton*> buttons = side_buttons();
  ASSERT_EQ(buttons.size(), 22u);  // no edition, every permission
  EXPECT_EQ(word_of(buttons[0]), "OPEN DXF");
  EXPECT_EQ(word_of(buttons[1]), "SAVE BMP");
  EXPECT_EQ(word_of(buttons.back()), "EXIT");
  // Buttons of 24 x 24 pixels one under the other, the first 3 pixels down
  // the host.
  QWidget* host = window_widget(side_toolbar_host());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->width(), kSideToolbarWidth);
  EXPECT_EQ(buttons[0]->mapTo(host, QPoint(0, 0)), QPoint(1, 3));
  EXPECT_EQ(buttons[1]->mapTo(host, QPoint(0, 0)), QPoint(1, 27));
  EXPECT_EQ(buttons[0]->size(), QSize(24, 24));
  int32_t W = 0, H = 0;
  get_frame_client_size(W, H);
  const int32_t hs = status_bar_height();
  EXPECT_GE(hs, 26);
  EXPECT_EQ(host->height(), H - hs);
  QWidget* view = window_widget(view_window_index());
  ASSERT_NE(view, nullptr);
  // Positions are in frame coordinates while H leaves out the menu bar, so everything starts at
  // the menu bar's height and the status bar's top edge is at that height plus H - hs. The 26
  // pixels at the left are the side toolbar's.
  EXPECT_EQ(view->geometry(), QRect(26, get_menu_bar_height(), W - 26, H - hs));
  // The toggle toolbar's host: the 165 pixels at the right of the status bar.
  QToolBar* toggles = toggle_toolbar();
  ASSERT_NE(toggles, nullptr);
  const QPoint at = toggles->parentWidget()->mapTo(window_widget(1), QPoint(0, 0));
  EXPECT_EQ(at, QPoint(W - 165, get_menu_bar_height() + H - hs));
  EXPECT_EQ(toggles->parentWidget()->width(), 165);
  // QRect::right() is the last column inside the rectangle, so a value below 165 means the whole
  // button fits in the host.
  for (QAction* a : toggles->actions()) EXPECT_TRUE(toggles->actionGeometry(a).right() < 165);
}

TEST_F(FrameBarsTest, TheBarsFollowTheFramesSize) {
  QWidget* frame = window_widget(1);
  frame->resize(900, 640);
  // Lets the resize reach the layout code before any geometry is read.
  QApplication::processEvents();
  int32_t W = 0, H = 0;
  get_frame_client_size(W, H);
  const int32_t hs = status_bar_height(), menu = get_menu_bar_height();
  EXPECT_EQ(toggle_toolbar()->parentWidget()->geometry(), QRect(W - 165, menu + H - hs, 165, hs));
  EXPECT_EQ(window_widget(side_toolbar_host())->geometry(), QRect(0, menu, 26, H - hs));
  EXPECT_EQ(window_widget(view_window_index())->geometry(), QRect(26, menu, W - 26, H - hs));
  // The page field sits directly left of the toggle host. With a client width of 900 it covers x
  // 635 to 734 and the toggles begin at 735.
  EXPECT_EQ(page_field_edit()->parentWidget()->geometry(), QRect(W - 165 - 100, menu + H - hs, 100, hs));
}

TEST_F(FrameBarsTest, ButtonsPaintTheirBitmapAndThePressedOneWhileDown) {
  QPushButton* open = side_buttons()[0];
  // Both sides are converted to the same format, since QImage also counts images of different
  // formats as different.
  const QImage up = open->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(up, toolbar_bitmap(4000).convertToFormat(QImage::Format_RGB32));
  // setDown() changes only the look: it emits neither pressed nor clicked, so painting is tested
  // without queuing a command.
  open->setDown(true);
  const QImage down = open->grab().toImage().convertToFormat(QImage::Format_RGB32);
  open->setDown(false);
  EXPECT_EQ(down, toolbar_bitmap(4001).convertToFormat(QImage::Format_RGB32));
  EXPECT_NE(up, down);
  // Raised: white top-left edge, dark bottom-right; pressed the other way.
  EXPECT_EQ(QColor(up.pixel(0, 0)), QColor(Qt::white));
  EXPECT_EQ(QColor(down.pixel(23, 23)), QColor(Qt::white));
}

TEST_F(FrameBarsTest, HoldingAButtonOpensItsListAndAnEarlierReleaseDoesNot) {
  QPushButton* open = side_buttons()[0];  // "OPEN DXF": "RECOVER", "PASTE FROM CLIPBD"
  QPushButton* forward = side_buttons()[2];
  ASSERT_EQ(word_of(forward), "FORWARD DXF");
  EXPECT_EQ(button_has_dropdown(open), 1);
  EXPECT_EQ(button_has_dropdown(forward), 0);

  // Without a list no timer starts.
  QTest::mousePress(forward, Qt::LeftButton);
  EXPECT_EQ(toolbox_hold_timer_running(), 0);
  QTest::mouseRelease(forward, Qt::LeftButton);
  // Throws away the command of this click. Left in the queue, it would be the one found by the
  // check of the Open button's command further down.
  take_command();

  // Released before 250 ms: nothing opens.
  QTest::mousePress(open, Qt::LeftButton);
  EXPECT_EQ(toolbox_hold_timer_running(), 1);
  // 100 ms is well inside the 250 ms hold time. The 300 ms waited after the release bring the
  // total to 400, so a timer that was not stopped would have opened the list by then.
  wait_ms(100);
  QTest::mouseRelease(open, Qt::LeftButton);
  EXPECT_EQ(toolbox_hold_timer_running(), 0);
  wait_ms(300);
  EXPECT_EQ(toolbox_dropdown_open(), 0);
  EXPECT_EQ(take_command().first, 4000);  // a plain click runs the button's command

  // Held: the list opens at the button's top-right corner with one row of
  // entries and a 1-pixel border.
  QTest::mousePress(open, Qt::LeftButton);
  wait_ms(400);
  ASSERT_EQ(toolbox_dropdown_open(), 1);
  const ToolboxButtonRecord* record = find_toolbox_button(toolbox_window_code(open));
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->entries.size(), 2u);
  QWidget* recover = record->entries[0].window.data();
  ASSERT_NE(recover, nullptr);
  QWidget* list = recover->window();
  // The list is a window of its own, so its geometry is in screen coordinates and the button's
  // corner has to be mapped to them.
  EXPECT_EQ(list->geometry().topLeft(), open->mapToGlobal(QPoint(open->width(), 0)));
  EXPECT_EQ(list->size(), QSize(2 * 24 + 2, 24));
  EXPECT_EQ(word_of(recover), "RECOVER");
  EXPECT_EQ(is_open_dropdown_button(recover), 1);
  // Only the entries of the open list count, not the button that opened it.
  EXPECT_EQ(is_open_dropdown_button(open), 0);

  // Choosing an entry: the list closes before the command runs.
  QTest::mouseClick(recover, Qt::LeftButton);
  // The pair holds the command's id and the window code of the entry. The id is only compared; the
  // code is what the dispatch takes.
  const auto [id, code] = take_command();
  EXPECT_EQ(id, 4014);
  ScopedTraceCapture trace;
  QString title;
  // Has to be set before the dispatch, which does not return until the modal dialog is closed.
  // Rejecting it from here is what lets the test go on.
  when_modal_shown([&title](QWidget* w) {  // File > Recover's Open dialog, cancelled
    title = w->windowTitle();
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  });
  EXPECT_EQ(dispatch_toolbar_command(code), 0);
  EXPECT_EQ(toolbox_dropdown_open(), 0);
  EXPECT_EQ(title, "Open");
  EXPECT_EQ(trace.take(), "open_dialog: mode 2\nopen_dialog: cancelled\n");
}

TEST_F(FrameBarsTest, AButtonRunsItsMenuCommandOrInterruptsTheRunningOne) {
  QPushButton* fit = side_buttons()[5];
  ASSERT_EQ(word_of(fit), "FIT TO SCREEN");
  QTest::mouseClick(fit, Qt::LeftButton);
  const auto [id, code] = take_command();
  EXPECT_EQ(id, 4052);
  {
    ScopedTraceCapture trace;
    dispatch_toolbar_command(code);
    EXPECT_NE(trace.take().find("ZOOM_ALL"), std::string::npos);
  }
  // While a command runs the press is kept as the command interrupt.
  command_state.running = 1;
  QTest::mouseClick(fit, Qt::LeftButton);
  EXPECT_EQ(get_command_interrupt(), 1);
  EXPECT_EQ(command_state.interrupt_id, 4052);
  // The press left only the interrupt and its id; no event was queued beside it, so the command
  // cannot arrive twice.
  EXPECT_EQ(take_command().first, 0);
  command_state.running = 0;
  // Posted again afterwards, it arrives as the button's command.
  repost_interrupting_command();
  QApplication::processEvents();
  EXPECT_EQ(take_command().first, 4052);
  // A window code of no button does nothing.
  ScopedTraceCapture trace;
  EXPECT_EQ(dispatch_toolbar_command(0), 0);
  EXPECT_EQ(dispatch_toolbar_command(99999), 0);
  EXPECT_EQ(trace.take(), "");
}

TEST_F(FrameBarsTest, StatusBarPanelsMessagesHintsAndProgress) {
  // The modes seen here are 1 for the hint panel, 2 for the message panel and 3 for progress. A
  // start leaves the bar in mode 2.
  EXPECT_EQ(status_bar_mode(), 2);
  show_status_text("Select an Option");
  EXPECT_EQ(status_message_text(), "Select an Option");
  // Hints show only in the hint panel's mode.
  show_hint_text("nothing");
  // The hint is refused, not kept for later: the panel still holds its single blank.
  EXPECT_EQ(status_hint_text(), " ");
  set_status_bar_mode(1);
  show_hint_text("Zoom all to fit window.");
  EXPECT_EQ(status_hint_text(), "Zoom all to fit window.");
  // A message brings the message panel back.
  show_status_text("Loaded");
  EXPECT_EQ(status_bar_mode(), 2);

  // Progress: messages are dropped, the percentage only grows.
  show_progress_bar(1);
  EXPECT_EQ(status_bar_mode(), 3);
  EXPECT_EQ(progress_text(), "0%");
  show_status_text("dropped");
  set_status_bar_mode(1);
  // While progress is shown, a change of mode is ignored as well as a message.
  EXPECT_EQ(status_bar_mode(), 3);
  // The first two numbers are the percentage range, the last two the step and the number of steps:
  // step 40 of 100 over 0 to 100 gives 40%. Step 10 afterwards would give 10%, which is lower, so
  // text and fill stay.
  set_progress(0, 100, 40, 100);
  EXPECT_EQ(progress_text(), "40%");
  const int32_t fill = progress_fill_end();
  EXPECT_GT(fill, 2);
  set_progress(0, 100, 10, 100);
  EXPECT_EQ(progress_text(), "40%");
  EXPECT_EQ(progress_fill_end(), fill);
  // Zero steps would mean a division by zero, so the call must leave the bar as it is.
  set_progress(0, 100, 5, 0);  // no steps: ignored
  EXPECT_EQ(progress_text(), "40%");
  // Many steps: the product needs 64 bits and the bar keeps growing.
  set_progress(0, 100, 30000000, 40000000);
  EXPECT_EQ(progress_text(), "75%");
  show_progress_bar(0);
  EXPECT_EQ(status_bar_mode(), 2);
  EXPECT_NE(status_message_text(), "dropped");
  // A new run starts from 0% again. If the 75% reached before were kept as the lower limit, the 1%
  // set next would be ignored.
  show_progress_bar(1);
  EXPECT_EQ(progress_text(), "0%");
  set_progress(0, 100, 1, 100);
  EXPECT_EQ(progress_text(), "1%");
  show_progress_bar(0);
}

TEST_F(FrameBarsTest, TheProgressBarFillsFromTheLeftAndEmptiesWhenItEnds) {
  QWidget* area = progress_area();
  ASSERT_NE(area, nullptr);
  show_progress_bar(1);
  EXPECT_TRUE(area->isVisible());
  const QColor fill = area->palette().color(QPalette::Highlight);
  const QColor empty = area->palette().color(QPalette::Button);
  // The probes below tell filled from empty by colour alone, so they prove nothing unless the two
  // colours differ.
  ASSERT_NE(fill, empty);
  const int32_t mid = area->height() / 2, w = area->width();
  // Keeps the probed columns apart. With a width of 100, half progress is checked at 48, which
  // must be filled, and at 52, which must be empty.
  ASSERT_GT(w, 20);
  // Grabs the area afresh on each call, so every probe sees the state after the latest
  // set_progress().
  auto pixel = [&](int32_t x) { return QColor(area->grab().toImage().pixel(x, mid)); };
  EXPECT_EQ(pixel(3), empty);
  set_progress(0, 100, 50, 100);
  EXPECT_EQ(pixel(3), fill);
  EXPECT_EQ(pixel(w / 2 - 2), fill);
  EXPECT_EQ(pixel(w / 2 + 2), empty);
  set_progress(0, 100, 100, 100);
  EXPECT_EQ(pixel(w - 2), fill);
  show_progress_bar(0);
  EXPECT_FALSE(area->isVisible());
  show_progress_bar(1);
  EXPECT_EQ(pixel(3), empty);
  show_progress_bar(0);
}

TEST_F(FrameBarsTest, StatusBarHeightFollowsTheBarFont) {
  struct Case {
    int32_t font_height, height, units;
  };
  // The height does not simply grow with the font: 16 gives 27 but 15 gives 28, and 13 gives 27
  // again with 17 units instead of 14. Height and units are therefore checked together.
  const Case cases[] = {{16, 27, 14}, {15, 28, 15}, {13, 27, 17}, {20, 34, 14}};
  for (const Case& c : cases) {
    int32_t units = 0;
    EXPECT_EQ(status_bar_height_for(c.font_height, &units), c.height) << c.font_height;
    EXPECT_EQ(units, c.units) << c.font_height;
  }
}

TEST_F(FrameBarsTest, PageFieldWritesTheCurrentPageBackForABadNumber) {
  show_page_field(1, 1);
  QLineEdit* edit = page_field_edit();
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->isHidden());
  // The field was shown with 1 and 1, so 7 is refused as well as zero, a negative number, letters
  // and an empty field.
  for (const char* typed : {"7", "0", "-3", "abc", ""}) {
    edit->setText(typed);
    ScopedTraceCapture trace;
    QTest::keyClick(edit, Qt::Key_Return);
    // Return only leaves a request; the text is put back when the requests are served. The empty
    // trace then shows that no page command ran.
    EXPECT_EQ(serve_status_bar_requests(), 1);
    EXPECT_EQ(edit->text(), "1") << typed;
    EXPECT_EQ(trace.take(), "") << typed;
  }
  hide_page_field();
  EXPECT_TRUE(edit->isHidden());
  EXPECT_FALSE(toolbar_action(4044)->isVisible());
}

TEST_F(FrameBarsTest, ToggleStatesShowOnTheButtonAndInTheMenu) {
  struct Case {
    int32_t index, on, id, image, menu;
  };
  // Each row gives the toggle's index, its new state, the toolbar command, the picture expected in
  // the strip and the menu item. Toggles 5 and 6 have a pair of pictures, the higher one for on: 6
  // and 7, 8 and 9.
  const Case cases[] = {{5, 1, 4096, 7, 165}, {5, 0, 4096, 6, 165}, {6, 1, 4098, 9, 166},
                        {6, 0, 4098, 8, 166}, {0, 1, 4088, 0, 161}, {4, 1, 4130, 4, 183}};
  const QImage strip = toolbar_bitmap(5001).convertToFormat(QImage::Format_RGB32);
  for (const Case& c : cases) {
    int32_t index = c.index, on = c.on;
    set_toggle_button_state(index, on);
    QAction* button = toolbar_action(c.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isChecked(), c.on != 0) << c.id;
    EXPECT_EQ(toggle_button_image(c.id), c.image) << c.id;
    // The button shows that image of the strip.
    const QImage shown = button->icon().pixmap(QSize(16, 15)).toImage().convertToFormat(QImage::Format_RGB32);
    // The strip holds pictures 16 pixels wide side by side, so picture 7 is the part from x 112 to
    // 127.
    EXPECT_EQ(shown, strip.copy(c.image * 16, 0, 16, 15)) << c.id;
    QAction* item = menu_item(c.menu);
    ASSERT_NE(item, nullptr) << c.menu;
    EXPECT_EQ(item->isChecked(), c.on != 0) << c.menu;
  }
  const int32_t ids[] = {4088, 4092, 4094, 4090, 4130, 4096, 4098};
  // The ids do not rise with the index: 4090 comes fourth, after 4094. The id cannot be computed
  // from the index.
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(toggle_command_id(i), ids[i]);
  // A click runs the engine's toggle once the pump serves it; the button
  // keeps the state the engine reports.
  QAction* ttf = toolbar_action(4088);
  const bool before = ttf->isChecked();
  // Triggering a checkable action flips its check mark by itself, so the handler has to put the
  // old state back until the engine has really switched.
  ttf->trigger();
  EXPECT_EQ(ttf->isChecked(), before);
  ScopedTraceCapture trace;
  const int32_t mode = XJMODX.ttf_mode;
  EXPECT_EQ(serve_status_bar_requests(), 1);
  EXPECT_NE(XJMODX.ttf_mode, mode) << "the TrueType text mode switched over";
  EXPECT_NE(trace.take().find("SBMESSAGE Select an Option\n"), std::string::npos);
  // The mode belongs to the engine's global state and would otherwise stay switched for later
  // tests.
  XJMODX.ttf_mode = mode;
  toolbar_action(4046)->trigger();
  serve_status_bar_requests();
  EXPECT_EQ(trace.take(), "navigate_pages: 3 1\n");
}

TEST_F(FrameBarsTest, CanvasColourAndSaveLock) {
  int32_t background = -1, foreground = -1;
  // The variables start at -1, so the default colours must really be written to pass. The second
  // call needs no restart: the setting is read on each call.
  read_canvas_colour(background, foreground);
  EXPECT_EQ(background, 0);
  EXPECT_EQ(foreground, 0xffffff);
  write_ini(user_ini_path(), "system colours", "canvas", "WHITE");
  read_canvas_colour(background, foreground);
  EXPECT_EQ(background, 0xffffff);
  EXPECT_EQ(foreground, 0);

  EXPECT_EQ(is_save_locked(1), 0);
  write_ini(user_ini_path(), "Run", "FileSave", "0");
  EXPECT_EQ(is_save_locked(0), 1);
  // Both calls refuse, but only the flag set to 1 puts the message in the status bar.
  EXPECT_EQ(is_save_locked(1), 1);
  EXPECT_EQ(status_message_text(), "Save / Copy to Clipboard not available.");
}

TEST_F(FrameBarsTest, PlacementOfAFrameMinimisedFromMaximisedIsMaximised) {
  QWidget* frame = window_widget(1);
  frame->showMaximized();
  // Qt keeps the maximised state beside the minimised one, so the frame still counts as maximised
  // when its placement is saved.
  frame->showMinimized();
  save_window_placement();
  // The ini functions work on a current file and section, so both are chosen again before reading.
  // The default of -1 tells a missing key from a stored 0.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("display options");
  EXPECT_EQ(ini_get_int("normal", -1), 0);
  EXPECT_EQ(side_toolbar_shown(), 0);
  EXPECT_EQ(status_bar_created(), 0);
}

TEST_F(FrameBarsTest, HintsNameTheCommandOrTheDrawingBackAndForward) {
  // Hints are dropped in the message mode that a start leaves behind, so the hint panel has to be
  // chosen first.
  set_status_bar_mode(1);
  show_button_hint(side_buttons()[5]);
  EXPECT_EQ(status_hint_text(), "Zoom all to fit window.");
  show_button_hint(side_buttons()[3]);  // Back: the name of the drawing it would reach
  EXPECT_EQ(status_hint_text(), "Back\t[   ]");
  show_button_hint(side_buttons()[2]);
  EXPECT_EQ(status_hint_text(), "Forward  [   ]");
  show_command_hint(4098);
  EXPECT_EQ(status_hint_text(), "Toggle between white background and black background.");
  show_command_hint(4099);  // no row: nothing written
  EXPECT_EQ(status_hint_text(), "Toggle between white background and black background.");
}

TEST_F(FrameBarsTest, ARunTimeDialogTakesTheToolboxesInputToo) {
  QWidget* strip = side_buttons()[0]->parentWidget();
  disable_frame_input();
  EXPECT_FALSE(window_widget(1)->isEnabled());
  EXPECT_FALSE(strip->isEnabled());
  enable_frame_input();
  EXPECT_TRUE(window_widget(1)->isEnabled());
  EXPECT_TRUE(strip->isEnabled());
}

class MainMenuOffTest : public FrameBarsTest {
 protected:
  void before_start() override { write_ini(user_ini_path(), "display options", "mainmenu", "off"); }
};

TEST_F(MainMenuOffTest, WithoutTheMenuBarTheClientAreaStartsAtTheTop) {
  EXPECT_EQ(is_main_menu_shown(), 0);
  EXPECT_EQ(get_menu_bar_height(), 0);
  int32_t x = 0, y = 0, width = 0, height = 0;
  get_frame_client_origin(x, y, width, height);
  // With no menu bar the client area's origin is the frame's own top-left corner.
  EXPECT_EQ(QPoint(x, y), window_widget(1)->mapToGlobal(QPoint(0, 0)));
  EXPECT_EQ(window_widget(side_toolbar_host())->y(), 0);
  // Shown again, the bars move below it.
  show_main_menu(1);
  EXPECT_EQ(is_main_menu_shown(), 1);
  EXPECT_GT(get_menu_bar_height(), 0);
  EXPECT_EQ(window_widget(side_toolbar_host())->y(), get_menu_bar_height());
}

// A hidden run: nobody sees the menu bar, so it is made only when the frame
// is first shown; the status bar and the side toolbar are there as in any
// run.
class HiddenRunTest : public FrameBarsTest {
 protected:
  void before_start() override { set_hidden_mode(1); }
  // The flag is global, so it is cleared once the base has taken the hidden frame down.
  void TearDown() override {
    FrameBarsTest::TearDown();
    set_hidden_mode(0);
  }
};

TEST_F(HiddenRunTest, TheMenuBarWaitsForTheFirstShowingAndGetsTheCheckMarksGivenMeanwhile) {
  EXPECT_EQ(main_menu(), nullptr);
  EXPECT_EQ(menu_waits(), 1);
  EXPECT_EQ(get_menu_bar_height(), 0);
  EXPECT_EQ(status_bar_created(), 1);
  EXPECT_EQ(side_toolbar_shown(), 1);
  build_menus();  // as the start does: nothing to prepare yet
  update_menu_states();
  // Toggles and the image quality set while hidden.
  check_menu_item(5, 1);
  check_menu_item(6, 1);
  check_menu_item(6, 0);
  check_rotation_menu_item(2);
  EXPECT_EQ(main_menu(), nullptr);

  // The first showing makes the menu bar, prepares it and applies the marks collected so far. The
  // earlier build_menus() had no bar to work on, so its removals have to be done now.
  show_frame_by_command(1);
  ASSERT_NE(main_menu(), nullptr);
  EXPECT_EQ(menu_waits(), 0);
  EXPECT_EQ(is_main_menu_shown(), 1);
  EXPECT_EQ(window_widget(1)->findChildren<QMenuBar*>().size(), 1);
  // Prepared as at a shown start: the items the start removes are gone.
  for (int32_t id : {153, 154, 220, 221}) EXPECT_EQ(menu_item(id), nullptr) << id;
  struct Mark {
    int32_t id;
    bool checked;
  };
  for (const Mark& m : {Mark{165, true}, Mark{166, false}, Mark{158, true}, Mark{156, false}}) {
    QAction* item = menu_item(m.id);
    ASSERT_NE(item, nullptr) << m.id;
    EXPECT_EQ(item->isChecked(), m.checked) << m.id;
  }
  // The bars below it moved down.
  EXPECT_GT(get_menu_bar_height(), 0);
  EXPECT_EQ(window_widget(side_toolbar_host())->y(), get_menu_bar_height());
  // Shown again: nothing is loaded twice.
  QMenuBar* bar = main_menu();
  show_frame_by_command(1);
  EXPECT_EQ(main_menu(), bar);
}

class EditionOneTest : public FrameBarsTest {
 protected:
  void before_start() override {
    write_ini(main_ini_path(), "Run", "custom", "peltan");
    write_ini(main_ini_path(), "Run", "FileSave", "0");
  }
};

// Edition 1 has 16 buttons. FileSave=0 in the program ini takes away SAVE BMP, which leaves 15 and
// moves FORWARD DXF up to position 1.
TEST_F(EditionOneTest, SixteenButtonsLessTheSaveButton) {
  EXPECT_EQ(side_toolbar_mode, 1);
  const auto buttons = side_buttons();
  ASSERT_EQ(buttons.size(), 15u);
  EXPECT_EQ(word_of(buttons[1]), "FORWARD DXF");
  std::vector<std::string> with_lists;
  for (QPushButton* b : buttons)
    if (button_has_dropdown(b)) with_lists.push_back(word_of(b));
  EXPECT_EQ(with_lists, (std::vector<std::string>{"OPEN DXF", "FIT TO SCREEN", "PRINT"}));
}

// After the edition come the permissions for saving, preferences and touch-up. Without saving, the
// plain toolbar drops from 22 to 21 buttons; without touch-up the INQUIRE button stays but its
// list is limited to the four entries below.
TEST(SideToolbarContents, EditionsAndPermissions) {
  EXPECT_EQ(side_toolbar_contents(1, true, true, true).size(), 16u);
  EXPECT_EQ(side_toolbar_contents(1, false, true, true).size(), 15u);
  const auto plain = side_toolbar_contents(0, false, true, true);
  EXPECT_EQ(plain[1].word, "FORWARD DXF");
  EXPECT_EQ(plain.size(), 21u);
  EXPECT_EQ(side_toolbar_contents(3, true, false, true).size(), 21u);  // no Preferences
  const auto no_touchup = side_toolbar_contents(2, true, true, false);
  const auto inquire = std::find_if(no_touchup.begin(), no_touchup.end(), [](const SideButton& b) { return b.word == "INQUIRE"; });
  ASSERT_NE(inquire, no_touchup.end());
  EXPECT_EQ(inquire->entries, (std::vector<std::string>{"INQ POINT", "INQ ATTRIBS", "INQ PTP", "FIND TEXT"}));
  for (const SideButton& b : side_toolbar_contents(0, true, true, true)) {
    // Every word is a command of the table.
    EXPECT_EQ(toolbar_command(find_toolbar_command(b.word)).word, b.word);
    // Looking a word up and reading it back must give the same word, so a misspelt button or list
    // entry shows up here and not as a dead button.
    for (const std::string& e : b.entries) EXPECT_EQ(toolbar_command(find_toolbar_command(e)).word, e);
  }
}

// Case is ignored, but the name must match to the last character: a trailing blank already gives
// 0, the result for no edition.
TEST(CustomerEditions, NamesMatchWithoutCaseButWhole) {
  EXPECT_EQ(edition_of_name("gps"), 2);
  EXPECT_EQ(edition_of_name("Murdax_Fill"), 4);
  EXPECT_EQ(edition_of_name("TOSVELA"), 6);
  EXPECT_EQ(edition_of_name("MURDAX "), 0);
  EXPECT_EQ(edition_of_name(""), 0);
}

}  // namespace

namespace {

TEST(ToolbarBitmaps, EveryCommandHasARaisedAndAPressedPicture) {
  ensure_qt_app();
  std::set<qint64> distinct;
  // Even ids are the raised pictures and the odd id after each is its pressed one. 4000 to 4178 in
  // steps of 2 makes 90 commands, so 4180 is the first id without a picture.
  for (int32_t id = 4000; id < 4180; id += 2) {
    const QImage up = toolbar_bitmap(id), down = toolbar_bitmap(id + 1);
    ASSERT_EQ(up.size(), QSize(24, 24)) << id;
    ASSERT_EQ(down.size(), QSize(24, 24)) << id;
    EXPECT_NE(up, down) << id;
    // A hash of the pixel bytes stands for each raised picture; two commands sharing a picture
    // would leave fewer than 90 in the set.
    distinct.insert(static_cast<qint64>(qHashBits(up.constBits(), static_cast<size_t>(up.sizeInBytes()))));
  }
  EXPECT_EQ(distinct.size(), 90u);  // every command its own picture
  EXPECT_TRUE(toolbar_bitmap(4180).isNull());
  EXPECT_TRUE(toolbar_bitmap(5000).isNull());
  EXPECT_EQ(toolbar_bitmap(5001).size(), QSize(11 * 16, 15));
  EXPECT_EQ(toolbar_bitmap(5002).size(), QSize(2 * 16, 15));
  for (int32_t id : {350, 351, 352}) EXPECT_EQ(toolbar_bitmap(id).size(), QSize(32, 32)) << id;
  EXPECT_NE(toolbar_bitmap(350), toolbar_bitmap(352));
}

}  // namespace

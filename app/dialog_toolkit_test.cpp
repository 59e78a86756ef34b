#include "app/dialog_toolkit.h"

#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QTimer>

#include "app/dialog_test_fixture.h"
#include "app/frame_events.h"
#include "app/pumps.h"
#include "app/window_table.h"
#include "graphics/device.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/upcalls.h"

namespace {

TEST_F(ToolkitTest, NothingIsMadeBeforeTheFontsAreSetUp) {
  EXPECT_EQ(rtdlg_create(nullptr, -1, -1, 100, 50), kRtdlgNoFonts);
  EXPECT_EQ(rtdlg_attach(2, nullptr), kRtdlgNoFonts);
  EXPECT_TRUE(dialog_table.records.empty());
}

TEST_F(ToolkitTest, FontsComeThroughTheSubstitutesAndKeepTheirMetrics) {
  set_display_dpi(1);
  fonts();
  EXPECT_EQ(QFontInfo(toolkit_fonts.dialog).family(), "Liberation Sans");
  EXPECT_TRUE(QFontInfo(toolkit_fonts.dialog).bold());
  EXPECT_EQ(QFontInfo(toolkit_fonts.fixed).family(), "Liberation Mono");
  EXPECT_TRUE(QFontInfo(toolkit_fonts.fixed).fixedPitch());
  const int32_t dpi = window_widget(1)->logicalDpiY();
  EXPECT_EQ(get_display_dpi(), dpi);
  EXPECT_EQ(toolkit_fonts.dialog.pixelSize(), static_cast<int>(std::lround(8.0 * dpi / 72.0)));
  const QFontMetrics m(toolkit_fonts.dialog);
  int32_t w = 0, h = 0;
  rtdlg_font_metrics(w, h);
  EXPECT_EQ(w, m.averageCharWidth());
  EXPECT_EQ(h, m.height());
  int32_t bx = 0, by = 0;
  dialog_base_units(bx, by);
  EXPECT_EQ(bx, w + 1);
  EXPECT_EQ(by, h);
  EXPECT_EQ(init_dialog_fonts(), 1);  // a second call keeps what was made

  // The program ini names other substitutes.
  rtdlg_shutdown();
  profile_write(main_ini_path(), "Font substitutes", "MS Sans Serif", "DejaVu Serif");
  profile_write(main_ini_path(), "Font substitutes", "Courier", "DejaVu Sans Mono");
  fonts();
  EXPECT_EQ(QFontInfo(toolkit_fonts.dialog).family(), "DejaVu Serif");
  EXPECT_EQ(QFontInfo(toolkit_fonts.fixed).family(), "DejaVu Sans Mono");
  EXPECT_EQ(toolkit_fonts.char_height, QFontMetrics(toolkit_fonts.dialog).height());
}

TEST_F(ToolkitTest, UnitConversions) {
  fonts();
  EXPECT_EQ(char_width_units(16, 5), 10);
  EXPECT_EQ(pixels_to_height_units(16, 20), 11);
  EXPECT_EQ(pixels_to_height_units(16, 0), 0);
  EXPECT_EQ(pixels_to_width_units(7, 20), 11);
  EXPECT_EQ(pixels_to_width_units(7, 0), 0);
  EXPECT_EQ(width_units_to_pixels(7, 10), 20);
  // Base 0 is the toolkit font's own.
  EXPECT_EQ(char_width_units(0, 8), toolkit_fonts.char_height);
  EXPECT_EQ(width_units_to_pixels(0, 4), toolkit_fonts.char_width + 1);
}

TEST_F(ToolkitTest, ControlIdsAreSlotsOfOneTable) {
  clear_control_ids();
  EXPECT_EQ(alloc_control_id(1000), 10000);
  EXPECT_EQ(alloc_control_id(0), 10001);
  EXPECT_EQ(alloc_control_id(7), 10002);
  EXPECT_EQ(control_id_value(10000), 1000);
  EXPECT_EQ(control_id_value(10001), 0);
  EXPECT_EQ(control_id_value(10003), -1);  // one past the last used slot
  EXPECT_EQ(control_id_value(9999), -1);
  EXPECT_EQ(control_id_value(0), -1);
  EXPECT_EQ(control_id_value(-2147483647 - 1), -1);
  // A destroyed control frees its slot for the next one.
  fonts();
  const int32_t d = rtdlg_create(nullptr, 0, 0, 50, 50);
  QWidget* w = create_widget_window("StaticClass", "x", 0x50000000u, 0, 0, 10, 10, rtdlg_window(d), 55);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(control_id_of(w), 10003);
  EXPECT_EQ(control_id_value(10003), 55);
  destroy_widget_window(w);
  EXPECT_EQ(control_id_value(10003), -1);
  EXPECT_EQ(alloc_control_id(9), 10003);
  clear_control_ids();
  EXPECT_EQ(control_id_value(10000), -1);
}

// The outer size of a dialog of width x height units, as the toolkit
// computes it from the system metrics.
QSize outer(int32_t width, int32_t height, bool title) {
  const int32_t frame = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int32_t caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return QSize(width * (toolkit_fonts.char_width + 1) / 4 + 2 * frame,
               height * toolkit_fonts.char_height / 8 + 2 * frame + (title ? caption : 0));
}

TEST_F(ToolkitTest, PositionCodesPlaceTheDialog) {
  fonts();
  int32_t sw = 0, sh = 0, vx = 0, vy = 0, vw = 0, vh = 0;
  get_window_size(0, sw, sh);
  get_frame_pos(vx, vy);
  get_frame_size(vw, vh);
  ASSERT_GT(vw, 100);
  const QSize small = outer(60, 40, false);
  struct Case {
    int32_t x, y, width, height;
    int32_t ex, ey;
  } cases[] = {
      {-1, -1, 60, 40, vx + (vw - small.width()) / 2, vy + (vh - small.height()) / 2},
      {-5, -5, 60, 40, (sw - small.width()) / 2, (sh - small.height()) / 2},
      {-4, -4, 60, 40, sw - small.width() - 10, sh - small.height() - 10},
      {3, 4, 60, 40, 10, 10},                                            // never nearer than 10
      {150, 100, 60, 40, 150, 100},
      {sw - 20, sh - 20, 60, 40, sw - small.width() - 10, sh - small.height() - 10},  // kept on screen
      {-3, -3, 60, 40, 10, vy + 10},
      {-9, -6, 60, 40, -2, 10},  // below -6 counts as -2; y -6 without x -6 is 10
  };
  for (const Case& c : cases) {
    QCursor::setPos(sw / 4, sh / 4);
    const int32_t d = rtdlg_create(nullptr, c.x, c.y, c.width, c.height);
    ASSERT_GE(d, 0);
    const QPoint at = dialog_widget(d)->pos();
    if (c.ex != -2) {
      EXPECT_EQ(at.x(), c.ex) << c.x << "," << c.y;
    }
    EXPECT_EQ(at.y(), c.ey) << c.x << "," << c.y;
    rtdlg_close(d);
  }
  // Centred on the view, but a dialog larger than the screen still keeps
  // 10 pixels from the left and top edges.
  const int32_t d = rtdlg_create(nullptr, -1, -1, 4000, 3000);
  EXPECT_EQ(dialog_widget(d)->pos(), QPoint(10, 10));
  rtdlg_close(d);
}

TEST_F(ToolkitTest, PointerReturnsToItsPlaceAfterCodeMinusThree) {
  fonts();
  QCursor::setPos(123, 77);
  const int32_t d = rtdlg_create(nullptr, 200, -3, 60, 40);
  QCursor::setPos(300, 300);
  rtdlg_close(d);
  EXPECT_EQ(QCursor::pos(), QPoint(123, 77));
  // Only once: the next close leaves the pointer where it is.
  const int32_t e = rtdlg_create(nullptr, 200, 200, 60, 40);
  QCursor::setPos(301, 302);
  rtdlg_close(e);
  EXPECT_EQ(QCursor::pos(), QPoint(301, 302));
}

TEST_F(ToolkitTest, TitledDialogIsAHiddenDialogWindowOfTheFrame) {
  fonts();
  const std::string title = "Rotated View";
  const int32_t d = rtdlg_create(&title, 100, 100, 80, 48);
  QWidget* w = dialog_widget(d);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->windowType(), Qt::Dialog);
  EXPECT_EQ(w->parentWidget(), window_widget(1));
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Rotated View");
  EXPECT_EQ(w->size(), QSize(80 * (toolkit_fonts.char_width + 1) / 4, 48 * toolkit_fonts.char_height / 8));
  EXPECT_EQ(window_table.entries[static_cast<size_t>(rtdlg_window(d))].colour, 251);
  EXPECT_EQ(rtdlg_find_by_window(rtdlg_window(d)), d);
  EXPECT_EQ(rtdlg_find_by_window(1), -1);
  EXPECT_EQ(rtdlg_window(d + 1), kRtdlgBadDialog);
  EXPECT_EQ(rtdlg_window(-1), kRtdlgBadDialog);
}

TEST_F(ToolkitTest, NestedDialogsDisableWhatWasActiveAndCloseInAnyOrder) {
  fonts();
  QWidget* frame = window_widget(1);
  const int32_t a = rtdlg_create(nullptr, 20, 20, 60, 40);
  const int32_t b = rtdlg_create(nullptr, 40, 40, 60, 40);
  const int32_t c = rtdlg_create(nullptr, 60, 60, 60, 40);
  EXPECT_EQ(rtdlg_active(), -1);
  rtdlg_show(a, 1);
  EXPECT_FALSE(frame->isEnabled());
  EXPECT_TRUE(dialog_widget(a)->isEnabled());
  EXPECT_TRUE(dialog_widget(a)->isVisible());
  rtdlg_show(b, 1);
  rtdlg_show(c, 1);
  EXPECT_EQ(rtdlg_active(), c);
  EXPECT_FALSE(dialog_widget(a)->isEnabled());
  EXPECT_FALSE(dialog_widget(b)->isEnabled());
  EXPECT_TRUE(dialog_widget(c)->isEnabled());

  // Closing the newest leaves two records and gives b its input back.
  rtdlg_close(c);
  EXPECT_EQ(dialog_table.records.size(), 2u);
  EXPECT_EQ(rtdlg_active(), b);
  EXPECT_TRUE(dialog_widget(b)->isEnabled());
  EXPECT_FALSE(frame->isEnabled());

  // Closing a lower one keeps its record free for the next dialog.
  rtdlg_close(a);
  EXPECT_EQ(dialog_table.records.size(), 2u);
  EXPECT_TRUE(dialog_table.records[static_cast<size_t>(a)].free);
  EXPECT_EQ(rtdlg_window(a), kRtdlgBadDialog);
  EXPECT_EQ(rtdlg_active(), b);
  const int32_t again = rtdlg_create(nullptr, 20, 20, 60, 40);
  EXPECT_EQ(again, a);
  EXPECT_EQ(dialog_table.records.size(), 2u);

  rtdlg_close(b);
  EXPECT_EQ(rtdlg_active(), -1);
  EXPECT_TRUE(frame->isEnabled());
  rtdlg_close(again);
  EXPECT_TRUE(dialog_table.records.empty());
  rtdlg_close(again);  // closing with an empty table does nothing
  EXPECT_TRUE(dialog_table.records.empty());
}

TEST_F(ToolkitTest, HidingGivesTheInputBackAndShowingTakesItAgain) {
  fonts();
  const int32_t d = rtdlg_create(nullptr, 20, 20, 60, 40);
  rtdlg_show(d, 1);
  EXPECT_FALSE(window_widget(1)->isEnabled());
  rtdlg_show(d, 0);
  EXPECT_TRUE(window_widget(1)->isEnabled());
  EXPECT_FALSE(dialog_widget(d)->isVisible());
  EXPECT_EQ(rtdlg_active(), -1);
  rtdlg_show(d, 1);
  EXPECT_EQ(rtdlg_active(), d);
  EXPECT_TRUE(dialog_widget(d)->isVisible());
}

TEST_F(ToolkitTest, CommandInterruptShowsNothingAndEndsTheWaitAsCancel) {
  fonts();
  const int32_t d = rtdlg_create(nullptr, 20, 20, 60, 40);
  set_command_interrupt(1);
  rtdlg_show(d, 1);
  EXPECT_FALSE(dialog_widget(d)->isVisible());
  EXPECT_TRUE(window_widget(1)->isEnabled());
  EXPECT_EQ(rtdlg_active(), -1);
  // 1001 at once: nothing is pumped (the posted call stays pending).
  bool ran = false;
  QTimer::singleShot(0, [&ran] { ran = true; });
  int32_t value = -1, extra = -1;
  EXPECT_EQ(rtdlg_wait_event(d, value, extra), kRtdlgCancel);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(extra, 0);
  EXPECT_FALSE(ran);
  set_command_interrupt(0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran);
}

TEST_F(ToolkitTest, WaitPumpsOnceAndTakesTheOldestEvent) {
  fonts();
  const int32_t d = rtdlg_create(nullptr, 20, 20, 60, 40);
  rtdlg_show(d, 1);
  // A pump step that makes no toolkit event gives 0.
  QTimer::singleShot(0, [] {});
  int32_t value = 0, extra = 0, y = 0;
  EXPECT_EQ(rtdlg_wait_event(d, value, extra, y), 0);
  // Events posted while a pump step runs come out in order.
  QTimer::singleShot(0, [] {
    rtdlg_post_event(7, 1, 2);
    rtdlg_post_event(8, 3, 4, -5);
  });
  EXPECT_EQ(rtdlg_wait_event(d, value, extra, y), 7);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(extra, 2);
  QTimer::singleShot(0, [] {});
  EXPECT_EQ(rtdlg_wait_event(d, value, extra, y), 8);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(extra, 4);
  EXPECT_EQ(y, -5);
}

// The user closes the frame while a run-time dialog waits (a message shown
// during the start-up's first open, say): the dialog's wait takes the frame
// events but acts on none; the close must still reach the main loop, or the
// program stays open with no request left to end it. A click in the frame
// made meanwhile is not the next command's.
TEST_F(ToolkitTest, AFrameCloseRequestedWhileADialogWaitsReachesTheMainLoop) {
  fonts();
  const int32_t d = rtdlg_create(nullptr, 20, 20, 60, 40);
  rtdlg_show(d, 1);
  QTimer::singleShot(0, [] {
    record_frame_event(window_widget(1), -6, 5, 5);
    window_widget(1)->close();
  });
  int32_t value = 0, extra = 0, y = 0;
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(rtdlg_wait_event(d, value, extra, y), 0);
  // The kept close does not end the dialog's wait: only its own events do.
  QTimer::singleShot(0, [] { rtdlg_post_event(9, 0, 0); });
  EXPECT_EQ(rtdlg_wait_event(d, value, extra, y), 9);
  rtdlg_show(d, 0);
  int32_t index = 0, kind = 0, x = 0;
  wait_input_event(index, kind, x, y);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(kind, -15);
  FrameEvent e;
  EXPECT_FALSE(take_frame_event(e)) << "the click went with the dialog's wait";
}

TEST_F(ToolkitTest, EventRingGrowsInsteadOfLosingEvents) {
  rtdlg_reset_events();
  EXPECT_TRUE(rtdlg_no_events());
  for (int32_t i = 1; i <= 9; ++i) rtdlg_post_event(i, i * 10, i * 100);
  std::vector<DialogEvent> events = take_all();
  ASSERT_EQ(events.size(), 9u);
  for (int32_t i = 1; i <= 9; ++i) EXPECT_EQ(events[static_cast<size_t>(i - 1)], (DialogEvent{i, i * 10, i * 100, 0}));
  // Wrapped positions grow in order too.
  rtdlg_post_event(1, 0, 0);
  rtdlg_post_event(2, 0, 0);
  DialogEvent e;
  rtdlg_take_event(e);
  for (int32_t i = 3; i <= 12; ++i) rtdlg_post_event(i, 0, 0);
  events = take_all();
  ASSERT_EQ(events.size(), 11u);
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].widget, static_cast<int32_t>(i) + 2);
  rtdlg_post_event(5, 0, 0);
  rtdlg_drain_events();
  EXPECT_TRUE(rtdlg_no_events());
}

TEST_F(ToolkitTest, CreatingAndClosingDiscardPendingEvents) {
  fonts();
  rtdlg_post_event(5, 0, 0);
  const int32_t d = rtdlg_create(nullptr, 20, 20, 60, 40);
  EXPECT_TRUE(rtdlg_no_events());
  rtdlg_post_event(5, 0, 0);
  rtdlg_close(d);
  EXPECT_TRUE(rtdlg_no_events());
}

void count_calls(int32_t, int32_t, int32_t, int32_t, int32_t) {}

TEST_F(ToolkitTest, AttachedRecordsServeAnExistingWindow) {
  fonts();
  const int32_t host = create_child_window(1, 0, 0, 200, 20, 0, kWsChild, nullptr, 0);
  EXPECT_EQ(rtdlg_attach(1, count_calls), -1);  // never the frame
  const int32_t d = rtdlg_attach(host, count_calls);
  ASSERT_GE(d, 0);
  DialogRecord* r = rtdlg_record(d);
  EXPECT_EQ(r->attached, 1);
  EXPECT_EQ(r->window, host);
  EXPECT_EQ(r->callback, count_calls);
  rtdlg_show(d, 1);  // an attached record is never shown as a dialog
  EXPECT_EQ(rtdlg_active(), -1);
  EXPECT_TRUE(window_widget(1)->isEnabled());
  rtdlg_close_attached(d);
  EXPECT_TRUE(dialog_table.records.empty());
  EXPECT_TRUE(window_index_valid(host));  // the host stays
}

TEST_F(ToolkitTest, ErrPrintFormatsTheTextAndEndsOnlyWhenFatal) {
  ScopedTraceCapture trace;
  errPrint(0, 4);
  EXPECT_EQ(trace.take(), "errPrint> buffer = Error: 4\n");
}

}  // namespace

/*
 * Runs the frame, its child windows, the placement, the timers and the input pump inside a real Qt
 * application, with settings kept in ini files of a temporary folder. A test saves the keys it
 * needs, then reads the placement or creates the frame as entry 1, hangs children under it and
 * checks the table entry, the Qt widget and the surface pixels against each other. The placement,
 * window table, hidden mode, recorded events and print job are shared by the whole process, so
 * what one test changes has to be put back before the next one starts.
 */
#include "app/frame_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "app/command_line.h"
#include "app/frame_events.h"
#include "app/pumps.h"
#include "app/window_classes.h"
#include "app/window_table.h"
#include "app/window_timers.h"
#include "graphics/device_context.h"
#include "print/print_job.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Gives each test fresh ini paths and a default placement, and tears the windows down afterwards
// whether or not the test created a frame.
class FrameTest : public testing::Test {
 protected:
  // The application object comes first because Qt cannot construct widgets without one. The main
  // ini's name matters as well as its folder: "vistrane.ini" is a name that leaves the frame's
  // default position without an offset.
  void SetUp() override {
    ensure_qt_app();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("vistrane.ini"));
    frame_placement = FramePlacement{};
  }
  // Windows go first, while the ini paths still point into the temporary folder. Hidden mode and
  // recorded events would otherwise carry over and change what the next test's windows show or its
  // first wait returns.
  void TearDown() override {
    destroy_frame_windows();
    set_hidden_mode(0);
    clear_frame_events();
    set_user_ini_path("");
    set_main_ini_path("");
  }
  // Writes through the current user ini path, so a value takes effect only for a placement read or
  // frame creation that follows it.
  void save(const char* section, const char* key, const char* value) {
    profile_write(user_ini_path(), section, key, value);
  }
  // GoogleTest builds a new fixture object for each test, so saved keys never reach another test.
  TempDir tmp_;
};

// With no saved keys, "normal" stays 2 and the position depends on the main ini's file name. On
// 1024x768 a name ending in 2, in either letter case, moves the frame from (42, 27) to (62, 43),
// which is 20 right and 16 down, with the size unchanged. A width of 799 already counts as narrow.
TEST_F(FrameTest, PlacementWithoutSavedValuesFollowsTheScreen) {
  struct Case {
    int32_t sw, sh;
    const char* ini;
    int32_t left, top, width, height;
  } cases[] = {
      {1024, 768, "vistrane.ini", 42, 27, 778, 583},
      {1024, 768, "vistrane2.ini", 62, 43, 778, 583},  // a second copy's frame is offset
      {1024, 768, "VTUSER2.INI", 62, 43, 778, 583},
      {640, 480, "vistrane.ini", 0, 0, 640, 480},      // narrow screens get the whole screen
      {799, 600, "vistrane.ini", 0, 0, 799, 600},
  };
  for (const Case& c : cases) {
    set_main_ini_path(tmp_.file(c.ini));
    read_window_placement_for(c.sw, c.sh);
    const FramePlacement& p = frame_placement;
    EXPECT_EQ(p.normal, 2) << c.ini;
    EXPECT_EQ(p.left, c.left) << c.sw << " " << c.ini;
    EXPECT_EQ(p.top, c.top) << c.sw << " " << c.ini;
    EXPECT_EQ(p.width, c.width) << c.sw << " " << c.ini;
    EXPECT_EQ(p.height, c.height) << c.sw << " " << c.ini;
  }
}

// Each coordinate is corrected by itself: a left of 5000 and a top of -3 both become 0, while the
// valid width of 700 is kept.
TEST_F(FrameTest, SavedPlacementIsKeptOnScreen) {
  save("display options", "normal", "1");
  save("display options", "left", "5000");
  save("display options", "top", "-3");
  save("display options", "width", "700");
  save("display options", "ontop", "1");
  read_window_placement_for(1280, 1024);
  EXPECT_EQ(frame_placement.left, 0);
  EXPECT_EQ(frame_placement.top, 0);
  EXPECT_EQ(frame_placement.width, 700);
  EXPECT_EQ(frame_placement.height, 1024);  // missing: the screen's
  EXPECT_EQ(frame_placement.ontop, 1);
  save("display options", "left", "1199");  // within 80 of the right edge
  read_window_placement_for(1280, 1024);
  EXPECT_EQ(frame_placement.left, 1199);
  // On a 1280-wide screen the limit is 1280 - 80 = 1200, so 1199 survives and 1201 falls back to 0
  // rather than being pulled in to the limit.
  save("display options", "left", "1201");
  read_window_placement_for(1280, 1024);
  EXPECT_EQ(frame_placement.left, 0);
}

TEST_F(FrameTest, FrameIsEntryOneAndRecordsItsWindow) {
  // Both keys have to be saved before the frame is created, as the canvas colour and the
  // stay-on-top flag are checked straight after it.
  save("system colours", "canvas", "WHITE");
  save("display options", "ontop", "1");
  ASSERT_EQ(create_frame_window(), 1);
  EXPECT_EQ(create_frame_window(), 1);  // a repeated call finds it
  // The screen and the frame make two; the repeated call must not add a third entry.
  EXPECT_EQ(window_table.count, 2);
  EXPECT_EQ(window_table.entries.size(), 30u);
  const WindowEntry& screen = window_table.entries[0];
  EXPECT_TRUE(screen.in_use && screen.shown);
  EXPECT_TRUE(screen.handle.isNull());
  EXPECT_EQ(screen.dc, window_table.entries[1].dc);
  QWidget* frame = window_widget(1);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isWindow());
  EXPECT_TRUE(frame->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window_table.entries[1].colour, 251);
  EXPECT_EQ(is_black_canvas(), 0);
  // The default of 0 makes a missing key fail here, so this proves that creating the frame wrote
  // the value to the user ini.
  EXPECT_NE(profile_read_int(user_ini_path(), "Queue", "BaseW", 0), 0);
  // The frame's own surface is painted white.
  EXPECT_EQ(window_dc(1)->pixelColor(0, 0), QColor(Qt::white));
}

// The frame shows the program's icon, sharp at the small and large sizes
// window managers ask for, and gives it back when the frame is destroyed.
TEST_F(FrameTest, FrameCarriesTheProgramIconAndDropsItAtTheEnd) {
  ASSERT_EQ(create_frame_window(), 1);
  const QIcon icon = window_widget(1)->windowIcon();
  ASSERT_FALSE(icon.isNull());
  for (int n : {16, 32, 256}) {
    SCOPED_TRACE(n);
    // QIcon may hand back a pixmap smaller than the one asked for, so the exact size check catches
    // an icon that lacks one of these sizes.
    const QImage image = icon.pixmap(QSize(n, n)).toImage();
    ASSERT_EQ(image.size(), QSize(n, n));
    // The corners outside the sheet are transparent; the sheet is light, the
    // plan's outline blue and the mark-up cloud red.
    EXPECT_EQ(qAlpha(image.pixel(0, n - 1)), 0);
    bool light = false, blue = false, red = false;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const QColor c = image.pixelColor(x, y);
        // Partly transparent edge pixels hold blended colours, so only opaque ones are judged.
        if (c.alpha() < 255) continue;
        light |= c.red() > 240 && c.green() > 240 && c.blue() > 240;
        blue |= c.blue() > 150 && c.red() < 80;
        red |= c.red() > 180 && c.green() < 80 && c.blue() < 80;
      }
    }
    EXPECT_TRUE(light && blue && red);
  }
  destroy_frame_windows();
  // The application-wide icon outlives any single window, so destroying the frame has to clear it
  // explicitly.
  EXPECT_TRUE(QApplication::windowIcon().isNull());
}

TEST_F(FrameTest, BlackCanvasByDefaultAndHiddenModeShowsNothing) {
  set_hidden_mode(1);
  ASSERT_EQ(create_frame_window(), 1);
  EXPECT_EQ(is_black_canvas(), 1);
  show_frame_window();
  // The entry records that showing was requested, even though hidden mode keeps the widget itself
  // invisible.
  EXPECT_EQ(window_table.entries[1].shown, 1);
  EXPECT_FALSE(window_widget(1)->isVisible());
  int32_t child = create_child_window(1, 0, 0, 50, 50, 0, kWsChild, nullptr, 0);
  show_window_entry(child);
  bring_window_to_top(child);
  // The frame is hidden, so isVisible() would be false for any child. isVisibleTo() asks whether
  // the child would appear once the frame did, which shows that the child itself was held back.
  EXPECT_FALSE(window_widget(child)->isVisibleTo(window_widget(1)));
  set_hidden_mode(0);
  hide_window_entry(child);
  EXPECT_EQ(window_table.entries[child].shown, 0);
}

TEST_F(FrameTest, WindowTableGrowsReusesAndRefuses) {
  ASSERT_EQ(create_frame_window(), 1);
  std::vector<int32_t> made;
  // Forty children on top of the screen and the frame take indexes 2 to 41. That is 42 entries,
  // more than the initial 30, so the table grows to 60.
  for (int i = 0; i < 40; ++i) made.push_back(create_child_window(1, 0, 0, 10, 10, 0, kWsChild, nullptr, i));
  EXPECT_EQ(made.front(), 2);
  EXPECT_EQ(made.back(), 41);
  EXPECT_EQ(window_table.entries.size(), 60u);
  destroy_window_entry(7);
  EXPECT_EQ(window_table.entries[7].in_use, 0);
  EXPECT_EQ(create_child_window(1, 0, 0, 10, 10, 0, kWsChild, nullptr, 0), 7);  // a free entry is reused
  // Index 99 lies beyond the 60 entries and -1 below them; both are refused with -1 and no window
  // is made.
  EXPECT_EQ(create_child_window(99, 0, 0, 10, 10, 0, kWsChild, nullptr, 0), -1);
  EXPECT_EQ(create_child_window(-1, 0, 0, 10, 10, 0, kWsChild, nullptr, 0), -1);
  destroy_window_entry(9);
  EXPECT_EQ(create_child_window(9, 0, 0, 10, 10, 0, kWsChild, nullptr, 0), -1);  // a free parent
  int32_t tiny = create_child_window(1, 3, 4, 2, 2, 0, kWsChild, nullptr, 0);
  EXPECT_EQ(window_table.entries[tiny].width, 4);
  EXPECT_EQ(window_table.entries[tiny].height, 4);
  EXPECT_EQ(window_widget(tiny)->size(), QSize(4, 4));
  destroy_window_entry(0);  // the screen and indexes outside the table are left alone
  destroy_window_entry(500);
  EXPECT_EQ(window_table.entries[0].in_use, 1);
  // A window destroyed with its parent leaves the table too.
  int32_t parent = create_child_window(1, 0, 0, 40, 40, 0, kWsChild, nullptr, 0);
  int32_t inner = create_child_window(parent, 0, 0, 10, 10, 0, kWsChild, nullptr, 0);
  destroy_window_entry(parent);
  EXPECT_EQ(window_table.entries[inner].in_use, 0);
  // The screen's entry has a null handle too, so a lookup of null must not match it and return 0.
  EXPECT_EQ(find_window_index(nullptr), -12);
}

TEST_F(FrameTest, LinesAndCirclesReachTheWindowSurface) {
  ASSERT_EQ(create_frame_window(), 1);
  int32_t w = create_child_window(1, 0, 0, 40, 30, 0x00ffffff, kWsChild, nullptr, 0);
  show_window_entry(w);
  clear_window(w);
  QImage* image = window_dc(w);
  ASSERT_NE(image, nullptr);
  ASSERT_GE(image->width(), 40);
  EXPECT_EQ(image->pixelColor(5, 5), QColor(Qt::white));
  draw_window_line(w, 2, 3, 12, 3);
  // Both end points belong to the line, hence the inclusive upper bound.
  for (int x = 2; x <= 12; ++x) EXPECT_EQ(image->pixelColor(x, 3), QColor(Qt::black)) << x;
  EXPECT_EQ(image->pixelColor(2, 4), QColor(Qt::white));
  // The square covers columns 20 to 30 and rows 10 to 20, so the centre is (25, 15) and column 31
  // is the first one outside.
  draw_window_circle(w, 20, 10, 11);
  EXPECT_EQ(image->pixelColor(25, 10), QColor(Qt::black));  // top of the ring
  EXPECT_EQ(image->pixelColor(20, 15), QColor(Qt::black));  // left
  EXPECT_EQ(image->pixelColor(25, 15), QColor(Qt::white));  // the inside is filled white
  EXPECT_EQ(image->pixelColor(20, 10), QColor(Qt::white));  // the square's corner stays
  EXPECT_EQ(image->pixelColor(31, 15), QColor(Qt::white));  // nothing beyond the diameter
}

TEST_F(FrameTest, WhileOutputGoesToThePrinterLinesAndCirclesReachThePrintersPage) {
  ASSERT_EQ(create_frame_window(), 1);
  int32_t w = create_child_window(1, 0, 0, 40, 30, 0x00ffffff, kWsChild, nullptr, 0);
  show_window_entry(w);
  clear_window(w);
  // This is a copy by value: QImage shares its pixels only until one side is drawn on, so later
  // drawing leaves the snapshot as it was.
  const QImage window_before = *window_dc(w);

  // The printer's page with its origin at (5, 40) and a clip that leaves out
  // the columns from 30 on.
  QImage paper(60, 50, QImage::Format_RGB32);
  paper.fill(Qt::white);
  DeviceContext printer;
  printer.select_image(&paper);
  printer.set_clip(QRegion(0, 0, 30, 50));
  print_job.printer_dc = &printer;
  print_job.dc_open = 1;
  print_job.page_origin_x = 5;
  print_job.page_origin_y = 40;
  // Declared after the paper and the printer context, so it is destroyed before them and the
  // global job never keeps a pointer to a dead local, even when an assertion returns early.
  struct Restore {
    ~Restore() { print_job = PrintJob{}; }
  } restore;

  // Open but not printing: the window draws as ever.
  draw_window_line(w, 2, 3, 12, 3);
  EXPECT_EQ(window_dc(w)->pixelColor(5, 3), QColor(Qt::black));
  // The page origin would have put window point (5, 3) at (5 + 5, 40 + 3) = (10, 43).
  EXPECT_EQ(paper.pixelColor(10, 43), QColor(Qt::white));
  // Removes the line just drawn, so that the window matches the snapshot again for the comparisons
  // below.
  clear_window(w);

  print_job.to_printer = 1;
  draw_window_line(w, 2, -3, 40, -3);  // page pixels (7, 37) on, cut at column 30
  for (int x = 7; x < 30; ++x) EXPECT_EQ(paper.pixelColor(x, 37), QColor(Qt::black)) << x;
  for (int x = 30; x <= 45; ++x) EXPECT_EQ(paper.pixelColor(x, 37), QColor(Qt::white)) << x;
  EXPECT_EQ(paper.pixelColor(7, 36), QColor(Qt::white));
  EXPECT_EQ(paper.pixelColor(7, 38), QColor(Qt::white));
  draw_window_circle(w, 0, -20, 11);  // the square (5, 20)-(15, 30) of the page
  EXPECT_EQ(paper.pixelColor(10, 20), QColor(Qt::black));  // top of the ring
  EXPECT_EQ(paper.pixelColor(5, 25), QColor(Qt::black));   // left
  EXPECT_EQ(paper.pixelColor(10, 25), QColor(Qt::white));  // the inside is filled white
  EXPECT_EQ(*window_dc(w), window_before) << "the window itself is left alone";

  // No printer context while printing: nothing is drawn anywhere.
  print_job.printer_dc = nullptr;
  // Printing is still switched on, so a missing context must not send the line back to the window.
  draw_window_line(w, 2, 3, 12, 3);
  EXPECT_EQ(*window_dc(w), window_before);
}

TEST_F(FrameTest, TimersRestartWhenSetAgainAndTickThroughThePump) {
  ASSERT_EQ(create_frame_window(), 1);
  // Static because a lambda passed as a plain function pointer cannot capture; cleared since it
  // would keep its contents if the test ran again in the same process.
  static std::vector<int32_t> ticks;
  ticks.clear();
  // Packs both arguments into one number: window 1 and timer 3336 give 1 * 10000 + 3336 = 13336.
  set_window_timer_proc(1, [](int32_t index, int32_t id) { ticks.push_back(index * 10000 + id); });
  EXPECT_EQ(set_window_timer(1, 3336, 500), 1);
  EXPECT_EQ(set_window_timer(1, 3336, 5), 1);  // a running id restarts with the new period
  EXPECT_EQ(window_timer_period(1, 3336), 5);
  EXPECT_EQ(set_window_timer(40, 1, 5), 0);    // not a window of the table
  // A wait may return for something other than the tick, so it is repeated, with a bound that
  // keeps a dead timer from looping forever.
  for (int i = 0; i < 200 && ticks.empty(); ++i) {
    int32_t index, kind, x, y;
    wait_input_event(index, kind, x, y);
  }
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front(), 13336);
  EXPECT_EQ(kill_window_timer(1, 3336), 1);
  EXPECT_EQ(kill_window_timer(1, 3336), 0);
  EXPECT_EQ(window_timer_period(1, 3336), 0);
}

TEST_F(FrameTest, WaitInputEventReportsIndexesAndRunsClickCallbacks) {
  ASSERT_EQ(create_frame_window(), 1);
  static int32_t clicked = -1;
  int32_t w = create_child_window(1, 0, 0, 20, 20, 0, kWsChild, [](int32_t index) { clicked = index; }, 0);
  QWidget stranger;
  // All three events are recorded before the first wait; each wait then takes one, in the order
  // recorded.
  record_frame_event(window_widget(w), -10, 3, 4);
  record_frame_event(&stranger, -6, 1, 1);
  record_frame_event(window_widget(1), -15, 0, 0);
  int32_t index, kind, x, y;
  wait_input_event(index, kind, x, y);
  EXPECT_EQ(index, w);
  EXPECT_EQ(kind, -10);
  // The click callback has already run, with the window's index, by the time the wait returns.
  EXPECT_EQ(clicked, w);
  wait_input_event(index, kind, x, y);
  // The widget is not in the table, so its own kind of -6 is replaced and both index and kind come
  // back as -12.
  EXPECT_EQ(index, -12);
  EXPECT_EQ(kind, -12);
  wait_input_event(index, kind, x, y);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(kind, -15);
  // Nothing recorded: the pump waits for an event, then reports nothing.
  QTimer::singleShot(5, [] {});
  QWidget* window = nullptr;
  pump_main_message(window, kind, x, y);
  EXPECT_EQ(kind, -13);
}

TEST_F(FrameTest, ViewWindowAndClassFactory) {
  ASSERT_EQ(create_frame_window(), 1);
  int32_t view = create_view_window(0, 0, 100, 80);
  EXPECT_EQ(view, view_window_index());
  EXPECT_EQ(window_table.entries[view].parent, 1);
  EXPECT_EQ(window_widget(view)->parentWidget(), window_widget(1));
  EXPECT_TRUE(window_class_registered("GWindowClass"));
  EXPECT_EQ(create_class_window("NoSuchClass", nullptr), nullptr);
  QWidget* list = create_class_window("ListBoxClass", nullptr);
  EXPECT_NE(list, nullptr);
  // Created without a parent, so no other widget will delete it.
  delete list;
  destroy_window_entry(view);
  // Destroying the entry also clears the remembered view index, so callers cannot go on using a
  // freed entry.
  EXPECT_EQ(view_window_index(), -1);
}

}  // namespace

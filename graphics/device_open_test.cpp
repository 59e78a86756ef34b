/*
 * Exercises the device's life and its small services on a device fixture whose fake world records
 * the calls made to other parts. Most tests start with the device open and compare the global
 * device state, the recorded calls or the returned values. The tests that close the device
 * themselves also clear opened_. The one for hidden runs then opens it again with its own view, to
 * follow the bitmaps from one pixel to full size.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <cstring>
#include <filesystem>
#include <memory>
#include <QWidget>

#include "graphics/device.h"
#include "graphics/device_open.h"
#include "graphics/view_window.h"
#include "graphics/testing/device_fixture.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

using DeviceOpen = DeviceTest;

TEST_F(DeviceOpen, CloseReleasesTheOtherPartsInOrderAndTheDevice) {
  // Opening has already recorded calls such as load_map_print_pens; they are dropped so that only
  // those of closeg are compared.
  fake_device_world().calls.clear();
  closeg();
  opened_ = false;
  // The order matters here, as whole lists are compared. closeg also calls free_layer_flag_sets
  // and poly_free_all, which do not show up among the recorded calls.
  const std::vector<std::string> want = {
      "end_kit_session",       "free_glyph_cache", "free_check_bitmaps", "free_layer_states",
      "free_mtext_font_lists", "free_style_lists", "free_mtext_buffers", "free_ttf_buffers",
      "free_width_cache",      "free_print_lists", "free_layer_lists",   "free_image_records",
      "free_document_services", "free_file_filters"};
  EXPECT_EQ(fake_device_world().calls, want);
  EXPECT_EQ(graphics_device.background_exists, 0);
  EXPECT_TRUE(graphics_device.front.isNull());
  EXPECT_TRUE(graphics_device.colour_table.empty());
}

TEST_F(DeviceOpen, OpenMakesTheBitmapsAndReadsThePrintPens) {
  EXPECT_EQ(graphics_device.device_open, 1);
  EXPECT_EQ(graphics_device.background_exists, 1);
  EXPECT_FALSE(graphics_device.background_bitmap.isNull());
  EXPECT_EQ(graphics_device.second_bitmap.size(), graphics_device.background_bitmap.size());
  // Only a lower bound, since the bitmaps take the larger of the work area and the 64x48 view.
  EXPECT_GE(graphics_device.front.width(), 64);
  EXPECT_NE(std::find(fake_device_world().calls.begin(), fake_device_world().calls.end(), "load_map_print_pens"),
            fake_device_world().calls.end());
  int32_t w, h, cw, ch;
  get_view_size(w, h, cw, ch);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_GT(cw, 1);
  EXPECT_GT(ch, 1);
  EXPECT_EQ(viewport_table[10].width, 64);
  EXPECT_EQ(viewport_table[12].height, 48);
}

TEST_F(DeviceOpen, MillimetresPerPixelKeepTheDpiInRange) {
  double mm = 0;
  get_mm_per_pixel(mm);
  EXPECT_DOUBLE_EQ(mm, 25.4 / 96);
  // 320 lies above the upper limit of 300, so the call below uses 96 and also stores it, which
  // get_display_dpi then shows. 120 is within the range and is used as it is.
  set_display_dpi(320);
  get_mm_per_pixel(mm);
  EXPECT_DOUBLE_EQ(mm, 25.4 / 96);
  EXPECT_EQ(get_display_dpi(), 96);
  set_display_dpi(120);
  get_mm_per_pixel(mm);
  EXPECT_DOUBLE_EQ(mm, 25.4 / 120);
}

TEST_F(DeviceOpen, CopyPutsThePartOfTheViewOnTheClipboard) {
  scribble();
  const QImage before = graphics_device.front.copy();
  // Starts at a value other than success, so the 0 below must come from the call.
  int32_t status = -1;
  copy_view_to_clipboard(4, 40, 20, 10, status);  // top-left (4, 40), y up
  EXPECT_EQ(status, 0);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(20, 10));
  // The view is 48 pixels high, so y = 40 counted upwards is image row 47 - 40 = 7. The last pixel
  // of the 20x10 copy comes from column 4 + 19 = 23 and row 7 + 9 = 16.
  EXPECT_EQ(copied.pixel(0, 0), graphics_device.front.pixel(4, 47 - 40));
  EXPECT_EQ(copied.pixel(19, 9), graphics_device.front.pixel(23, 47 - 40 + 9));
  EXPECT_TRUE(graphics_device.front == before);
}

TEST_F(DeviceOpen, PasteWritesNumberedImagesIntoTheWorkFolderAndQueuesThem) {
  TempDir dir;
  ASSERT_TRUE(set_work_dir(dir.path() + "/"));
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(image);
  // Two pastes of the same picture must give two files, numbered 1 and 2, each queued for opening
  // once. The third call uses another mode and must add nothing, so two saves remain.
  paste_clipboard_image(2);
  paste_clipboard_image(2);
  paste_clipboard_image(1);  // other modes do nothing
  const std::string first = dir.path() + "/~t/1.bmp", second = dir.path() + "/~t/2.bmp";
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_EQ(QImage(QString::fromStdString(first)).size(), QSize(6, 4));
  const std::vector<std::string>& calls = fake_device_world().calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "open_file_later " + first), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "open_file_later " + second), 1);
  EXPECT_EQ(fake_device_world().saved.size(), 2u);
}

TEST_F(DeviceOpen, QualifyPathPrefixesTheWorkFolderToBareNames) {
  TempDir dir;
  ASSERT_TRUE(set_work_dir(dir.path() + "/"));
  // Only the bare name and the empty one get the folder. Leading blanks are skipped when looking
  // for the slash, but stay in the name.
  struct Case {
    const char* name;
    std::string want;
  } cases[] = {
      {"plan.dwg", dir.path() + "/plan.dwg"},
      {"./plan.dwg", "./plan.dwg"},
      {"  /abs/plan.dwg", "  /abs/plan.dwg"},
      {"", dir.path() + "/"},
  };
  for (const Case& c : cases) {
    char buffer[256] = {};
    std::strcpy(buffer, c.name);
    EXPECT_EQ(qualify_path(buffer, 256), 0) << c.name;
    EXPECT_EQ(std::string(buffer), c.want) << c.name;
  }
  // An absolute path already inside the work folder must not get the folder a second time.
  const std::string inside = dir.path() + "/x/y.dwg";
  char buffer[256] = {};
  std::strcpy(buffer, inside.c_str());
  qualify_path(buffer, 256);
  EXPECT_EQ(std::string(buffer), inside);
  // A name that would not fit is reported and left whole.
  char small[12] = "name.dwg";
  // The name and its terminator take 9 of the 12 bytes, which leaves 3 for the folder; the
  // temporary folder's path is longer.
  EXPECT_EQ(qualify_path(small, 12), -1);
  EXPECT_STREQ(small, "name.dwg");
}

TEST_F(DeviceOpen, FoldersPassToTheEngineThroughSlotOne) {
  TempDir dir;
  ASSERT_TRUE(set_work_dir(dir.path() + "/"));
  pass_workfile_dir();
  // Slot 1 here is index 0 of the array that pass_dir fills. The length is one more than the path
  // because of the slash added above.
  EXPECT_EQ(get_cstring(1), dir.path() + "/");
  EXPECT_EQ(cstring_len(1), static_cast<int32_t>(dir.path().size() + 1));
}

TEST_F(DeviceOpen, InputEventsAreCountedForMessageWaiting) {
  EXPECT_EQ(message_waiting(), 0);
  // A plain object will do as receiver: the filter sits on the application and sees events for any
  // object. sendEvent delivers at once, so no event loop has to run.
  QObject target;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(&target, &key);
  EXPECT_EQ(message_waiting(), 1);
  // The call before has reset the count.
  EXPECT_EQ(message_waiting(), 0);
}

TEST_F(DeviceOpen, ShiftsTakeTheCountModulo32) {
  // 33 modulo 32 is 1, so 1 becomes 2. The right shift below keeps the sign: -16 by 2 gives -4.
  int32_t r = 0, v = 1, n = 33;
  shift_left(r, v, n);
  EXPECT_EQ(r, 2);
  v = -16, n = 2;
  shift_right(r, v, n);
  EXPECT_EQ(r, -4);
}

// With the images released and the colour table empty, the drawing entries must still return
// normally, leaving only messages in the trace.
TEST_F(DeviceOpen, AfterCloseDrawingDoesNothingAndFailuresOnlyTrace) {
  closeg();
  opened_ = false;
  ScopedTraceCapture capture;
  restore_readout_area();
  int32_t target = 10;
  select_target(target);
  int32_t x1 = 0, y1 = 0, x2 = 50, y2 = 40;
  draw_line(x1, y1, x2, y2);
  int32_t xs[3] = {0, 10, 5}, ys[3] = {0, 0, 9}, n = 3, code = 1, outline = 0;
  fill_polygon(n, xs, ys, code, outline);
  flush_drawing();
  const std::string trace = capture.take();
  EXPECT_NE(trace.find("997mtr err"), std::string::npos) << trace;
  EXPECT_NE(trace.find("ERROR: hold_bgw==NULL"), std::string::npos) << trace;
  target = 1;
  select_target(target);
}

TEST_F(DeviceOpen, AHiddenRunKeepsTheViewBitmapsAtOnePixelUntilTheViewIsShown) {
  // The fixture's device is closed first because the one-pixel setting only counts when openg
  // makes the bitmaps.
  closeg();
  opened_ = false;
  std::unique_ptr<QWidget> view(create_view_widget(nullptr));
  view->resize(64, 48);
  set_view_window(view.get());
  keep_view_bitmaps_small(1);
  open(true);
  GraphicsDevice& g = graphics_device;
  for (const QImage* image : {&g.front, &g.background_bitmap, &g.second_bitmap})
    EXPECT_EQ(image->size(), QSize(1, 1));
  // The engine still draws to a view of the window's size, and drawing into
  // the small bitmaps (lines, fills, the background saved and put back) only
  // falls outside them.
  int32_t w = 0, h = 0, cw = 0, ch = 0;
  get_view_size(w, h, cw, ch);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  // The new size is recorded, but the bitmaps must not grow while they are kept small.
  set_view_client_size(80, 60);
  EXPECT_EQ(g.front.size(), QSize(1, 1));
  colour(1);
  int32_t x1 = 0, y1 = 0, x2 = 79, y2 = 59;
  draw_line(x1, y1, x2, y2);
  fill_box(5, 5, 70, 50);
  flush_drawing();
  int32_t flags = 0, exists = 0;
  save_background(flags, exists);
  restore_background(exists);
  // Moves the background from a shift of (30, 20) to one of (10, 10), which reaches far outside
  // the one-pixel bitmaps.
  int32_t x = 10, y = 10, old_x = 30, old_y = 20;
  restore_background_at(x, y, old_x, old_y);

  // Shown: the bitmaps take the desktop's or the window's size, whichever is
  // larger, blank, and the whole view is to be drawn again once its size
  // settles.
  view->resize(90, 70);
  // Showing the widget is what leads to view_shown; the test does not call it itself.
  view->show();
  EXPECT_EQ(view_bitmaps_kept_small(), 0);
  for (const QImage* image : {&g.front, &g.background_bitmap, &g.second_bitmap}) {
    EXPECT_GE(image->width(), 90);
    EXPECT_GE(image->height(), 70);
    EXPECT_EQ(image->size(), g.front.size());
  }
  // The line drawn while the bitmaps were small must not reappear: the new ones start blank.
  EXPECT_EQ(g.front.pixel(45, 35) & 0xffffff, white());
  EXPECT_EQ(g.front.pixel(0, 0) & 0xffffff, white());
  EXPECT_EQ(g.full_repaint_pending, 1);
  get_view_size(w, h, cw, ch);
  EXPECT_EQ(w, 90);
  EXPECT_EQ(h, 70);
  // The view draws into its full-size picture again.
  int32_t x3 = 0, y3 = 35, x4 = 89, y4 = 35;
  draw_line(x3, y3, x4, y4);
  flush_drawing();
  EXPECT_NE(at(45, 35), white());
  view->hide();
  // The device must let go of the view before the unique_ptr destroys it at the end of the test.
  set_view_window(nullptr);
}

// The clipboard commands: the copy of a dragged box's inside (its outline
// left out), the refusals, and the paste.
#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QGuiApplication>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/clipboard_commands.h"
#include "app/open_queue.h"
#include "app/status_bar.h"
#include "app/view_test_fixture.h"
#include "database/counters.h"
#include "graphics/view_window.h"
#include "runtime/ini.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/upcalls.h"

namespace {

class ClipboardCommand : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // Located corners beyond the coordinate limit are refused: the limit of
    // a cleared drawing, as the program's start sets it.
    saved_limit_ = XJCONT.coord_limit;
    XJCONT.coord_limit = 9.9e13;
    saved_work_dir_ = get_workfile_dir();
    clear_open_queue();
    // Every pixel of the view differs from its neighbours.
    QImage& img = graphics_device.front;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 4 & 255, y * 5 & 255, 99));
    QGuiApplication::clipboard()->setText("before");
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] { step(); });
  }
  void TearDown() override {
    QObject::disconnect(waiting_);
    XJMODX.readout_suppressed = 0;
    XJCONT.coord_limit = saved_limit_;
    // A paste queues its image for opening in a work folder that the test
    // removes: neither may reach the tests after this one.
    clear_open_queue();
    set_work_dir(saved_work_dir_);
    ViewTest::TearDown();
  }
  // A left click at target pixel (x, y), y up, at the next wait.
  void click_at(int32_t x, int32_t y, int32_t code = 1) {
    script_.push_back([=] {
      view_mouse_move(x, kHeight - y);
      queue_event(code);
      queue_event(0);
    });
  }
  void step() {
    if (script_.empty()) {  // an exhausted script cancels
      queue_event(4);
      queue_event(0);
    } else {
      auto action = std::move(script_.front());
      script_.pop_front();
      action();
    }
    QAbstractEventDispatcher::instance()->wakeUp();
  }
  // Runs the command; messages_ gets the engine messages it showed.
  int32_t clipbd(int32_t option) {
    ScopedTraceCapture trace;
    CLIPBD(option);
    messages_.clear();
    const std::string lines = trace.take();
    for (size_t at = lines.find("SBMESSAGE "); at != std::string::npos; at = lines.find("SBMESSAGE ", at + 1))
      messages_.push_back(lines.substr(at + 10, lines.find('\n', at) - at - 10));
    return XJMODX.readout_suppressed;
  }

  std::vector<std::string> messages_;

  std::deque<std::function<void()>> script_;
  QMetaObject::Connection waiting_;
  double saved_limit_ = 0.0;
  std::string saved_work_dir_;
};

TEST_F(ClipboardCommand, TheInsideOfTheBoxIsCopiedPixelForPixel) {
  const QImage view = graphics_device.front.copy();
  click_at(10, 40);
  click_at(30, 20);
  EXPECT_EQ(clipbd(1), 1) << "the readout stays suppressed until the box is wiped";
  const ClipbdBlock& c = CLIPBD_STATE;
  EXPECT_EQ(c.box_result, 0);
  EXPECT_EQ(c.left, std::min(c.ix1, c.ix2) + 1);
  EXPECT_EQ(c.top, std::max(c.iy1, c.iy2) - 1);
  EXPECT_EQ(c.width, std::abs(c.ix2 - c.ix1) - 1);
  EXPECT_EQ(c.height, std::abs(c.iy2 - c.iy1) - 1);
  EXPECT_EQ(c.status, 0);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(c.width, c.height));
  // Row 0 of the copy is target row `top` (y up), i.e. device row height-1-top.
  for (int y = 0; y < copied.height(); ++y)
    for (int x = 0; x < copied.width(); ++x)
      ASSERT_EQ(copied.pixel(x, y) & 0xffffff, view.pixel(c.left + x, kHeight - 1 - c.top + y) & 0xffffff)
          << x << "," << y;
  EXPECT_EQ(messages_.front(), "Copy drawing area to the Windows Clipboard.");
  EXPECT_EQ(messages_.back(), "OK. Picture copied to the Clipboard.");
}

TEST_F(ClipboardCommand, ACancelledOrEmptyBoxOrALockCopiesNothing) {
  // Cancelled: the prompt and nothing else.
  EXPECT_EQ(clipbd(1), 1);
  EXPECT_NE(CLIPBD_STATE.box_result, 0);
  EXPECT_EQ(messages_.front(), "Copy drawing area to the Windows Clipboard.");
  EXPECT_NE(messages_.back(), "OK. Picture copied to the Clipboard.");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");

  // Corners one pixel apart: nothing inside the outline.
  click_at(10, 40);
  click_at(11, 39);
  clipbd(1);
  EXPECT_EQ(CLIPBD_STATE.box_result, 0);
  EXPECT_EQ(CLIPBD_STATE.width, 0);
  EXPECT_NE(CLIPBD_STATE.status, 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
  EXPECT_NE(messages_.back(), "OK. Picture copied to the Clipboard.");

  // Saving locked: message 3232, no box.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Run");
  ini_write_string("FileSave", "0");
  click_at(10, 40);
  click_at(30, 20);
  clipbd(1);
  EXPECT_EQ(script_.size(), 2u) << "no box was asked for";
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
  EXPECT_EQ(status_message_text(), "Save / Copy to Clipboard not available.");
  EXPECT_TRUE(messages_.empty()) << "no prompt for a box";
  script_.clear();
  ini_write_string("FileSave", "1");
  toolbar_permissions.file_save = 1;
}

TEST_F(ClipboardCommand, PasteWritesTheImageIntoTheWorkFolder) {
  TempDir work;
  set_work_dir(work.path());
  QImage image(5, 4, QImage::Format_RGB32);
  image.fill(qRgb(10, 200, 30));
  QGuiApplication::clipboard()->setImage(image);
  EXPECT_EQ(clipbd(2), 1);
  std::vector<std::string> bitmaps;
  for (const auto& e : std::filesystem::directory_iterator(work.file("~t")))
    if (e.path().extension() == ".bmp") bitmaps.push_back(e.path().string());
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(queued_files(), bitmaps) << "the pasted image is opened next";
}

}  // namespace

/*
 * Checks message boxes, the recovery dialog, program launching and the dialog control helpers by
 * what they show, return and trace. Tests on the Boxes fixture replace real boxes with a recorder
 * that keeps the requests and hands back a preset answer; dialogs and the remaining tests use real
 * Qt widgets. A modal call blocks, so the code that inspects and closes the window is registered
 * with when_modal_shown beforehand. The open hook and the fakes are program-wide, so tests set or
 * restore them.
 */
#include "runtime/message_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <cerrno>

#include "platform/desktop.h"
#include "resources/dialogs.h"
#include "runtime/dialog_controls.h"
#include "runtime/fakes/app_fakes.h"
#include "runtime/fakes/app_fakes_frame.h"
#include "runtime/string_slots.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/trace_capture.h"

namespace {

// GoogleTest builds a new fixture object for each test, so requests()[0] is that test's own first
// box. The frame fakes outlive the object and are therefore reset on both sides.
class Boxes : public testing::Test {
 protected:
  void SetUp() override {
    reset_frame_fakes();
  }
  void TearDown() override {
    reset_frame_fakes();
  }
  ScopedBoxRecorder boxes_;
};

TEST_F(Boxes, SilencedBoxesBecomeTraceLines) {
  ScopedTraceCapture trace;
  // The answer stays set through the loop below, which makes the 0 from a silenced box telling: a
  // box that reached the recorder would have returned kIdYes.
  boxes_.answer() = kIdYes;
  EXPECT_EQ(msg_box(nullptr, "Save changes?", "Vistrane", kMbYesNo), kIdYes);
  EXPECT_EQ(g_fake_busy_cursor_calls, 1);  // arrow cursor back before the box
  ASSERT_EQ(boxes_.requests().size(), 1u);

  for (int32_t* flag : {&app_fakes.quit_on_error, &app_fakes.no_error_boxes}) {
    *flag = 1;
    boxes_.requests().clear();
    put_cstring(1, "Bad group code in DXF file");
    error_box_cstr();
    EXPECT_EQ(trace.take(), "Bad group code in DXF file,Error\n");
    EXPECT_EQ(msg_box(nullptr, "t", "c", kMbOkCancel), 0);
    EXPECT_EQ(trace.take(), "t,c\n");
    EXPECT_TRUE(boxes_.requests().empty());
    // Boxes shown directly appear even when silenced.
    int32_t text = 1411, caption = 1410, style = kMbIconExclamation;
    msg_box_ids(text, caption, style);
    ASSERT_EQ(boxes_.requests().size(), 1u);
    EXPECT_EQ(boxes_.requests()[0].caption, "Error - No Users");
    *flag = 0;
  }
}

TEST_F(Boxes, EngineBoxesByStringId) {
  int32_t id = 1426, mode = 1;
  boxes_.answer() = kIdNo;
  EXPECT_EQ(ask_yes_no_cancel(id, mode), kIdNo);
  EXPECT_EQ(boxes_.requests()[0].caption, "Vistrane");
  EXPECT_EQ(boxes_.requests()[0].style, kMbYesNoCancel | kMbIconQuestion | kMbDefButton2);
  mode = 0;
  ask_yes_no_cancel(id, mode);
  EXPECT_EQ(boxes_.requests()[1].style, kMbYesNoCancel | kMbIconQuestion);

  // errno is set directly before the call that reads it, because library calls in between may
  // change it.
  errno = ENOENT;
  std::string last;
  format_last_error(last);
  EXPECT_EQ(last, "Error: (2) No such file or directory");
  errno = EACCES;
  printer_dc_error("Plotter A0");
  EXPECT_EQ(boxes_.requests()[2].text,
            "Unable to create Printer Device Context\n\nPrinter=Plotter A0\nError: (13) Permission denied");
  EXPECT_EQ(boxes_.requests()[2].caption, "Error: Cannot print");
  EXPECT_EQ(boxes_.requests()[2].style, kMbOk);

  // The exit is caught and the box still lands in this process's recorder, as request 3, so the
  // checks after it can run.
  EXPECT_EQ(exit_code_of([] { missing_work_dir_box("/w/"); }), 1);
  EXPECT_EQ(boxes_.requests()[3].text,
            "ERROR: Could not find Work File Directory\n\n( = /w/ )\n\nPlease re-install software");
  EXPECT_EQ(boxes_.requests()[3].caption, "ERROR: Missing Work File Directory");
}

TEST_F(Boxes, RecoveryResultsPickBoxOrDialog) {
  ensure_qt_app();
  // Not all errors fixed: the OK/Cancel box.
  boxes_.answer() = kIdCancel;
  // The argument packs errors found times 4096 plus errors fixed: 5 * 4096 + 2 = 20482 means 5
  // found and 2 fixed. More found than fixed leads to the box.
  EXPECT_EQ(show_recovery_results(5 * 4096 + 2), kIdCancel);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].text,
            "Audit found 5 errors.\nAudit fixed 2 errors.\n\nNot all errors were able to be fixed. "
            "Continue anyway?");
  EXPECT_EQ(boxes_.requests()[0].caption, "Recovery Results");
  EXPECT_EQ(boxes_.requests()[0].style, kMbOkCancel | kMbIconStop);

  // All fixed: dialog 5575 with string 1424, or 1425 when nothing was found.
  const struct {
    // 3 * 4096 + 3 = 12291 unpacks to 3 found and 3 fixed, whereas a plain 7 is 0 found and 7
    // fixed, which selects the "found and fixed" wording.
    int32_t packed;
    const char* begins;
  } cases[] = {
      {3 * 4096 + 3, "Audit found 3 errors.\nAudit fixed 3 errors.\nAudit: ok\n\nNote: No change"},
      {7, "Audit found and fixed 7 errors.\n\nNote: No change has been made"},
  };
  for (const auto& c : cases) {
    std::string message, link, title, ok;
    // Copies the texts while the dialog still exists; the click on control 1 at the end is what
    // lets the blocking show_recovery_results return.
    when_modal_shown([&](QWidget* d) {
      title = d->windowTitle().toStdString();
      message = dlg_get_text(d, 5576);
      link = dlg_get_text(d, 5577);
      ok = dlg_get_text(d, 1);
      static_cast<QPushButton*>(dialog_item(d, 1))->click();
    });
    EXPECT_EQ(show_recovery_results(c.packed), 1);
    EXPECT_EQ(message.rfind(c.begins, 0), 0u) << message;
    EXPECT_EQ(title, "Recovery Results");
    EXPECT_EQ(link, kBrannixHomePage);
    EXPECT_EQ(ok, "OK");
  }
  EXPECT_EQ(boxes_.requests().size(), 1u);
}

// Filled by the three hooks below and kept across tests, so a reader either looks at back() or
// clears it first.
std::vector<std::string> g_opened;
OpenResult no_handler(const std::string& target) {
  g_opened.push_back(target);
  return OpenResult::no_handler;
}
OpenResult cannot_open(const std::string& target) {
  g_opened.push_back(target);
  return OpenResult::failed;
}
OpenResult opens(const std::string& target) {
  g_opened.push_back(target);
  return OpenResult::opened;
}

TEST_F(Boxes, LaunchesProgramsAndDocuments) {
  DesktopOpenHook old = set_desktop_open_hook(&no_handler);
  // Results follow the ShellExecute convention: above 32 is success, 31 means no associated
  // program and 2 file not found. With an empty third argument, the second is the document to
  // open.
  EXPECT_EQ(launch_program(nullptr, "/tmp/drawing.xyz", "", 0), 31);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].text, "No application associated to this file type");
  EXPECT_EQ(boxes_.requests()[0].caption, "Error");
  EXPECT_EQ(boxes_.requests()[0].style, kMbIconInformation);
  set_desktop_open_hook(&cannot_open);
  EXPECT_EQ(launch_program(nullptr, "/tmp/gone.pdf", "", 0), 2);
  EXPECT_EQ(boxes_.requests()[1].text, "Could not open this file using file association");
  set_desktop_open_hook(&opens);
  EXPECT_GT(launch_program(nullptr, "https://www.example.com/x", "", 0), 32);
  EXPECT_EQ(g_opened.back(), "https://www.example.com/x");
  set_desktop_open_hook(old);
  EXPECT_EQ(boxes_.requests().size(), 2u);

  // A program is started with an argument vector: shell characters stay text.
  ensure_qt_app();
  EXPECT_EQ(launch_program(nullptr, "\"a b\" ;echo x", "/bin/true", 0), 1);
  // Quotes join a and b into one argument and are removed; the semicolon does not split anything
  // and stays in ;echo.
  EXPECT_EQ(split_arguments("\"a b\" ;echo x"),
            (std::vector<std::string>{"a b", ";echo", "x"}));
  ScopedTraceCapture trace;
  EXPECT_EQ(launch_program(nullptr, "", "/no/such/program", 0), 0);
  EXPECT_EQ(trace.take().rfind("createprocess error==", 0), 0u);
}

TEST(RealBoxes, ButtonCodesAndIcons) {
  ensure_qt_app();
  QMessageBox::Icon icon{};
  QString text, title;
  when_modal_shown([&](QWidget* w) {
    auto* box = static_cast<QMessageBox*>(w);
    icon = box->icon();
    text = box->text();
    title = box->windowTitle();
    box->button(QMessageBox::No)->click();
  });
  // The text bytes are Windows-1252, where 0xE9 is an accented e and 0x80 the euro sign. Latin-1
  // would make 0x80 a control character, so that byte tells the encodings apart.
  EXPECT_EQ(show_message_box(nullptr, "Caf\xe9 \x80", "Q", kMbYesNoCancel | kMbIconQuestion), kIdNo);
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(text, QString::fromUtf8("Caf\u00e9 \u20ac"));
  EXPECT_EQ(title, "Q");

  QPushButton* def = nullptr;
  when_modal_shown([&](QWidget* w) {
    auto* box = static_cast<QMessageBox*>(w);
    def = box->defaultButton();
    EXPECT_EQ(def, box->button(QMessageBox::Cancel));
    box->reject();  // Escape
  });
  EXPECT_EQ(show_message_box(nullptr, "x", "y", kMbOkCancel | kMbDefButton2 | kMbIconStop), kIdCancel);
}

TEST(DialogControls, ReadAndSetControls) {
  ensure_qt_app();
  QWidget dialog;
  auto* edit = new QLineEdit(&dialog);
  set_dialog_item_id(edit, 20);
  auto* status = new QLabel(&dialog);
  set_dialog_item_id(status, 114);
  auto* help = new QPushButton(&dialog);
  set_dialog_item_id(help, 5113);

  int32_t n = 99;
  // Fractions are cut toward zero, so -3.9 gives -3 and not -4. 1e12 is read with its exponent and
  // clamped to INT32_MAX; stopping at the e would have given 1.
  const struct {
    const char* text;
    int ok;
    int32_t value;
  } ints[] = {{"12.7", 1, 12}, {"-3.9", 1, -3}, {"  42  ", 1, 42}, {"   ", 0, 99},
              {"", 0, 99},     {"abc", 0, 99},  {"1e12", 1, INT32_MAX}};
  for (const auto& c : ints) {
    edit->setText(c.text);
    n = 99;
    EXPECT_EQ(dlg_get_int(&dialog, 20, n), c.ok) << c.text;
    EXPECT_EQ(n, c.value) << c.text;
  }
  double d = -1;
  edit->setText("2.5mm");
  EXPECT_EQ(dlg_get_double(&dialog, 20, d), 1);
  EXPECT_EQ(d, 2.5);
  edit->setText("mm");
  EXPECT_EQ(dlg_get_double(&dialog, 20, d), 0);
  EXPECT_EQ(d, 2.5);

  dlg_status_text(&dialog, "Ready");
  EXPECT_EQ(status->text(), "Ready");
  dlg_clear_text(&dialog, 114);
  EXPECT_EQ(status->text(), "");
  dlg_disable(&dialog, 20);
  EXPECT_FALSE(edit->isEnabled());
  dlg_enable(&dialog, 20);
  EXPECT_TRUE(edit->isEnabled());
  dlg_hide(&dialog, 20);
  // The dialog is never shown, so isVisible() would be false in either case; isHidden() reports
  // the control's own state.
  EXPECT_TRUE(edit->isHidden());
  dlg_show(&dialog, 20);
  EXPECT_FALSE(edit->isHidden());
  dlg_set_button_texts(&dialog, 1, 1, 1);  // only Help exists here
  EXPECT_EQ(help->text(), "Help");
  dlg_disable(&dialog, 777);  // a missing control is ignored

  int32_t px = 0, py = 0;
  // Horizontal units are quarters of the base width, vertical ones eighths of the base height: 10
  // * 6 / 4 = 15, and 10 * 13 / 8 = 16.25 becomes 16.
  dlg_units_to_pixels(10, 10, px, py);  // base units 6, 13 of the fake frame
  EXPECT_EQ(px, 15);
  EXPECT_EQ(py, 16);

  QWidget parent;
  parent.setGeometry(100, 100, 400, 300);
  // Qt::Window makes the child a top-level window, so its position is in screen coordinates
  // despite the parent. x = 100 + (400 - 100) / 2 = 250; the odd height gives y = 100 + 249 / 2 =
  // 224, rounded down.
  QWidget child(&parent, Qt::Window);
  child.setGeometry(0, 0, 100, 51);
  center_on_parent(&child);
  EXPECT_EQ(child.frameGeometry().topLeft(), QPoint(250, 224));
}
}  // namespace

namespace {
TEST_F(Boxes, RecoveryLinkOpensTheHomePage) {
  ensure_qt_app();
  g_opened.clear();
  DesktopOpenHook old = set_desktop_open_hook(&opens);
  Qt::CursorShape shape{};
  when_modal_shown([&](QWidget* d) {
    QWidget* link = dialog_item(d, 5577);
    shape = link->cursor().shape();
    QPointF inside(link->width() / 2.0, link->height() / 2.0);
    // Only a release within the link may open the page, so the second event at (-5, -5) must add
    // nothing. sendEvent delivers both before the click closes the dialog.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, link->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(link, &release);
    QPointF outside(-5, -5);
    QMouseEvent away(QEvent::MouseButtonRelease, outside, link->mapToGlobal(outside),
                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(link, &away);
    static_cast<QPushButton*>(dialog_item(d, 1))->click();
  });
  // Zero unpacks to 0 found and 0 fixed, which counts as all fixed and so shows the dialog with
  // the link.
  EXPECT_EQ(show_recovery_results(0), 1);
  set_desktop_open_hook(old);
  EXPECT_EQ(shape, Qt::PointingHandCursor);
  EXPECT_EQ(g_opened, std::vector<std::string>{kBrannixHomePage});
}
}  // namespace

#include <QImage>
#include <QPainter>

#include "runtime/fakes/graphics_fakes_view.h"

namespace {
TEST(DialogControls, DeviceToLogicalAndPenSwatches) {
  ensure_qt_app();
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  g_fake_palette = ViewPalette{};
  g_fake_palette.entries = {{0, 0, 0, 0}, {0, 0, 0, 0}, {200, 10, 20, 0}};
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read.
    QPainter dc(&image);
    dc.translate(10, 5);
    int32_t x = 15, y = 7;
    // Device to logical undoes the translation: 15 - 10 = 5 and 7 - 5 = 2.
    dp_to_lp(&dc, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);
    dc.resetTransform();
    fill_rect_pen(&dc, QRect(0, 0, 10, 10), 0x01000002);  // palette entry 2
    fill_rect_pen(&dc, QRect(20, 0, 5, 5), 99);            // beyond the palette: black
  }
  EXPECT_EQ(image.pixel(5, 5), qRgb(200, 10, 20));
  EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(22, 2), qRgb(0, 0, 0));
}
}  // namespace

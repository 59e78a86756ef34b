// The engine's small dialogs driven headless: point and value entry, Edit
// Text and the text-list window with its vertex export.
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "documents/edit_text_dialog.h"
#include "documents/fakes/inquiry_fakes.h"
#include "documents/preferences.h"
#include "documents/text_list_dialog.h"
#include "platform/desktop.h"
#include "resources/dialogs.h"
#include "runtime/fakes/app_fakes_frame.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/upcalls.h"
#include "views/upcalls.h"

namespace {

// Works real dialogs by finding their controls by number, typing and clicking. The entry dialogs
// block their caller, so a test first queues a script with when_shown; the script copies what it
// sees into locals, which are checked once the call has returned. Edit Text and the text list are
// created by the tests and driven directly, without a modal loop. The size and position rules of
// the text list are checked as plain arithmetic with no dialog at all.
class EntryDialogs : public testing::Test {
 protected:
  void SetUp() override { ensure_qt_app(); }

  // A missing control, or one of another kind, reads as "?", so the comparison in the test fails
  // with a visible value instead of a crash.
  static std::string text_of(QDialog* d, int32_t id) {
    QWidget* w = dialog_item(d, id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    return "?";
  }
  // Replaces the whole field. The assertion returns from this helper only, which is why the helper
  // has to return void.
  static void type(QDialog* d, const char* text) {
    auto* e = qobject_cast<QLineEdit*>(dialog_item(d, 331));
    ASSERT_NE(e, nullptr);
    e->setText(text);
  }
  static void click(QDialog* d, int32_t id) {
    auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id));
    ASSERT_NE(b, nullptr);
    b->click();
  }
  // Runs act on the dialog once it shows.
  static void when_shown(std::function<void(QDialog*)> act) {
    // Has to be called before the dialog opens, since opening it blocks. The script may refer to
    // the test's locals because they outlive the blocking call.
    when_modal_shown([act](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      ASSERT_NE(d, nullptr);
      act(d);
    });
  }
};

TEST_F(EntryDialogs, PointEntryKeepsZForTwoValuesAndRefusesOne) {
  double x = 1.5, y = 2, z = 7.25;
  // Neither answer the dialog can give, so a 0 or 1 afterwards proves that it was written.
  int32_t cancel = -1;
  std::string shown, caption, label, refused;
  bool stayed = false;
  when_shown([&](QDialog* d) {
    shown = text_of(d, 331);
    caption = d->windowTitle().toStdString();
    label = text_of(d, 5841);
    type(d, "3");
    click(d, 1);
    // Control 114 is the status line; it is read before the second attempt, along with whether the
    // dialog stayed open.
    refused = text_of(d, 114);
    stayed = d->isVisible();
    type(d, "3,4");
    click(d, 1);
  });
  enter_point_dialog(x, y, z, cancel);
  EXPECT_EQ(shown, "1.5,2,7.25");
  EXPECT_EQ(caption, "Enter...");
  EXPECT_EQ(label, "   Coordinates:");
  EXPECT_EQ(refused, "Incorrect format.  Enter coordinates as 'x,y,z'.");
  EXPECT_TRUE(stayed);
  EXPECT_EQ(cancel, 0);
  EXPECT_DOUBLE_EQ(x, 3);
  EXPECT_DOUBLE_EQ(y, 4);
  EXPECT_DOUBLE_EQ(z, 7.25);

  // Three values replace all; "nan" is no coordinate; Cancel leaves them.
  when_shown([&](QDialog* d) {
    type(d, "5,6,-1");
    click(d, 1);
  });
  enter_point_dialog(x, y, z, cancel);
  EXPECT_EQ(cancel, 0);
  EXPECT_DOUBLE_EQ(z, -1);
  when_shown([&](QDialog* d) {
    // The parser reads "nan" as a number, so this reaches the finite test and not the count of
    // values.
    type(d, "nan,1");
    click(d, 1);
    refused = text_of(d, 114);
    // A valid point is typed before Cancel, to show that text alone changes nothing: the point
    // stays 5, 6, -1.
    type(d, "9,9,9");
    click(d, 2);
  });
  enter_point_dialog(x, y, z, cancel);
  EXPECT_EQ(refused, "Incorrect format.  Enter coordinates as 'x,y,z'.");
  EXPECT_EQ(cancel, 1);
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 6);
  EXPECT_DOUBLE_EQ(z, -1);
}

TEST_F(EntryDialogs, ValueEntryAcceptsTheBoundsAndRefusesOutside) {
  // With bounds 1 and 10 the two bounds themselves are taken, while 0.5 and 10.0001 fall just
  // outside.
  const struct {
    const char* typed;
    bool taken;
  } cases[] = {{"0.5", false}, {"1", true}, {"10", true}, {"10.0001", false}, {"abc", false}, {"nan", false}};
  for (const auto& c : cases) {
    int32_t prompt = 1126, cancel = -1;
    double value = 4, low = 1, high = 10;
    std::string shown, status, label, ratio;
    when_shown([&](QDialog* d) {
      shown = text_of(d, 331);
      label = text_of(d, 5821);
      ratio = text_of(d, 5822);
      type(d, c.typed);
      click(d, 1);
      // Read while the dialog still exists; the dialog is destroyed before enter_value_dialog
      // returns.
      status = text_of(d, 114);
      // A refused value leaves the dialog open, and without this Cancel the blocking call below
      // would not return.
      if (d->isVisible()) click(d, 2);
    });
    enter_value_dialog(prompt, value, low, high, cancel);
    // Unlike the point dialog, this one shows the value with all six decimals.
    EXPECT_EQ(shown, "4.000000");
    EXPECT_EQ(label, "Set Display Scale - affects dash-dot spacing and Line Widths.");
    EXPECT_EQ(ratio, "1  :");
    EXPECT_EQ(cancel, c.taken ? 0 : 1) << c.typed;
    if (c.taken) {
      EXPECT_DOUBLE_EQ(value, std::stod(c.typed));
      EXPECT_EQ(status, "");
    } else {
      EXPECT_DOUBLE_EQ(value, 4) << c.typed;
      EXPECT_EQ(status, "Value out of range:   ( 1.000000 - 10.000000 )") << c.typed;
    }
  }
}

TEST_F(EntryDialogs, EditTextTakesOnlySensibleHeightsAndFactors) {
  // These heights lose their trailing zeros, while 0.001 keeps all six decimals.
  EXPECT_EQ(format_text_height(25), "25");
  EXPECT_EQ(format_text_height(2.5), "2.5");
  EXPECT_EQ(format_text_height(0.25), "0.25");
  EXPECT_EQ(format_text_height(0.0025), "0.0025");
  EXPECT_EQ(format_text_height(0.001), "0.001000");

  // The state starts with height 1 and factor 1, so a kept 1 means that the typed value was
  // ignored, and a typed height is also its ratio to the old one: 99 is taken, 100 is not.
  const struct {
    const char* size;
    const char* factor;
    double kept_size, kept_factor;
  } cases[] = {
      {"100", "0.25", 1, 1},   // exactly 100 times and a factor on the bound: both ignored
      {"99", "4.99", 99, 4.99},
      {"0.01", "-2", 1, -2},   // exactly 0.01 times: ignored; a negative factor inside the bounds is taken
      {"0.02", "5", 0.02, 1},
      {"x", "y", 1, 1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QDialog> dialog(create_dialog(5590, nullptr));
    ASSERT_TRUE(dialog);
    EditTextState state{"Room %%d", 1, 1};
    edit_text_dialog_proc(dialog.get(), state);
    EXPECT_EQ(dialog->windowTitle(), "Edit Text");
    auto* text = qobject_cast<QLineEdit*>(dialog_item(dialog.get(), 201));
    EXPECT_EQ(text->text(), "Room %%d");
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog_item(dialog.get(), 202))->text(), "1.00");
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog_item(dialog.get(), 204))->text(), "1.00");
    // The codes are expanded on OK: %%c gives the diameter sign, %%p plus-minus, and %% with three
    // digits the character of that number. In %%0652 the digits 065 give A and the 2 stays as
    // text.
    text->setText("%%c20 %%p%%0652");
    qobject_cast<QLineEdit*>(dialog_item(dialog.get(), 202))->setText(c.size);
    qobject_cast<QLineEdit*>(dialog_item(dialog.get(), 204))->setText(c.factor);
    click(dialog.get(), 1);
    EXPECT_EQ(dialog->result(), 1);
    // The literal is split because a hex escape takes every hex digit that follows: joined up,
    // \xB1 would swallow the A2 as well.
    EXPECT_EQ(state.text, "\xD8" "20 \xB1" "A2");
    EXPECT_DOUBLE_EQ(state.size, c.kept_size) << c.size;
    EXPECT_DOUBLE_EQ(state.factor, c.kept_factor) << c.factor;
  }
  std::unique_ptr<QDialog> dialog(create_dialog(5590, nullptr));
  EditTextState state{"old", 2, 1};
  edit_text_dialog_proc(dialog.get(), state);
  // Changed and then cancelled, so the state must still hold the old text.
  qobject_cast<QLineEdit*>(dialog_item(dialog.get(), 201))->setText("new");
  click(dialog.get(), 2);
  EXPECT_EQ(dialog->result(), 0);
  EXPECT_EQ(state.text, "old");
}

TEST(TextListDialog, SizesAndPlacesItselfFromTheTextAndThePointer) {
  const WindowFrame frame{4, 4, 20};
  TextListRequest request;
  request.width = 400;
  request.height = 120;
  int32_t w = 0, h = 0;
  // The request is in dialog units, a quarter of the character width and an eighth of its height.
  // 400 * 8 / 4 = 800 plus 8 of frame gives 808, and 120 * 16 / 8 = 240 plus 20 and 8 gives 268.
  text_list_dialog_size(request, frame, 8, 16, w, h);
  EXPECT_EQ(w, 400 * 8 / 4 + 8);
  EXPECT_EQ(h, 120 * 16 / 8 + 20 + 8);
  int32_t bw = 0, bh = 0, bw2 = 0;
  text_list_button_size(bw, bh, bw2, 8, 16);
  EXPECT_EQ(bw, 80);
  EXPECT_EQ(bh, 28);
  EXPECT_EQ(bw2, 120);

  const QRect screen(0, 0, 1920, 1080);
  // The gap kept above the pointer: 16 * 13 / 8 = 26, plus 4, is 30 pixels.
  const int32_t g = 16 * 13 / 8 + 4;
  // Bottom-right: the right edge 10 pixels inside the screen, the bottom g
  // pixels above the pointer.
  QPoint at = text_list_dialog_position(w, h, screen, QPoint(1915, 1075), frame, 16);
  // The right edge lies at 1910, so with a width of 808 the dialog starts at x 1102.
  EXPECT_EQ(at.x() + w, 1920 - 10);
  EXPECT_EQ(at.y() + h, 1075 - g);
  // Top-left: both edges 10 pixels inside.
  at = text_list_dialog_position(w, h, screen, QPoint(3, 3), frame, 16);
  EXPECT_EQ(at, QPoint(10, 10));
  // In the middle of the left half: centred on the pointer, above it.
  at = text_list_dialog_position(w, h, screen, QPoint(600, 700), frame, 16);
  // With the sizes above this is x = 600 - 404 = 196 and y = 700 - 268 - 30 = 402.
  EXPECT_EQ(at, QPoint(600 - w / 2, 700 - h - g));
  // A second screen to the right keeps the rules in its own coordinates.
  at = text_list_dialog_position(w, h, QRect(1920, 0, 1920, 1080), QPoint(1920 + 3, 3), frame, 16);
  EXPECT_EQ(at, QPoint(1920 + 10, 10));
}

// A global, because the hook is a plain function pointer and cannot carry test state.
std::string g_entry_opened;
OpenResult entry_record_open(const std::string& target) {
  g_entry_opened = target;
  // Reports success without starting a program for the exported file.
  return OpenResult::opened;
}

TEST_F(EntryDialogs, TextListEnterAddsALineBreakAndExportWritesTheVertices) {
  TempDir tmp;
  // The exported file is expected in the work folder, so that folder is pointed at the temporary
  // one first.
  ASSERT_TRUE(set_work_dir(tmp.path()));
  // The preferences are shared by the whole process, so the old precision is kept and put back at
  // the end, like the hook and the vertex list.
  const int32_t precision = viewer_prefs.units_precision;
  viewer_prefs.units_precision = 2;
  g_fake_vertex_list = {{0, 0, 0}, {1.5, 2, 0}, {3, 0, 0}};
  const DesktopOpenHook old = set_desktop_open_hook(&entry_record_open);

  std::unique_ptr<QDialog> dialog(create_dialog(200, nullptr));
  TextListRequest request;
  request.text = "one\r\ntwo\r\n";
  request.width = 200;
  request.height = 100;
  request.vertices = 2;
  text_list_dialog_proc(dialog.get(), request);
  dialog->show();
  auto* text = qobject_cast<QPlainTextEdit*>(dialog_item(dialog.get(), 201));
  ASSERT_NE(text, nullptr);
  // The CR LF pairs become single line breaks and the final one is dropped, so the break added
  // below can be told apart.
  EXPECT_EQ(text->toPlainText(), "one\ntwo");
  auto* exporter = qobject_cast<QPushButton*>(dialog_item(dialog.get(), 1498));
  ASSERT_NE(exporter, nullptr);
  EXPECT_TRUE(exporter->isVisible());
  EXPECT_EQ(exporter->text(), "Export Vertices");

  QTextCursor end = text->textCursor();
  // At the end of the text, so that Enter appends an empty line and does not split one.
  end.movePosition(QTextCursor::End);
  text->setTextCursor(end);
  // Return could also press a dialog's default button. The test needs it to reach the text
  // instead, with the dialog still open afterwards.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(text, &press);
  QApplication::sendEvent(text, &release);
  QApplication::processEvents();
  EXPECT_EQ(text->toPlainText(), "one\ntwo\n");
  EXPECT_TRUE(dialog->isVisible());

  exporter->click();
  const std::string path = tmp.file("vertices.txt");
  EXPECT_EQ(g_entry_opened, path);
  // Two decimals follow from the precision set above, so 1.5 is written as 1.50.
  EXPECT_EQ(tmp.read("vertices.txt"), "0.00,0.00,0.00\n1.50,2.00,0.00\n3.00,0.00,0.00\n");

  click(dialog.get(), 1);
  EXPECT_EQ(dialog->result(), 1);
  set_desktop_open_hook(old);
  g_fake_vertex_list.clear();
  viewer_prefs.units_precision = precision;
}

}  // namespace

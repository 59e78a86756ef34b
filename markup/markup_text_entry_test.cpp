// The Enter Markup Text dialog with the mark-up text command: the lines of a
// new text, remembered for the next one, Enter in the dialog, Cancel, and
// the box settings of an edited text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <functional>
#include <string>
#include <vector>

#include "database/entity_records.h"
#include "database/text_store.h"
#include "display/block_explode.h"
#include "dwgread/multiline_text.h"
#include "markup/markup_commands.h"
#include "markup/markup_settings.h"
#include "markup/markup_text_entry.h"
#include "markup/markup_tools.h"
#include "markup/testing/markup_fixture.h"
#include "resources/dialogs.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/qt_app.h"

namespace {


// Runs the Enter Markup Text dialog and checks what reaches the user ini, the settings and the
// drawing. with_dialog takes one function that opens the dialog and one that works its controls
// while it is open. Confirming a text leads straight on to its placement, so the clicks for that
// are queued before the dialog opens, and a lone right button ends the placement at once. The ini
// starts without remembered lines, so those found later were written by the test itself.
class MarkupTextEntry : public MarkupTest {
 protected:
  // The ini lies in the test's temporary folder, so the dialog neither reads nor changes the
  // settings of the real user.
  void SetUp() override {
    MarkupTest::SetUp();
    markup_settings = MarkupSettings{};
    ini_ = tmp_.write("vtuser.ini", "[Markup]\n");
    set_user_ini_path(ini_);
  }
  void TearDown() override {
    set_user_ini_path("");
    markup_settings = MarkupSettings{};
    // A buffer left allocated would make the next dialog start from its text instead of the
    // remembered lines.
    free_mtext_buffers();
    MarkupTest::TearDown();
  }
  template <typename T>
  static T* control(QDialog* d, int32_t id) {
    // The cast gives null for a missing control and for one of another class; both are reported
    // here with the id.
    auto* c = qobject_cast<T*>(dialog_item(d, id));
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
  static void press(QDialog* d, int32_t id) {
    if (auto* b = control<QAbstractButton>(d, id)) b->click();
  }
  // The marker tells a key that was never written from one written with an empty line.
  std::string last_text(const char* key) const { return profile_read(ini_, "LastText", key).value_or("<none>"); }
  // The texts of the block of reference n, read back by exploding it.
  static std::vector<std::string> block_texts(int32_t n) {
    // This changes the drawing: the reference is exploded into its parts, so checks on the
    // reference itself have to come before.
    UNPACK_SYMBOL(n);
    std::vector<std::string> out;
    for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s) {
      int32_t k = s;
      GSTSTR(k);
      const int32_t code = XJTEXT.rec.word(symbol_word::kCode);
      if (code == 0 || code == 998) continue;
      int32_t len = 0, off = 0;
      // One word packs the length and the offset of the text. GETTEX leaves the characters in a
      // shared buffer, so they are copied out before the next round.
      UPLPST(XJTEXT.rec.word(symbol_word::kTextRef), len, off);
      GETTEX(len, XJTEXT.rec.word(symbol_word::kTextPage), off);
      out.emplace_back(XJTMPC.stx.ref().data(), size_t(len));
    }
    return out;
  }
  std::string ini_;
};

TEST_F(MarkupTextEntry, ThreeLinesMakeOneTextAndAreOfferedToTheNextNewText) {
  click_at(kFree, 20, 20);
  click(kRight);
  with_dialog(
      [] {
        int32_t add_text = 3;
        MARKUP(add_text);
      },
      [](QDialog* d) {
        auto* box = control<QPlainTextEdit>(d, 201);
        box->setPlainText("A");
        // setPlainText leaves the cursor at the start; without this move the new line would go in
        // before the A.
        box->moveCursor(QTextCursor::End);
        press(d, 202);  // Enter: a new line
        box->insertPlainText("B");
        // Enter elsewhere in the dialog does not close it either.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(control<QCheckBox>(d, 5472), &enter);
        EXPECT_TRUE(d->isVisible());
        press(d, 202);
        box->insertPlainText("C");
        press(d, 1);
      });
  EXPECT_EQ(overruns_, 0);
  EXPECT_EQ(last_text("num"), "3");
  EXPECT_EQ(last_text("0"), "A");
  EXPECT_EQ(last_text("1"), "B");
  EXPECT_EQ(last_text("2"), "C");
  EXPECT_EQ(needs_save(1, -1), 1);
  ASSERT_EQ(XJCONT.highest[kSymbol - 1] >= 1, true);
  int32_t n = 1;
  GSTSTR(n);
  ASSERT_EQ(XJTEXT.rec.word(symbol_word::kCode), 998);
  EXPECT_EQ(block_texts(1), (std::vector<std::string>{"A", "B", "C"}));

  // The next new text starts with those lines, selected whole.
  QString offered, selected;
  // The flags of -1 passed below mark a new text, which offers the remembered lines and leaves the
  // border and background settings as they are.
  int32_t result = 0;
  with_dialog([&result] { result = enter_markup_text(-1, 0); },
              [&offered, &selected](QDialog* d) {
                auto* box = control<QPlainTextEdit>(d, 201);
                offered = box->toPlainText();
                selected = box->textCursor().selectedText();
                press(d, 2);
              });
  EXPECT_EQ(result, 4);
  EXPECT_EQ(offered, "A\nB\nC");
  // Just the lengths are compared, because selectedText() gives a paragraph separator character
  // where toPlainText() gives a line feed.
  EXPECT_EQ(selected.size(), offered.size());
}

TEST_F(MarkupTextEntry, ALongLineIsCutTo239Characters) {
  click(kRight);  // the placement ends at once
  with_dialog([] { enter_markup_text(-1, 0); },
              [](QDialog* d) {
                // The box itself keeps all 300 characters; the cut is made when the line is read
                // on OK.
                control<QPlainTextEdit>(d, 201)->setPlainText(QString(300, 'x'));
                press(d, 1);
              });
  EXPECT_EQ(last_text("0"), std::string(239, 'x'));
}

// The text buffer holds 32,767 characters ("\P" between lines counted): OK
// with a longer text says so and keeps the dialog open, nothing taken.
TEST_F(MarkupTextEntry, ATextLongerThanTheBufferIsRefusedAndTheDialogStaysOpen) {
  // 135 lines of 239 characters make 32,265, and the 135 separators of two characters add 270,
  // giving 32,535. A last line of 232 reaches 32,767 and fits, one of 233 reaches 32,768 and is
  // refused.
  struct Case {
    int last_line;  // after 135 lines of 239 characters
    bool taken;
  } cases[] = {{232, true}, {233, false}};
  for (const Case& c : cases) {
    // Written afresh so that the count remembered by the first case is not found in the second,
    // which expects none.
    tmp_.write("vtuser.ini", "[Markup]\n");
    QString text;
    for (int i = 0; i < 135; ++i) text += QString(239, 'x') + "\n";
    text += QString(c.last_line, 'y');
    click(kRight);  // a text that is taken is not placed
    bool open_after_ok = false;
    int32_t result = -1;
    with_dialog([&result] { result = enter_markup_text(-1, 0); },
                [&](QDialog* d) {
                  control<QPlainTextEdit>(d, 201)->setPlainText(text);
                  press(d, 1);
                  open_after_ok = d->isVisible();
                  // A refused text leaves the dialog running, so it has to be cancelled here for
                  // enter_markup_text to return.
                  if (open_after_ok) press(d, 2);
                });
    EXPECT_EQ(open_after_ok, !c.taken) << c.last_line;
    EXPECT_EQ(result, c.taken ? 0 : 4) << c.last_line;
    EXPECT_EQ(last_text("num"), c.taken ? "136" : "<none>") << c.last_line;
    ASSERT_EQ(boxes_.requests().size(), c.taken ? 0u : 1u) << c.last_line;
    if (!c.taken) {
      EXPECT_EQ(boxes_.requests()[0].text,
                "The text is too long for a mark-up text: shorten it to at most 32,767 characters.");
      EXPECT_EQ(boxes_.requests()[0].caption, "Enter Markup Text");
    }
    boxes_.requests().clear();
  }
}

TEST_F(MarkupTextEntry, CancelGivesFourAndPutsBorderAndBackgroundBack) {
  // The two settings start out different, so putting both back to one fixed value would not pass.
  markup_settings.border = 0;
  markup_settings.blank_background = 1;
  int32_t result = 0;
  with_dialog([&result] { result = enter_markup_text(-1, 0); },
              [](QDialog* d) {
                control<QCheckBox>(d, 5472)->click();
                control<QCheckBox>(d, 5473)->click();
                EXPECT_EQ(get_markup_border(), 1) << "the boxes act at once";
                press(d, 2);
              });
  EXPECT_EQ(result, 4);
  EXPECT_EQ(get_markup_border(), 0);
  EXPECT_EQ(get_markup_blank_bg(), 1);
  EXPECT_EQ(last_text("num"), "<none>");
}

TEST_F(MarkupTextEntry, AnEditShowsTheTextsBoxSettingsAndLeavesTheSettingsAlone) {
  markup_settings.border = 0;
  markup_settings.blank_background = 0;
  begin_text_edit();
  // Both start as the opposite of what is expected, so the test fails if the dialog never opens.
  bool border_shown = false, background_shown = true;
  // Bit 0 of the flags is the border and bit 1 the background, so 1 shows a border and no
  // background. The settings are both 0, which means the ticked border can come from the flags
  // alone.
  with_dialog([] { enter_markup_text(1, 0); },
              [&](QDialog* d) {
                border_shown = control<QCheckBox>(d, 5472)->isChecked();
                background_shown = control<QCheckBox>(d, 5473)->isChecked();
                press(d, 2);
              });
  end_text_edit();
  EXPECT_TRUE(border_shown);
  EXPECT_FALSE(background_shown);
  // With flags of 0 or more the settings are replaced just while the dialog runs and put back
  // before enter_markup_text returns.
  EXPECT_EQ(get_markup_border(), 0);
  EXPECT_EQ(get_markup_blank_bg(), 0);
}

}  // namespace

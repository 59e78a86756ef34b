// The text touch-up's edit of one text through the real Edit Text dialog,
// offscreen: what the user types lands in the text, its height, width
// scaling and over/underline flag; Cancel leaves the text as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>

#include "resources/dialogs.h"
#include "app/view_test_fixture.h"
#include "database/entity_records.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/testing/fresh_text_store.h"
#include "database/text_store.h"
#include "markup/text_touchup.h"
#include "views/upcalls.h"

namespace {

class TouchupEditText : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    start_empty_database();
    start_fresh_text_store();
  }
  void TearDown() override {
    free_text_store();
    end_empty_database();
    // No entity counts of the freed stores stay for a later redraw to walk
    // (a later case's Zoom All would draw the text it counts).
    XJCONT = XjContBlock{};
    XJLAST = XjLastBlock{};
    ViewTest::TearDown();
  }
  // Types text, size and width scaling into the dialog once it shows, then
  // presses the button.
  static void answer_edit_text(int32_t button, const char* text, const char* size, const char* width) {
    when_ready([] { return QApplication::activeModalWidget(); },
               [=](QWidget* w) {
                 auto* d = static_cast<QDialog*>(w);
                 static_cast<QLineEdit*>(dialog_item(d, 201))->setText(text);
                 static_cast<QLineEdit*>(dialog_item(d, 202))->setText(size);
                 static_cast<QLineEdit*>(dialog_item(d, 204))->setText(width);
                 QTest::mouseClick(dialog_item(d, button), Qt::LeftButton);
               });
  }
  static std::string text_of(int32_t n) {
    FixedText<256> t;
    const int32_t len = IGET_TEXTVAL(n, t.ref());
    return t.str().substr(0, size_t(len > 0 ? len : 0));
  }
};

// "%%u" in the edited text sets the text's flags word to 1, its removal back
// to 0; OK takes the height and width scaling, Cancel nothing.
TEST_F(TouchupEditText, TheDialogsAnswerLandsInTheText) {
  int32_t n = build::symbol(1, "Room 12", 1);
  struct Case {
    int32_t button;
    const char* text;
    const char* size;
    int32_t ok;
    const char* stored;
    int32_t flags;
    double height;
  } cases[] = {
      {1, "%%uRoom 14", "3", 1, "%%uRoom 14", 1, 3.0},
      {1, "Room 15", "4", 1, "Room 15", 0, 4.0},
      {2, "Room 99", "9", 0, "Room 15", 0, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    answer_edit_text(c.button, c.text, c.size, "0.8");
    int32_t ok = -1;
    SYMEDS_CORE(n, ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(text_of(n), c.stored);
    GSTSTR(n);
    EXPECT_EQ(XJTEXT.rec.word(symbol_word::kTextCodes), c.flags);
    EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize1), c.height);
  }
}

}  // namespace

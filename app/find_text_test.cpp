// Find Text: the comparison, the keyboard conversion, the dialog's counter
// and stepping over the drawing's texts, and its settings.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTest>

#include "app/dialog_test_fixture.h"
#include "app/find_text.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "resources/dialogs.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/testing/trace_capture.h"
#include "views/text_search.h"
#include "views/upcalls.h"

namespace {

TEST(FindTextMatch, WholeWordCaseAndTheFirstOccurrence) {
  struct Case {
    const char* text;
    const char* search;
    int32_t match_case, whole_word, expected;
  };
  // In "XAB AB" the hit at 1 follows a letter, so whole word fails although another hit stands at
  // 4. A digit counts as part of a word, as in "1abc"; the hyphen in "AB-12" ends one.
  const Case cases[] = {
      {"abc", "abc", 0, 1, 0},       {"x abc.", "abc", 0, 1, 2},   {"abcd", "abc", 0, 1, -1},
      {"1abc", "abc", 0, 1, -1},     {"xabcx", "ABC", 0, 0, 1},    {"xabcx", "ABC", 1, 0, -1},
      {"AB-12", "AB", 1, 1, 0},      {"XAB AB", "AB", 1, 1, -1},  {"ab", "abc", 0, 0, -1},
      {"Tür 3", "tür", 0, 1, 0},     {"", "a", 0, 0, -1},         {"abc", "", 0, 0, -1},
      {"XAB", "AB", 1, 1, -1},       {"AB", "ab", 0, 0, 0},        {"AB", "ab", 1, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(match_text(c.text, c.search, c.match_case, c.whole_word), c.expected) << c.text << " / " << c.search;
  // The engine's entry compares string slot 1 under the dialog's options.
  find_text.search = "abc";
  find_text.whole_word = 1;
  find_text.match_case = 0;
  put_cstring(1, "x ABC.");
  // -2 is a value match_text never returns, so the check also proves that position was written.
  int32_t position = -2;
  match_search_text(position);
  EXPECT_EQ(position, 2);
  find_text = FindTextState{};
}

TEST(FindTextMatch, HebrewKeysBecomeTheirLatinLetters) {
  // gimel, final mem, final mem, resh: the keys d, o, o, r.
  EXPECT_EQ(hebrew_keys_to_latin("\xe2\xed\xed\xf8"), "door");
  // The two ends of the letter range, 224 and 250, become "t" and ","; the slash and apostrophe
  // become "q" and "w", and "x1" passes through unchanged.
  EXPECT_EQ(hebrew_keys_to_latin("\xe0\xfa/'x1"), "t,qwx1");
}

class FindTextTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    start_empty_database();
    XJTEX1.page_loaded = 1;
    XJTEX1.fill_page = 1;
    XJTEX1.fill_pointer = 0;
  }
  // The dialog is closed before the toolkit is torn down, and the language goes back to 0 so that
  // a Hebrew setting does not leak into the next test.
  void TearDown() override {
    close_find_dialog();
    set_keyboard_language(0);
    free_text_store();
    ToolkitTest::TearDown();
  }
  static QDialog* open() {
    open_find_dialog();
    QDialog* d = find_dialog();
    EXPECT_NE(d, nullptr);
    return d;
  }
  // A disabled button ignores click(), so its state is asserted first; otherwise a step that did
  // nothing could go unnoticed.
  static void click(int32_t id) {
    auto* b = qobject_cast<QAbstractButton*>(dialog_item(find_dialog(), id));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << id;
    b->click();
  }
  static std::string text(int32_t id) {
    QWidget* w = dialog_item(find_dialog(), id);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    return "";
  }
  static bool enabled(int32_t id) { return dialog_item(find_dialog(), id)->isEnabled(); }
  // Key events make the line edit emit textEdited, which setText would not, so options_changed
  // runs as it does for a user. Selecting the old text first lets the first key replace it.
  static void type(const QString& s) {
    auto* edit = qobject_cast<QLineEdit*>(dialog_item(find_dialog(), 1152));
    edit->selectAll();
    for (QChar c : s) {  // typed key by key (any letter, as a keyboard layout gives it)
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &press);
    }
  }
  // The symbol numbers the steps showed.
  static std::vector<int32_t> shown(const std::string& lines) {
    std::vector<int32_t> out;
    // The marker is 13 characters long, so the number starts at at + 13.
    for (size_t at = lines.find("DISPLAY_SYM: "); at != std::string::npos; at = lines.find("DISPLAY_SYM: ", at + 1))
      out.push_back(std::stoi(lines.substr(at + 13)));
    return out;
  }
};

// The symbols are numbered from 1 in the order built. With whole word on and case ignored, 1 and 4
// match; "doors" is number 5 and fails because a letter follows the hit.
TEST_F(FindTextTest, TheDialogCountsAndStepsThroughTheMatches) {
  build::symbol(1, "door 1");
  build::symbol(1, "window");
  build::symbol(998, "door");  // a block reference is no text
  build::symbol(1, "Door 2");
  build::symbol(1, "doors");
  QDialog* d = open();
  ASSERT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowTitle().toStdString(), "Find Text");
  EXPECT_EQ(text(1), "Find");
  EXPECT_EQ(text(120), "");
  for (int32_t id : {119, 118, 117, 113, 116}) EXPECT_FALSE(enabled(id)) << id;
  open_find_dialog();  // already open: the same dialog
  EXPECT_EQ(find_dialog(), d);

  qobject_cast<QCheckBox*>(dialog_item(d, 1040))->setChecked(true);
  type("door");
  // Capturing starts before the first click, so the display of the first match is recorded too.
  ScopedTraceCapture trace;
  click(1);
  EXPECT_EQ(text(120), "1 / 2");
  EXPECT_EQ(text(1), "Next");
  EXPECT_TRUE(enabled(1));
  click(113);  // ">"
  EXPECT_EQ(text(120), "2 / 2");
  EXPECT_FALSE(enabled(1));
  click(113);  // at the end: the counter stays, the last match is shown again
  EXPECT_EQ(text(120), "2 / 2");
  click(119);  // "|<"
  EXPECT_EQ(text(120), "1 / 2");
  click(1);  // Next steps on
  EXPECT_EQ(text(120), "2 / 2");
  click(117);
  // In order: Find shows 1, ">" shows 4 and then 4 again at the end, "|<" goes back to 1, Next
  // shows 4, and button 117 repeats 4.
  EXPECT_EQ(shown(trace.take()), (std::vector<int32_t>{1, 4, 4, 1, 4, 4}));

  // Any option change asks for a new search.
  qobject_cast<QCheckBox*>(dialog_item(d, 1040))->setChecked(false);
  EXPECT_EQ(text(1), "Find");
  // The button was disabled on the last match, so this shows that options_changed enables it
  // again.
  EXPECT_TRUE(enabled(1));
  EXPECT_EQ(text(120), "");
  EXPECT_FALSE(enabled(113));
  click(1);
  EXPECT_EQ(text(120), "1 / 3");  // "doors" now counts
}

TEST_F(FindTextTest, OneMatchDisablesNextAndNoMatchShowsZero) {
  build::symbol(1, "door");
  open();
  type("door");
  click(1);
  EXPECT_EQ(text(120), "1 / 1");
  EXPECT_FALSE(enabled(1));
  // Only button 1 is disabled on a single match. The step buttons still work, and the clamps hold
  // the counter: min(2, 1) and max(0, 1) both give 1.
  click(113);
  EXPECT_EQ(text(120), "1 / 1");
  click(118);
  EXPECT_EQ(text(120), "1 / 1");

  // Typing also enables button 1 again, without which the next click would fail its assertion.
  type("gate");
  click(1);
  EXPECT_EQ(text(120), "0 / 0");
  EXPECT_EQ(text(1), "Find");
  EXPECT_FALSE(enabled(113));
}

// The typed letters become bytes 226, 237, 237 and 248, then "door", which is what the engine
// compares with the drawing's text.
TEST_F(FindTextTest, KeysTypedInTheHebrewLayoutFindTheLatinText) {
  build::symbol(1, "front door");
  set_keyboard_language(0x40D);
  open();
  type(QString::fromUtf8("\u05d2\u05dd\u05dd\u05e8"));  // the keys d, o, o, r
  click(1);
  EXPECT_EQ(text(120), "1 / 1");
  EXPECT_EQ(find_text.search, "door");
}

TEST_F(FindTextTest, TheSettingsAreRestoredAndWrittenBackOnClosing) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("miscellaneous");
  ini_write_string("LastSearch", "valve");
  // 15 is 1 + 2 + 4 + 8, so the four boxes must come up checked.
  ini_write_int("SearchFlags", 15);
  QDialog* d = open();
  for (int32_t id : {1040, 1041, 610, 110}) EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog_item(d, id))->isChecked()) << id;
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog_item(d, 1152))->text().toStdString(), "valve");
  int32_t autozoom = 0;
  get_find_autozoom(autozoom);
  EXPECT_EQ(autozoom, 1);
  click(2);  // Cancel closes
  // The pointer is null at once, although the widget itself is deleted later by the event loop.
  EXPECT_EQ(find_dialog(), nullptr);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("miscellaneous");
  EXPECT_EQ(ini_get_int("SearchFlags", -1), 15);

  d = open();
  qobject_cast<QCheckBox*>(dialog_item(d, 1041))->setChecked(false);  // match case off
  qobject_cast<QCheckBox*>(dialog_item(d, 610))->setChecked(false);   // screen only off
  type("pump");
  d->close();  // the close box
  EXPECT_EQ(find_dialog(), nullptr);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("miscellaneous");
  // With match case (2) and screen only (1) off, 15 drops to 12. The default of -1 would reveal a
  // missing key.
  EXPECT_EQ(ini_get_int("SearchFlags", -1), 12);
  char last[64] = {};
  ini_get_string("LastSearch", "", last, sizeof last);
  EXPECT_STREQ(last, "pump");
}

}  // namespace

// The confirmation box and the choice box, run offscreen and answered by
// clicking their buttons.
#include "app/dialog_test_fixture.h"
#include "app/dialog_widgets.h"
#include "app/engine_dialogs.h"
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"

namespace {

// A copy of the layout, because the dialog's record is gone by the time the modal call returns and
// the test can look at it.
struct ConfirmSeen {
  std::vector<ButtonRecord> buttons;
  std::vector<std::string> texts;
  int32_t client_width = 0, client_height = 0, width_base = 0, height_base = 0;
  std::string title;
};

class ConfirmDialogs : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    fonts();
  }
  // Keeps the active dialog's layout, then clicks its button with the widget id.
  void answer_with(int32_t widget) {
    // Has to be set up before the dialog is started: the modal call returns only after an answer,
    // so the click must already be waiting.
    when_ready([widget] { return active_button(widget); },
               [this](QWidget* b) {
                 const DialogRecord& r = *rtdlg_record(rtdlg_active());
                 seen_.buttons = r.buttons;
                 seen_.texts.clear();
                 for (const TextRecord& t : r.texts) seen_.texts.push_back(t.text);
                 QWidget* w = window_widget(r.window);
                 seen_.client_width = w->width();
                 seen_.client_height = w->height();
                 seen_.width_base = r.width_base;
                 seen_.height_base = r.height_base;
                 seen_.title = w->windowTitle().toStdString();
                 QTest::mouseClick(b, Qt::LeftButton);
               });
  }
  // Pixels back to dialog units, 4 to a width_base across and 8 to a height_base down. The
  // division cuts off the fraction (99 pixels at a width_base of 7 give 396 / 7 = 56), hence the
  // tolerance of 1 in the checks.
  int32_t x_units(const ButtonRecord& b) const { return b.x * 4 / seen_.width_base; }
  int32_t y_units(const ButtonRecord& b) const { return b.y * 8 / seen_.height_base; }
  int32_t width_units() const { return seen_.client_width * 4 / seen_.width_base; }
  ConfirmSeen seen_;
};

// The answer starts at -1, a value the dialog does not give, so an answer left unset would show.
int32_t confirm(int32_t message, int32_t c1, int32_t c2, int32_t c3, int32_t c4) {
  int32_t title = 3152, answer = -1;
  run_dialog_paper_area(message, title, c1, c2, c3, c4, answer);
  return answer;
}

TEST_F(ConfirmDialogs, ButtonsSitFortyEightUnitsApartCentredUnderTheMessage) {
  struct Case {
    int32_t c2, c3, c4, count, click;
  };
  // In the last case the second caption is 0, which ends the row at one button although a third
  // and a fourth caption are given.
  for (const Case& c : {Case{3142, 3186, 1550, 4, 1013}, Case{3142, 1550, 0, 3, 1013}, Case{1550, 0, 0, 2, 1012},
                        Case{0, 3186, 1550, 1, 1011}}) {
    answer_with(c.click);
    EXPECT_EQ(confirm(3153, 1551, c.c2, c.c3, c.c4), c.click - 1010);
    ASSERT_EQ(seen_.buttons.size(), static_cast<size_t>(c.count));
    // Holds only while the button row, not the message or the title, decides the width; the short
    // text "Confirm:" sees to that.
    const int32_t W = c.count * 48 + 56;
    EXPECT_NEAR(width_units(), W, 1);
    // For four buttons W is 248 and left is 124 - 20 - 72 = 32, so they start at 32, 80, 128 and
    // 176. The last ends at 216, which leaves the same 32 units on the right.
    const int32_t left = W / 2 - 20 - 24 * (c.count - 1);
    for (int32_t k = 0; k < c.count; ++k) {
      const ButtonRecord& b = seen_.buttons[static_cast<size_t>(k)];
      EXPECT_EQ(b.id, 1011 + k);
      EXPECT_NEAR(x_units(b), left + 48 * k, 1) << "count " << c.count << " button " << k;
      EXPECT_NEAR(y_units(b), 46, 1);
      EXPECT_EQ(b.width, 40 * seen_.width_base / 4);
    }
    EXPECT_EQ(seen_.buttons.front().caption, "OK");
    EXPECT_EQ(seen_.texts, std::vector<std::string>{"Confirm:"});
    EXPECT_EQ(seen_.title, "Vistrane");
    EXPECT_TRUE(dialog_table.records.empty());
  }
}

TEST_F(ConfirmDialogs, LongMessageWidensTheBox) {
  // 1304: a long message (its width in the dialog font decides).
  const int32_t m = rtdlg_text_width(-2, "Ensure that user is not attempting a 2nd session from a different terminal.");
  // Without this the three buttons' 200 units could decide the width, and the check below would
  // say nothing about the message.
  ASSERT_GT(m + 50, 3 * 48 + 56);
  answer_with(1011);
  EXPECT_EQ(confirm(1304, 1551, 3142, 1550, 0), 1);
  EXPECT_NEAR(width_units(), m + 50, 1);
}

// No click is prepared: the pending command ends the wait, and the answer keeps its preset value,
// the number of buttons. The interrupt is shared state and is cleared again for the tests that
// follow.
TEST_F(ConfirmDialogs, PendingCommandAnswersTheLastButton) {
  set_command_interrupt(1);
  EXPECT_EQ(confirm(3153, 1551, 3142, 3186, 1550), 4);
  EXPECT_EQ(confirm(3153, 1551, 3142, 1550, 0), 3);
  set_command_interrupt(0);
  EXPECT_TRUE(dialog_table.records.empty());
}

int32_t choose(int32_t first, int32_t count, int32_t& status) {
  int32_t choice = -1, title = 2221;
  run_choice_dialog(choice, first, count, status, title);
  return choice;
}

// Sixteen choices give 16 / 2 = 8 rows. Choice 10 has index 9, so its button stands in the second
// column, second row, at y 6 + 12 = 18.
TEST_F(ConfirmDialogs, SixteenChoicesMakeTwoColumnsOfEight) {
  answer_with(10);
  int32_t status = 0;
  EXPECT_EQ(choose(2222, 16, status), 10);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(seen_.title, "Predefined Views");
  // The sixteen choices and the closing button, which is added last and so has index 16.
  ASSERT_EQ(seen_.buttons.size(), 17u);
  int32_t c = 0;
  // Finds the widest of the sixteen texts again, since the second column starts c + 12 units after
  // the first.
  for (int32_t id = 2222; id < 2238; ++id) {
    char text[257];
    load_text_id(id, text, sizeof text);
    c = std::max(c, rtdlg_fixed_text_width(text));
  }
  for (int32_t i = 0; i < 16; ++i) {
    const ButtonRecord& b = seen_.buttons[static_cast<size_t>(i)];
    EXPECT_EQ(b.id, i + 1);
    EXPECT_NEAR(x_units(b), i < 8 ? 6 : 6 + c + 12, 1) << i;
    EXPECT_NEAR(y_units(b), 6 + 12 * (i % 8), 1) << i;
  }
  EXPECT_EQ(seen_.buttons[0].caption, "Top (Plan View)");
  EXPECT_EQ(seen_.buttons[15].caption, "[ Arrow Key ]");
  const int32_t width = std::max(2 * c + 36, 112), height = 8 * 12 + 32;
  const ButtonRecord& close = seen_.buttons[16];
  EXPECT_EQ(close.id, 1050);
  EXPECT_EQ(close.caption, "Cancel");
  EXPECT_NEAR(x_units(close), width / 2 - 20, 1);
  EXPECT_NEAR(y_units(close), height - 20, 1);
  EXPECT_NEAR(seen_.client_height * 8 / seen_.height_base, height, 1);
}

// The sign of the first text number picks only the closing caption; the texts still start at 2222.
// A pending command ends the box with the same result as its closing button.
TEST_F(ConfirmDialogs, ClosingGivesStatusFourAndANegativeFirstTextSaysFinish) {
  answer_with(1050);
  int32_t status = 0;
  EXPECT_EQ(choose(-2222, 4, status), 0);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(seen_.buttons.back().caption, "Finish");
  EXPECT_EQ(seen_.buttons.front().caption, "Top (Plan View)");
  set_command_interrupt(1);
  EXPECT_EQ(choose(2222, 4, status), 0);
  EXPECT_EQ(status, 4);
  set_command_interrupt(0);
}

// Four choices make two rows. Index 0 is skipped but still takes up its 12 units, so index 1
// stands at y 18 and index 2 opens the second column. Identifiers follow the position in the list,
// not the buttons made, so the click still returns 3.
TEST_F(ConfirmDialogs, ChoiceWithoutLettersOrDigitsLeavesAGap) {
  // Text 2220 has no text: its place in the column stays empty.
  answer_with(3);
  int32_t status = 0;
  EXPECT_EQ(choose(2220, 4, status), 3);
  ASSERT_EQ(seen_.buttons.size(), 4u);
  EXPECT_EQ(seen_.buttons[0].id, 2);
  EXPECT_NEAR(y_units(seen_.buttons[0]), 18, 1);  // the first row left empty
  EXPECT_EQ(seen_.buttons[1].id, 3);
  EXPECT_NEAR(y_units(seen_.buttons[1]), 6, 1);  // second column, first row
  EXPECT_EQ(seen_.buttons[2].id, 4);
  EXPECT_EQ(seen_.buttons[3].id, 1050);
}

}  // namespace

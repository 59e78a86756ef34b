// Notifications, keys and mnemonics of the toolkit's widgets, driven by real
// key and mouse events on an active dialog.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/dialog_controls.h"
#include "app/dialog_test_fixture.h"
#include "app/dialog_widgets.h"

namespace {

class EventTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    fonts();
    d_ = rtdlg_create(nullptr, 20, 20, 200, 120);
    ASSERT_GE(d_, 0);
  }
  DialogRecord& rec() { return *rtdlg_record(d_); }
  static bool is_default(QWidget* b) { return static_cast<QPushButton*>(b)->isDefault(); }
  int32_t d_ = -1;
};

// The ids of the events, with every repeated neighbour dropped.
std::vector<int32_t> ids(const std::vector<DialogEvent>& events) {
  std::vector<int32_t> out;
  for (const DialogEvent& e : events)
    if (out.empty() || out.back() != e.widget) out.push_back(e.widget);
  return out;
}

TEST_F(EventTest, EnterInThePageFieldReportsOnlyItself) {
  QWidget* page = rtdlg_add_edit(d_, "3", 0, 205, 0, 0, 40, 12);
  rtdlg_add_button(d_, "OK", 1, 1000, 0, 20, 40, 14);
  show_active(d_);
  page->setFocus();
  take_all();
  QTest::keyClick(page, Qt::Key_Return);
  const std::vector<DialogEvent> events = take_all();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (DialogEvent{205, 0, 13, 0}));
  EXPECT_EQ(static_cast<QLineEdit*>(page)->text(), "3");
}

TEST_F(EventTest, EnterInAnEditLeavesItAndPressesTheDefaultButton) {
  QWidget* edit = rtdlg_add_edit(d_, "", 0, 7, 0, 0, 40, 12);
  QWidget* ok = rtdlg_add_button(d_, "OK", 1, 1000, 0, 20, 40, 14);
  rtdlg_add_button(d_, "Cancel", 0, 1001, 50, 20, 40, 14);
  show_active(d_);
  edit->setFocus();
  QTest::keyClicks(edit, "12");
  take_all();
  QTest::keyClick(edit, Qt::Key_Enter);
  const std::vector<DialogEvent> events = take_all();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), (DialogEvent{7, 0, 4096, 0}));
  EXPECT_EQ(events.back(), (DialogEvent{1000, 0, 0, 0}));
  EXPECT_EQ(ids(events), (std::vector<int32_t>{7, 1000}));
  EXPECT_EQ(QApplication::focusWidget(), ok);
  EXPECT_EQ(static_cast<QLineEdit*>(edit)->text(), "12");  // no newline reached the text
}

TEST_F(EventTest, EnterWithoutADefaultButtonReportsTheEditOnly) {
  QWidget* edit = rtdlg_add_edit(d_, "", 0, 7, 0, 0, 40, 12);
  rtdlg_add_button(d_, "Apply", 0, 1003, 0, 20, 40, 14);
  show_active(d_);
  EXPECT_EQ(rtdlg_enter(edit), kRtdlgNoDefault);
  EXPECT_EQ(take_all(), (std::vector<DialogEvent>{{7, 0, 4096, 0}}));
  EXPECT_EQ(rtdlg_enter(window_widget(1)), kRtdlgNotInChain);
  EXPECT_EQ(rtdlg_tab(window_widget(1), 1), kRtdlgNotInChain);
}

TEST_F(EventTest, EscapePressesCancelOnlyWhenThereIsOne) {
  QWidget* edit = rtdlg_add_edit(d_, "", 0, 7, 0, 0, 40, 12);
  show_active(d_);
  edit->setFocus();
  take_all();
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_TRUE(take_all().empty());
  rtdlg_add_button(d_, "Close", 0, 1001, 0, 20, 40, 14);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(take_all(), (std::vector<DialogEvent>{{1001, 0, 0, 0}}));
  rtdlg_escape(d_ + 3);  // a bad index does nothing
  EXPECT_TRUE(rtdlg_no_events());
}

TEST_F(EventTest, TabWalksTheChainAroundAndCarriesTheDefaultLook) {
  QWidget* edit = rtdlg_add_edit(d_, "", 0, 10, 0, 0, 40, 12);
  QWidget* list = rtdlg_add_list(d_, 0, 11, 0, 14, 40, 30);
  QWidget* ok = rtdlg_add_button(d_, "OK", 1, 1000, 0, 50, 40, 14);
  QWidget* skip = rtdlg_add_button(d_, "Skip", 4, 1002, 50, 50, 40, 14);
  QWidget* cancel = rtdlg_add_button(d_, "Cancel", 0, 1001, 100, 50, 40, 14);
  show_active(d_);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(static_cast<QLineEdit*>(edit)->text(), "");  // the Tab never reaches the text
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), ok);
  EXPECT_TRUE(is_default(ok));
  QTest::keyClick(ok, Qt::Key_Tab);  // the button with flag 4 is passed over
  EXPECT_EQ(QApplication::focusWidget(), cancel);
  EXPECT_TRUE(is_default(cancel));
  EXPECT_FALSE(is_default(ok));
  EXPECT_FALSE(is_default(skip));
  EXPECT_EQ(rec().buttons[2].flags, 1);
  EXPECT_EQ(rec().buttons[0].flags, 0);
  // From the last entry to the first: the look goes back to the default button.
  QTest::keyClick(cancel, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_TRUE(is_default(ok));
  EXPECT_FALSE(is_default(cancel));
  // Shift+Tab from the first entry goes to the last.
  QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), cancel);
  EXPECT_TRUE(is_default(cancel));
  QTest::keyClick(cancel, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), ok);  // backwards the flag-4 button is passed over too
  // Enter on a button presses the button that carries the mark.
  take_all();
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_EQ(take_all(), (std::vector<DialogEvent>{{1000, 0, 0, 0}}));
}

TEST_F(EventTest, ListSelectionReportsTheIndexAndClicksReportTheButton) {
  auto* list = static_cast<QListWidget*>(rtdlg_add_list(d_, 0, 11, 0, 0, 60, 60));
  QWidget* ok = rtdlg_add_button(d_, "OK", 0, 1000, 0, 70, 40, 14);
  for (const char* line : {"one", "two", "three"}) rtdlg_add_list_text(d_, 11, line, 0);
  show_active(d_);
  take_all();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(2)).center());
  EXPECT_EQ(take_all(), (std::vector<DialogEvent>{{11, 2, 0, 0}}));
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(take_all(), (std::vector<DialogEvent>{{1000, 0, 0, 0}}));
  // Typing into an edit box reports its changes.
  QWidget* edit = rtdlg_add_edit(d_, "", 0, 12, 0, 90, 40, 12);
  edit->setFocus();
  take_all();
  QTest::keyClick(edit, Qt::Key_5);
  EXPECT_EQ(take_all(), (std::vector<DialogEvent>{{12, 0, 0, 0}, {12, 0, 0, 0}}));
}

int32_t g_calls = 0;
void record_call(int32_t, int32_t, int32_t, int32_t, int32_t) { ++g_calls; }

TEST_F(EventTest, MnemonicsPostToTheRingWithoutTheCallback) {
  QWidget* edit = rtdlg_add_edit(d_, "", 0, 7, 0, 0, 40, 12);
  QWidget* ok = rtdlg_add_button(d_, "OK", 1, 1000, 0, 20, 40, 14);
  QWidget* save = rtdlg_add_button(d_, "&Save", 0, 1004, 50, 20, 40, 14);
  show_active(d_);
  rec().callback = record_call;
  g_calls = 0;
  edit->setFocus();
  take_all();
  QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(ids(take_all()), (std::vector<int32_t>{7, 1004}));  // the edit lost the focus, then the press
  EXPECT_EQ(g_calls, 1);                                         // only for the edit's focus change
  EXPECT_EQ(QApplication::focusWidget(), save);
  EXPECT_TRUE(is_default(save));
  EXPECT_EQ(static_cast<QLineEdit*>(edit)->text(), "");
  // On a button a plain letter is a mnemonic too.
  QTest::keyClick(save, Qt::Key_S);
  EXPECT_EQ(take_all(), (std::vector<DialogEvent>{{1004, 0, 0, 0}}));
  // A click goes to the callback and to the ring.
  g_calls = 0;
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(take_all(), (std::vector<DialogEvent>{{1000, 0, 0, 0}}));
  EXPECT_EQ(g_calls, 1);
  // Without a matching button nothing is pressed.
  EXPECT_EQ(rtdlg_mnemonic(d_, edit, 'q'), nullptr);
  EXPECT_EQ(rtdlg_mnemonic(d_, edit, 200), nullptr);
  EXPECT_EQ(rtdlg_mnemonic(d_, edit, 'S'), save);  // capitals match their lower case
}

TEST_F(EventTest, TheSecondPressOfADoubleClickDoesNothingOnOwnerButtons) {
  show_active(d_);
  for (const char* cls : {"OwnerButtonClass", "ToolBoxButtonClass"}) {
    QWidget* b = create_widget_window(cls, "B", 0x50010000u, 0, 0, 40, 20, rtdlg_window(d_), 0);
    ASSERT_NE(b, nullptr) << cls;
    rec().bitmaps.push_back({});  // report its clicks through a record of its own
    rec().bitmaps.back().id = 1300;
    rec().bitmaps.back().window = b;
    take_all();
    const QPoint at(5, 5);
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(b, &dbl);
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(take_all().size(), 1u) << cls;
    destroy_widget_window(b);
    rec().bitmaps.clear();
  }
}

TEST_F(EventTest, ArrowsMoveWithinAGroupOnly) {
  QWidget* a = rtdlg_add_button(d_, "A", 1, 1, 0, 0, 40, 14);
  QWidget* b = rtdlg_add_button(d_, "B", 0, 2, 50, 0, 40, 14);
  QWidget* c = rtdlg_add_button(d_, "C", 0, 3, 100, 0, 40, 14);
  show_active(d_);
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Right);  // no group: nothing moves
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(rtdlg_arrow(a, 1), kRtdlgNotInChain);
  rec().groups.push_back({a, b, c});
  QTest::keyClick(a, Qt::Key_Left);  // backwards from the first member: the last
  EXPECT_EQ(QApplication::focusWidget(), c);
  EXPECT_TRUE(is_default(c));
  EXPECT_FALSE(is_default(a));
  QTest::keyClick(c, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), b);
  QTest::keyClick(b, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), c);
  QTest::keyClick(c, Qt::Key_Right);  // forwards from the last: the first
  EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(EventTest, WidgetsOfNoDialogMakeNoEvents) {
  QWidget* stray = create_widget_window("PushButtonClass", "x", 0x50010000u, 0, 0, 10, 10, rtdlg_window(d_), 3);
  EXPECT_FALSE(rtdlg_control_event(stray, kNotifyClicked, 0));
  EXPECT_FALSE(rtdlg_control_event(nullptr, kNotifyClicked, 0));
  QWidget* edit = rtdlg_add_edit(d_, "", 0, 7, 0, 0, 40, 12);
  EXPECT_FALSE(rtdlg_control_event(edit, 0x100, 0));  // an edit notification that reports nothing
  QWidget* ok = rtdlg_add_button(d_, "OK", 0, 1000, 0, 20, 40, 14);
  EXPECT_FALSE(rtdlg_control_event(ok, kNotifySelChange, 0));
  EXPECT_TRUE(rtdlg_no_events());
  destroy_widget_window(stray);
}

}  // namespace

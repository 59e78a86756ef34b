/*
 * Exercises the toolkit's widgets through real Qt widgets, checking three things against each
 * other: the codes the functions return, the dialog's record, and what the QWidget itself shows.
 * Each test gets a fresh dialog from the fixture, adds widgets to it, and reads the record's
 * tables by position, so the order in which a test adds widgets decides the indices it checks.
 * Expected pixel sizes are computed from the font's measures and not written as numbers, because
 * they depend on the fonts of the machine. The integer divisions in them must keep their order, or
 * the rounding no longer matches.
 */
#include "app/dialog_widgets.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/dialog_controls.h"
#include "app/dialog_test_fixture.h"

namespace {

class WidgetTest : public ToolkitTest {
 protected:
  // The base's set-up has to run first. A fatal failure here makes googletest skip the test body,
  // so no test runs with an invalid dialog number.
  void SetUp() override {
    ToolkitTest::SetUp();
    fonts();
    d_ = rtdlg_create(nullptr, 20, 20, 200, 120);
    ASSERT_GE(d_, 0);
  }
  // Looks the record up afresh at each call and dereferences the result, so it may be used only
  // while the dialog is open.
  DialogRecord& rec() { return *rtdlg_record(d_); }
  int32_t d_ = -1;
};

TEST_F(WidgetTest, WidgetsSitAtTheirUnitPositionsInTheDialogFont) {
  // Four horizontal units make one width base and eight vertical units one height base. With a
  // character width of 7 and a height of 16, the bases are 8 and 16, and the text at (8, 16) lands
  // at pixel (16, 32).
  const int32_t bx = toolkit_fonts.char_width + 1, by = toolkit_fonts.char_height;
  QWidget* text = rtdlg_add_text(d_, nullptr, 0, 9, 8, 16, 40, 10);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->parentWidget(), dialog_widget(d_));
  EXPECT_EQ(text->geometry(), QRect(8 * bx / 4, 16 * by / 8, 40 * bx / 4, 10 * by / 8));
  EXPECT_EQ(text->font(), toolkit_fonts.dialog);
  // isVisibleTo asks whether the widget would show along with the dialog, so the check does not
  // depend on the dialog being on screen.
  EXPECT_TRUE(text->isVisibleTo(dialog_widget(d_)));
  // The fixed font for the next widgets, and back.
  rtdlg_select_font(d_, 2);
  // The families are compared through QFontInfo, which gives the font Qt really picked after
  // matching, not the one asked for.
  QWidget* fixed = rtdlg_add_edit(d_, "abc", 0, 5, 0, 0, 40, 12);
  EXPECT_EQ(QFontInfo(fixed->font()).family(), QFontInfo(toolkit_fonts.fixed).family());
  rtdlg_select_font(d_, 7);  // other values change nothing
  EXPECT_EQ(rec().font, toolkit_fonts.fixed);
  rtdlg_select_font(d_, 1);
  EXPECT_EQ(rec().font, toolkit_fonts.dialog);
  // A dialog's own bases.
  rtdlg_set_units(d_, 12, 24);
  QWidget* box = rtdlg_add_box(d_, 77, 0, 1, 4, 8, 20, 16);
  // With bases 12 and 24: x is 4 * 12 / 4 = 12, y is 8 * 24 / 8 = 24, the width 20 * 12 / 4 = 60
  // and the height 16 * 24 / 8 = 48.
  EXPECT_EQ(box->geometry(), QRect(12, 24, 60, 48));
  EXPECT_EQ(last_box_pixel_width(), 60);
  // Controls carry their control ids; widget ids live in the table.
  EXPECT_EQ(control_id_value(control_id_of(box)), 77);
}

TEST_F(WidgetTest, ButtonFlagsAndMnemonics) {
  QWidget* ok = rtdlg_add_button(d_, "&Open", 1, 1000, 0, 0, 40, 14);
  QWidget* off = rtdlg_add_button(d_, "Save &As", 8, 1002, 50, 0, 40, 14);
  rtdlg_add_button(d_, "Trail&", 0, 1003, 100, 0, 40, 14);
  rtdlg_add_button(d_, "None", 4, 1004, 150, 0, 40, 14);
  rtdlg_add_button(d_, "&&x &Yes", 0, 1005, 0, 20, 40, 14);
  // The default button is kept as its position among the buttons, not as its id 1000.
  EXPECT_EQ(rec().default_button, 0);
  EXPECT_TRUE(static_cast<QPushButton*>(ok)->isDefault());
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(ok->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  EXPECT_FALSE(off->isEnabled());
  EXPECT_EQ(off->focusPolicy() & Qt::TabFocus, 0);
  // The mnemonic is the character after the first ampersand, in lower case. A trailing ampersand
  // or none at all gives 0. A doubled ampersand is not skipped as an escape here: "&&x &Yes"
  // yields '&', and the Y is not reached.
  const char expected[] = {'o', 'a', 0, 0, '&'};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(rec().buttons[i].mnemonic, expected[i]) << rec().buttons[i].caption;
  // The caption shows without Qt taking the mnemonic as its own shortcut.
  EXPECT_EQ(static_cast<QPushButton*>(ok)->text(), "&Open");
  // QPushButton makes an Alt shortcut of its own from an ampersand in its text. It must be gone,
  // or Qt would act on the key beside the toolkit's own mnemonic handling.
  EXPECT_TRUE(static_cast<QPushButton*>(ok)->shortcut().isEmpty());
  // Buttons and edits join the focus chain in the order added; texts do not.
  rtdlg_add_text(d_, nullptr, 0, 9, 0, 40, 40, 10);
  rtdlg_add_edit(d_, "", 0, 6, 0, 50, 40, 12);
  // Five buttons and one edit. The disabled button has its entry too, although its focus policy
  // keeps Tab away from it.
  ASSERT_EQ(rec().focus_chain.size(), 6u);
  EXPECT_EQ(rec().focus_chain[5].kind, kWidgetEdit);
  EXPECT_EQ(rec().focus_chain[5].widget, 6);
}

TEST_F(WidgetTest, EditTypesReadOnlyDigitsAndPassword) {
  show_active(d_);
  // The third argument picks the type: 0 plain, 2 password, 3 read-only, 4 digits only and
  // centred.
  auto* plain = static_cast<QLineEdit*>(rtdlg_add_edit(d_, "ab", 0, 1, 0, 0, 60, 12));
  auto* secret = static_cast<QLineEdit*>(rtdlg_add_edit(d_, "", 2, 2, 0, 20, 60, 12));
  auto* locked = static_cast<QLineEdit*>(rtdlg_add_edit(d_, "fixed", 3, 3, 0, 40, 60, 12));
  auto* digits = static_cast<QLineEdit*>(rtdlg_add_edit(d_, "", 4, 4, 0, 60, 60, 12));
  QTest::keyClicks(plain, "cd");
  EXPECT_EQ(plain->text(), "abcd");
  EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
  QTest::keyClicks(locked, "xy");
  EXPECT_EQ(locked->text(), "fixed");
  EXPECT_TRUE(locked->isReadOnly());
  // Letters are dropped one by one and typing goes on after them, so the 3 still arrives.
  QTest::keyClicks(digits, "12ab3");
  EXPECT_EQ(digits->text(), "123");
  EXPECT_EQ(digits->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST_F(WidgetTest, EditTextIsCutToTheMaximum) {
  rtdlg_add_edit(d_, "Vistrane drawing", 0, 5, 0, 0, 80, 12);
  char buffer[600];
  // Six characters are copied and counted, and the closing zero goes into a seventh byte.
  EXPECT_EQ(rtdlg_get_edit_text(d_, 5, buffer, 6), 6);
  EXPECT_STREQ(buffer, "Vistra");
  EXPECT_EQ(rtdlg_get_edit_text(d_, 5, buffer, 100), 16);
  EXPECT_STREQ(buffer, "Vistrane drawing");
  EXPECT_EQ(rtdlg_get_edit_text(d_, 99, buffer, 6), 0);
  EXPECT_EQ(set_widget_text(d_, 5, std::string(700, 'x')), 1);
  // 511 of the 700 characters come back although 600 were allowed, so a second limit holds beside
  // the caller's maximum.
  EXPECT_EQ(rtdlg_get_edit_text(d_, 5, buffer, 600), 511);
  EXPECT_EQ(rtdlg_select_edit_text(d_, 5, 2, 5), 1);
  EXPECT_EQ(static_cast<QLineEdit*>(rec().edits[0].window.data())->selectionLength(), 3);
}

TEST_F(WidgetTest, LookupsAndTheirFailures) {
  rtdlg_add_edit(d_, "", 0, 5, 0, 0, 40, 12);
  rtdlg_add_button(d_, "OK", 0, 1000, 0, 20, 40, 14);
  QWidget* group = rtdlg_add_group_box(d_, "Angles", 0, 40, 100, 40);
  ASSERT_NE(qobject_cast<QGroupBox*>(group), nullptr);
  EXPECT_EQ(static_cast<QGroupBox*>(group)->title(), "Angles");
  // 0 is the position of the first button and means success. Callers must compare with the failure
  // codes, not test for zero.
  EXPECT_EQ(find_widget(d_, kWidgetButton, 1000), 0);
  EXPECT_EQ(find_widget(d_, kWidgetButton, 1001), kRtdlgNotFound);
  EXPECT_EQ(find_widget(d_, kWidgetGroupBox, 0), kRtdlgBadKind);  // group boxes only by window
  EXPECT_EQ(find_widget(d_, 4, 5), kRtdlgBadKind);
  EXPECT_EQ(find_widget(d_ + 1, kWidgetEdit, 5), kRtdlgBadDialog);
  EXPECT_EQ(find_widget(-1, kWidgetEdit, 5), kRtdlgBadDialog);
  // Start values that no lookup gives, so that the 0 checked below must have been written by the
  // call.
  int32_t dialog = -9, at = -9;
  EXPECT_EQ(find_widget_by_window(dialog, at, group, kWidgetGroupBox), d_);
  EXPECT_EQ(at, 0);
  // A kind that can be searched but does not hold the window gives -1; a kind this function does
  // not search gives kRtdlgBadKind.
  EXPECT_EQ(find_widget_by_window(dialog, at, group, kWidgetEdit), -1);
  EXPECT_EQ(find_widget_by_window(dialog, at, group, kWidgetGwindow), kRtdlgBadKind);
  // The dialog has no text at all, yet the answer is the bad kind: the kind is judged before the
  // id.
  EXPECT_EQ(rtdlg_set_focus(d_, kWidgetText, 5), kRtdlgBadKind);
  EXPECT_EQ(rtdlg_set_focus(d_, kWidgetEdit, 6), kRtdlgNotFound);
  EXPECT_EQ(show_widget(d_, kWidgetButton, 1000, 0), kRtdlgBadKind);
  EXPECT_EQ(show_widget(d_, kWidgetEdit, 5, 0), 0);
  EXPECT_FALSE(rec().edits[0].window->isVisibleTo(dialog_widget(d_)));
}

TEST_F(WidgetTest, MovingAWidgetToNoPixelsIsRefused) {
  QWidget* text = rtdlg_add_text(d_, nullptr, 0, 9, 0, 0, 40, 10);
  const QRect before = text->geometry();
  // A zero width or height is refused before anything moves, so the old geometry must still stand
  // afterwards.
  EXPECT_EQ(rtdlg_move_widget(d_, kWidgetText, 9, 10, 10, 0, 10), kRtdlgTooSmall);
  EXPECT_EQ(rtdlg_move_widget(d_, kWidgetText, 9, 10, 10, 40, 0), kRtdlgTooSmall);
  EXPECT_EQ(text->geometry(), before);
  EXPECT_EQ(rtdlg_move_widget(d_, kWidgetEdit, 9, 10, 10, 40, 10), kRtdlgBadKind);
  EXPECT_EQ(rtdlg_move_widget(d_, kWidgetText, 8, 10, 10, 40, 10), kRtdlgNotFound);
  EXPECT_EQ(rtdlg_move_widget(d_, kWidgetText, 9, 8, 16, 20, 8), 1);
  const int32_t bx = rec().width_base, by = rec().height_base;
  // x is 8 units, y is 16 / 8 = 2 height bases, the width 20 / 4 = 5 width bases and the height
  // one base. The record holds pixels as well, not units.
  EXPECT_EQ(text->geometry(), QRect(8 * bx / 4, 2 * by, 5 * bx, by));
  EXPECT_EQ(rec().texts[0].width, 5 * bx);
}

TEST_F(WidgetTest, TextsAndLists) {
  const std::string caption = "Increment:";
  // The width -1 asks for a width taken from the number of characters, not from their measured
  // advance.
  QWidget* right = rtdlg_add_text(d_, &caption, -3, 9, 0, 0, -1, 10);
  EXPECT_EQ(static_cast<QLabel*>(right)->alignment() & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(rec().texts[0].width, static_cast<int32_t>(caption.size()) * rec().width_base / 4);
  EXPECT_EQ(set_static_text(d_, 9, "Step:"), 1);
  EXPECT_EQ(static_cast<QLabel*>(right)->text(), "Step:");
  EXPECT_EQ(rec().texts[0].text, "Step:");
  // An invalid dialog is reported as 0 here, against 1 for success.
  EXPECT_EQ(set_static_text(-1, 9, "x"), 0);
  // List heights are whole rows plus two pixels unless the style says 256.
  auto* list = static_cast<QListWidget*>(rtdlg_add_list(d_, 0, 11, 0, 20, 60, 37));
  const int32_t by = rec().height_base;
  // With a height base of 16, 37 units are 74 pixels, which hold 4 whole rows: 4 * 16 + 2 = 66.
  // The list with style 256 keeps the 74.
  EXPECT_EQ(list->height(), 37 * by / 8 / by * by + 2);
  auto* loose = static_cast<QListWidget*>(rtdlg_add_list(d_, 256, -12, 0, 80, 60, 37));
  EXPECT_EQ(loose->height(), 37 * by / 8);
  EXPECT_EQ(rec().lists[1].id, 12);  // a negative id picks the standard list box
  for (const char* line : {"one", "two", "three"}) EXPECT_EQ(rtdlg_add_list_text(d_, 11, line, 1), 1);
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text(), "three");
}

TEST_F(WidgetTest, TextWidthsAreWholeUnitsPlusOne) {
  const std::string text = "Rotated View";
  const int32_t base = toolkit_fonts.char_width + 1;
  // The division rounds down and the added unit makes up for it, so the width turned back into
  // pixels is not less than the text. With base 8, an advance of 71 gives 35 + 1 = 36 units, or 72
  // pixels.
  EXPECT_EQ(rtdlg_text_width(-2, text), QFontMetrics(toolkit_fonts.dialog).horizontalAdvance("Rotated View") * 4 / base + 1);
  EXPECT_EQ(rtdlg_text_width(d_, text), rtdlg_text_width(-2, text));
  EXPECT_EQ(rtdlg_text_width(d_ + 5, text), 0);
  // An empty text gives 1, which keeps it apart from the 0 of an unknown dialog.
  EXPECT_EQ(rtdlg_text_width(-2, ""), 1);
  EXPECT_EQ(rtdlg_fixed_text_width("abcd"),
            QFontMetrics(toolkit_fonts.fixed).horizontalAdvance("abcd") * 4 / base + 1);
}

TEST_F(WidgetTest, BoxesIconsAndBitmapsGoAway) {
  rtdlg_add_box(d_, 30, 0, 0, 0, 0, 20, 10);
  QWidget* icon = rtdlg_add_icon(d_, 100, 0, 20, 5, 5);
  int32_t iw = 0, ih = 0;
  get_icon_size(iw, ih);
  // The 5 x 5 asked for gives way to the toolkit's icon size.
  EXPECT_EQ(icon->size(), QSize(iw, ih));
  EXPECT_EQ(icon_id_of_window(icon), 100);
  EXPECT_EQ(icon_id_of_window(window_widget(1)), 0);
  rtdlg_add_bitmap(d_, 40, 1, "b", 0, 60, 10, 10);
  rtdlg_add_bitmap(d_, 41, 2, "c", 20, 60, 10, 10);
  // A QPointer turns null when its widget is destroyed, so the checks below require the deletion
  // to happen within the call, not later in the event loop.
  QPointer<QWidget> box = rtdlg_box_window(d_, 30);
  ASSERT_FALSE(box.isNull());
  EXPECT_EQ(rtdlg_delete_box(d_, 30), 1);
  EXPECT_TRUE(box.isNull());
  // Removing the record would shift the positions of later boxes. The bitmaps, deleted all
  // together, leave no records behind.
  EXPECT_EQ(rec().boxes.size(), 1u);  // the record keeps its place
  EXPECT_EQ(rtdlg_box_window(d_, 30), nullptr);
  QPointer<QWidget> bitmap = rec().bitmaps[0].window.data();
  EXPECT_EQ(rtdlg_delete_bitmaps(d_), 1);
  EXPECT_TRUE(bitmap.isNull());
  EXPECT_TRUE(rec().bitmaps.empty());
}

// Counts in a global because the paint function receives nothing but the window number; the test
// resets it before use.
int32_t g_painted = 0;
void paint_cross(int32_t window) {
  ++g_painted;
  // The diagonal runs through (5, 5), the pixel the test looks at.
  draw_window_line(window, 0, 0, 9, 9);
}

TEST_F(WidgetTest, GraphicWindowsPaintAndReportThePointerAsSignedValues) {
  // The dialog is shown before the window is added, so that the window appears, and is painted, at
  // once.
  show_active(d_);
  g_painted = 0;
  const int32_t g = rtdlg_add_square_gwindow(d_, 114, 10, 10, 80, 40, 1, paint_cross);
  ASSERT_GT(g, 1);
  QWidget* w = window_widget(g);
  // 80 x 40 units would not be square; the function evens out the sides.
  EXPECT_EQ(w->width(), w->height());
  EXPECT_EQ(w->parentWidget(), dialog_widget(d_));
  EXPECT_EQ(find_widget(d_, kWidgetGwindow, 114), 0);
  // Painted once as it appears; repaints show the kept picture.
  EXPECT_EQ(g_painted, 1);
  EXPECT_EQ(window_dc(g)->pixelColor(5, 5), QColor(Qt::black));
  w->repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(g_painted, 1);
  EXPECT_EQ(w->grab().toImage().pixelColor(5, 5), QColor(Qt::black));
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
  // A move while the pointer is held outside the window: negative values.
  rtdlg_gwindow_mouse(g, kMouseMove, -3, -700);
  std::vector<DialogEvent> events = take_all();
  ASSERT_EQ(events.size(), 3u);
  // An event holds the widget id, then 1 for a press, 2 for a release or 3 for a move, then the
  // position.
  EXPECT_EQ(events[0], (DialogEvent{114, 1, 4, 6}));
  EXPECT_EQ(events[1], (DialogEvent{114, 2, 4, 6}));
  EXPECT_EQ(events[2], (DialogEvent{114, 3, -3, -700}));
  EXPECT_FALSE(rtdlg_gwindow_mouse(g + 50, kMouseMove, 0, 0));
  EXPECT_EQ(rtdlg_move_widget(d_, kWidgetGwindow, 114, 0, 0, 40, 40), 1);
  // A move has to update the window table too, whose width is in pixels, and closing the dialog
  // must free the window's entry.
  EXPECT_EQ(window_table.entries[static_cast<size_t>(g)].width, 40 * rec().width_base / 4);
  rtdlg_close(d_);
  EXPECT_FALSE(window_index_valid(g));
}

TEST_F(WidgetTest, ClosingDestroysTheWidgetsAndFreesTheirControlIds) {
  QPointer<QWidget> edit = rtdlg_add_edit(d_, "", 0, 5, 0, 0, 40, 12);
  QPointer<QWidget> button = rtdlg_add_button(d_, "OK", 1, 1000, 0, 20, 40, 14);
  const int32_t other = rtdlg_create(nullptr, 40, 40, 60, 40);
  QPointer<QWidget> kept = rtdlg_add_button(other, "Keep", 0, 7, 0, 0, 40, 14);
  rtdlg_close(d_);
  EXPECT_TRUE(edit.isNull());
  EXPECT_TRUE(button.isNull());
  // The edit and the button were the first controls added, so their ids are looked for at 10000
  // and 10001. A freed id gives -1.
  EXPECT_EQ(control_id_value(10000), -1);
  EXPECT_EQ(control_id_value(10001), -1);
  EXPECT_FALSE(kept.isNull());  // the other dialog's widgets stay
  // Freeing one dialog's ids must not renumber or drop those of another that is still open.
  EXPECT_EQ(control_id_value(control_id_of(kept)), 7);
  rtdlg_close(other);
  EXPECT_TRUE(kept.isNull());
  EXPECT_TRUE(dialog_table.records.empty());
}

}  // namespace

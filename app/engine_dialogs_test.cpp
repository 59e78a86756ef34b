// The engine's dialogs through the real toolkit, offscreen: the message
// dialog and the text list as the user sees them, text through the string
// slots, the Edit Text dialog, ini strings and status-bar suppression.
#include "app/engine_dialogs.h"
#include "graphics/upcalls.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "app/dialog_test_fixture.h"
#include "app/dialog_widgets.h"
#include "app/status_bar.h"
#include "graphics/device.h"
#include "views/toggle_settings.h"
#include "dwgread/upcalls.h"
#include "resources/dialogs.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

// Null while no modal widget is active or when it is not a QDialog, which lets click_modal use it
// as its readiness test.
QDialog* modal_dialog() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

// Keeps the order of the record, so the tests can compare whole lists and not just look for one
// text.
std::vector<std::string> static_texts(const DialogRecord& r) {
  std::vector<std::string> out;
  for (const TextRecord& t : r.texts) out.push_back(t.text);
  return out;
}

std::vector<std::string> captions(const DialogRecord& r) {
  std::vector<std::string> out;
  for (const ButtonRecord& b : r.buttons) out.push_back(b.caption);
  return out;
}

// Adds to the toolkit fixture a clean menu state and two helpers that answer a dialog from inside
// its own event loop. Both helpers must be called before the routine that opens the dialog,
// because that routine returns only when the dialog is answered.
class EngineDialogs : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    fonts();
    // The popup state and line count are global and outlive a test, so each test starts them at
    // zero.
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
  }
  void TearDown() override {
    // Switches message suppression off again, so that a test that turned it on cannot silence the
    // next one.
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
    // An Edit Text confirmed holds the view's saved picture back until the
    // command that asked has drawn the edited text, and the command lets it
    // go; the cases here ask the dialog directly, so they let it go, or
    // every later repaint from the saved picture in this process is lost.
    int32_t release = 0;
    hold_background(release);
    ToolkitTest::TearDown();
  }
  // Clicks the button of the active run-time dialog once it is shown,
  // keeping what the dialog showed.
  void click_run_time(int32_t widget) {
    when_ready([widget] { return active_button(widget); },
         [this](QWidget* b) {
           // The record is read before the click, since the click can close the dialog and remove
           // the record this reference points to.
           const DialogRecord& r = *rtdlg_record(rtdlg_active());
           seen_texts_ = static_texts(r);
           seen_buttons_ = captions(r);
           seen_width_ = window_widget(r.window)->width();
           QTest::mouseClick(b, Qt::LeftButton);
         });
  }
  // Runs inspect on the modal dialog (a resource dialog) and clicks its control.
  void click_modal(int32_t control, std::function<void(QDialog*)> inspect = nullptr) {
    when_ready([] { return modal_dialog(); },
         [control, inspect](QWidget* w) {
           // The cast relies on modal_dialog having already checked the type.
           auto* d = static_cast<QDialog*>(w);
           // Runs while the dialog is still open, so it can read the controls and also type into
           // them before the button is clicked.
           if (inspect) inspect(d);
           QTest::mouseClick(dialog_item(d, control), Qt::LeftButton);
         });
  }
  std::vector<std::string> seen_texts_, seen_buttons_;
  int32_t seen_width_ = 0;
};

TEST_F(EngineDialogs, MessageRunShowsTheSmallDialogUntilOk) {
  click_run_time(kDialogOkWidget);
  // Two messages starting at number 3915 are asked for, and both texts must appear as separate
  // static texts in one dialog.
  int32_t count = 2, first = 3915, bell = 0;
  C_MSG(count, first, bell);
  EXPECT_EQ(seen_texts_, (std::vector<std::string>{"File Already Exists", "File Not Found"}));
  EXPECT_EQ(seen_buttons_, std::vector<std::string>{"OK"});
  // After OK nothing may be left behind: no active dialog, no record in the table and no popup
  // state.
  EXPECT_EQ(rtdlg_active(), -1);
  EXPECT_TRUE(dialog_table.records.empty());
  EXPECT_EQ(XJMENU.popup_state, 0);
}

TEST_F(EngineDialogs, OkAndCancelDialogEndsOnCancel) {
  // The message is collected between POPTXS and DPOPTX, then shown by DB_INTRF0; RPOPTX ends the
  // sequence. The other message tests follow the same order.
  POPTXS();
  int32_t id = 1122;
  C_PRNTZ(id);
  DPOPTX();
  click_run_time(kDialogCancelWidget);
  // In mode 1 the dialog has both OK and Cancel, and the result is the widget number of the button
  // clicked.
  int32_t mode = 1;
  EXPECT_EQ(DB_INTRF0(mode), kDialogCancelWidget);
  EXPECT_EQ(seen_buttons_, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_EQ(seen_texts_, std::vector<std::string>{"Vistrane terminating (code = 1)"});
  RPOPTX();
}

TEST_F(EngineDialogs, PendingCommandEndsTheMessageDialogInEveryMode) {
  for (int32_t mode : {0, 1, 2}) {
    POPTXS();
    int32_t id = 1287;
    C_PRNTZ(id);
    DPOPTX();
    // Set before the dialog call and with no click prepared: the pending command alone must end
    // the dialog, with the Cancel result.
    set_command_interrupt(1);
    EXPECT_EQ(DB_INTRF0(mode), kDialogCancelWidget) << "mode " << mode;
    // Cleared within the loop so that the next mode starts without a pending command.
    set_command_interrupt(0);
    EXPECT_TRUE(dialog_table.records.empty());
    RPOPTX();
  }
}

TEST_F(EngineDialogs, ManyLinesGoToTheTextListAndBlankLinesStayEmpty) {
  POPTXS();
  int32_t id = 1287;
  C_PRNTZ(id);
  // Adds the blank line expected between the first and second message. With the three repeats that
  // makes five lines, which go to the text list and not to the small dialog.
  CPRNT0();
  for (int32_t k = 0; k < 3; ++k) C_PRNTZ(id);
  DPOPTX();
  QString shown;
  // Control 201 is the text box and control 1 the button that closes the dialog.
  click_modal(1, [&shown](QDialog* d) { shown = static_cast<QPlainTextEdit*>(dialog_item(d, 201))->toPlainText(); });
  int32_t mode = 0;
  EXPECT_EQ(DB_INTRF0(mode), kDialogOkWidget);
  EXPECT_EQ(shown, "Invalid value\n\nInvalid value\nInvalid value\nInvalid value");
  EXPECT_EQ(modal_dialog(), nullptr);
  RPOPTX();
}

TEST_F(EngineDialogs, TextListCutsWideTextsTo400UnitsWithAScrollBar) {
  int32_t bx = 0, by = 0;
  // Layout widths become pixels as units times bx divided by 4, so with a bx of 8, 400 units are
  // 800 pixels.
  dialog_base_units(bx, by);
  struct Case {
    int32_t width, shown_width, vertices;
    Qt::ScrollBarPolicy bar;
  };
  // The first case is over the limit and must be cut to 400 with the bar on; the second is under
  // it and must keep its 300 with the bar off. The vertices flag is 0 in one and 1 in the other.
  for (const Case& c : {Case{450, 400, 0, Qt::ScrollBarAlwaysOn}, Case{300, 300, 1, Qt::ScrollBarAlwaysOff}}) {
    int32_t start = 1;
    rtdlg_add_text_line_c(start);
    // The all-blank text must come out as an empty line between the other two.
    FixedText<20> line("first"), blank, last("last");
    DLG_ADDEDITTEXTLINE(line);
    DLG_ADDEDITTEXTLINE(blank);
    DLG_ADDEDITTEXTLINE(last);
    int32_t width = 0;
    // Neither case expects this starting value, so the check fails if the lambda never runs.
    Qt::ScrollBarPolicy bar = Qt::ScrollBarAsNeeded;
    bool vertices_shown = false;
    QString text;
    // Capturing by reference is sound because the locals outlive show_text_list_dialog, which
    // returns only after the click.
    click_modal(1, [&](QDialog* d) {
      width = d->width();
      auto* edit = static_cast<QPlainTextEdit*>(dialog_item(d, 201));
      bar = edit->horizontalScrollBarPolicy();
      text = edit->toPlainText();
      // Visibility must be read while the dialog is open, as a closed dialog's controls no longer
      // count as visible.
      vertices_shown = dialog_item(d, 1498)->isVisible();
    });
    int32_t w = c.width, h = 60, vertices = c.vertices;
    EXPECT_EQ(show_text_list_dialog(w, h, vertices), kDialogOkWidget);
    EXPECT_EQ(width, c.shown_width * bx / 4) << c.width;
    EXPECT_EQ(bar, c.bar) << c.width;
    EXPECT_EQ(vertices_shown, c.vertices == 1);
    // The line end stored after "last" must not show up as an extra empty line.
    EXPECT_EQ(text, "first\n\nlast");
  }
}

TEST_F(EngineDialogs, TextPassesThroughSlotSixBothWays) {
  int32_t d = 0, caption = 3152, x = 20, y = 20, w = 200, h = 80;
  rtdlg_create_f(d, caption, x, y, w, h);
  // Stops the test here, because the lines below dereference the record of this dialog.
  ASSERT_GE(d, 0);
  // A blank-padded text with nothing in it must give an empty edit box, not one holding a blank.
  FixedText<40> blanks;
  int32_t type = 0, widget = 7, ex = 6, ey = 6, ew = 150, eh = 12;
  DLG_ADDEDITCONTROL(d, blanks, type, widget, ex, ey, ew, eh);
  auto* edit = qobject_cast<QLineEdit*>(rtdlg_record(d)->edits.at(0).window.data());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "");

  // 200 characters come back whole; slot 7 holds characters 129 to 200.
  std::string long_text;
  // 200 characters are more than the 128 of one slot, so the text has to run on into slot 7.
  for (int i = 0; i < 200; ++i) long_text += static_cast<char>('a' + i % 26);
  edit->setText(QString::fromStdString(long_text));
  FixedText<256> out;
  DLG_GETEDITTEXT(d, widget, out);
  EXPECT_EQ(out.str(), long_text);
  // Element 5 belongs to slot 6 and holds the length of the whole text, not just of the part
  // within that slot.
  EXPECT_EQ(CSTRINGS.len[5], 200);
  // The last 72 characters, from offset 128 to the end.
  EXPECT_EQ(get_cstring(7), long_text.substr(128));

  // An unknown widget gives the empty text, not the last one.
  int32_t missing = 99;
  // out still holds the 200 characters from the call before, so the check shows that they are
  // overwritten.
  DLG_GETEDITTEXT(d, missing, out);
  EXPECT_EQ(out.str(), "");

  FixedText<20> label("Layer:");
  int32_t align = 1, text_widget = 0, ty = 24;
  DLG_ADDSTATICTEXT(d, label, align, text_widget, ex, ty, ew, eh);
  EXPECT_EQ(rtdlg_record(d)->texts.at(0).text, "Layer:");

  int32_t list_widget = 12;
  // The list must exist before DLG_SETLISTTEXT can add an item to it.
  ASSERT_NE(rtdlg_add_list(d, 0, list_widget, 6, 40, 150, 30), nullptr);
  FixedText<20> item("Walls");
  DLG_SETLISTTEXT(d, list_widget, item);
  auto* list = qobject_cast<QListWidget*>(rtdlg_record(d)->lists.at(0).window.data());
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Walls");

  FixedText<20> name("INFO");
  // The number 100 serves as widget id and as icon resource number; the name "INFO" has no effect
  // on the icon.
  int32_t icon = 100, iw = 18, ih = 20;
  DLG_ADDICON(d, name, icon, ex, ey, iw, ih);
  EXPECT_EQ(icon_id_of_window(rtdlg_record(d)->icons.at(0).window), 100);

  // Widths in layout units, as the toolkit measures them.
  FixedText<30> measured("Measured text");
  // -2 asks for the dialog font without naming an open dialog.
  int32_t width = 0, system = -2;
  DLG_STRLEN(system, measured, width);
  EXPECT_EQ(width, rtdlg_text_width(-2, "Measured text"));
  DLG_STRLEN(d, measured, width);
  EXPECT_EQ(width, rtdlg_text_width(d, "Measured text"));
  DLG_FIXEDSTRLEN(measured, width);
  EXPECT_EQ(width, rtdlg_fixed_text_width("Measured text"));
  // A number that is not negative needs a record; 40 has none, so width receives the error code
  // instead of a measure.
  int32_t unknown = 40;
  DLG_STRLEN(unknown, measured, width);
  EXPECT_EQ(width, kRtdlgBadDialog);
  // The dialog has no button 5, so the toolkit's not-found result must come back unchanged.
  int32_t kind = kWidgetButton, none = 5;
  EXPECT_EQ(rtdlg_set_focus_f(d, kind, none), kRtdlgNotFound);

  // Closing blanks the dialog text.
  FixedText<40> dialog_text("Select a layer");
  int32_t n = 14;
  // Fills the shared dialog text first, so that its blanking by DLG_CLOSE can be seen.
  DB_SETTEXT(dialog_text, n);
  EXPECT_EQ(DIALOG.text.str(), "Select a layer");
  DLG_CLOSE(d);
  EXPECT_EQ(DIALOG.text.str(), "");
  EXPECT_EQ(rtdlg_record(d), nullptr);
}

TEST_F(EngineDialogs, TextListLeavesOutLinesThatWouldOverflowItsBuffer) {
  int32_t start = 1;
  rtdlg_add_text_line_c(start);
  // 250 characters plus the two line-end bytes make 252 bytes per line.
  FixedText<256> line(std::string(250, 'x'));
  for (int k = 0; k < 200; ++k) DLG_ADDEDITTEXTLINE(line);  // 200 x 252 bytes: more than fit
  QString text;
  click_modal(1, [&text](QDialog* d) { text = static_cast<QPlainTextEdit*>(dialog_item(d, 201))->toPlainText(); });
  int32_t w = 100, h = 60, vertices = 0;
  show_text_list_dialog(w, h, vertices);
  // 32,767 usable bytes divided by 252 give 130 whole lines. The text box shows one line break
  // fewer than lines, hence the plus one.
  EXPECT_EQ(text.count('\n') + 1, 32767 / 252);
}

TEST_F(EngineDialogs, EditSymbolReturnsTheEditedTextSizeAndFactor) {
  // length, ok and code start at -1 so that a value left unset would be noticed.
  FixedText<256> text("Room 12"), out;
  int32_t length = -1, ok = -1, code = -1;
  double size = 2.5, factor = 1.0;
  // Controls 201, 202 and 204 hold text, size and factor; 1 is OK and 2 is Cancel. The lambda
  // first checks what the dialog was given and then types the new values.
  click_modal(1, [](QDialog* d) {
    EXPECT_EQ(static_cast<QLineEdit*>(dialog_item(d, 201))->text(), "Room 12");
    EXPECT_EQ(static_cast<QLineEdit*>(dialog_item(d, 202))->text(), "2.5");
    // The factor is shown with two decimals, while the size of 2.5 appears as it is.
    EXPECT_EQ(static_cast<QLineEdit*>(dialog_item(d, 204))->text(), "1.00");
    static_cast<QLineEdit*>(dialog_item(d, 201))->setText("%%uRoom 14 %%c20");
    static_cast<QLineEdit*>(dialog_item(d, 202))->setText("3");
    static_cast<QLineEdit*>(dialog_item(d, 204))->setText("0.8");
  });
  DB_EDITSYMBOL(text, out, length, size, factor, ok, code);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(code, 1);
  // The dialog turns "%%c" into the single byte D8 but keeps "%%u". The literal is split because a
  // hex escape would otherwise take in the digits 2 and 0 as well.
  EXPECT_EQ(out.str(), "%%uRoom 14 \xD8" "20");
  // Three characters for "%%u", seven for "Room 14", one blank, one for the D8 byte and two for
  // "20" make 14.
  EXPECT_EQ(length, 14);
  EXPECT_DOUBLE_EQ(size, 3.0);
  EXPECT_DOUBLE_EQ(factor, 0.8);

  // Out-of-range values are not taken; the text without codes gives code 0.
  click_modal(1, [](QDialog* d) {
    // A size of 400 and a factor of -6 are refused, yet OK still succeeds: size and factor keep
    // the 3.0 and 0.8 of the first edit.
    static_cast<QLineEdit*>(dialog_item(d, 202))->setText("400");
    static_cast<QLineEdit*>(dialog_item(d, 204))->setText("-6");
  });
  DB_EDITSYMBOL(text, out, length, size, factor, ok, code);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out.str(), "Room 12");
  EXPECT_DOUBLE_EQ(size, 3.0);
  EXPECT_DOUBLE_EQ(factor, 0.8);

  // Cancel changes nothing.
  FixedText<256> before("unchanged");
  // Gives out a known text, since the equal content left by the last edit would not show whether
  // Cancel had written to it.
  out = before;
  click_modal(2, [](QDialog* d) { static_cast<QLineEdit*>(dialog_item(d, 201))->setText("other"); });
  DB_EDITSYMBOL(text, out, length, size, factor, ok, code);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out.str(), "unchanged");
  EXPECT_DOUBLE_EQ(size, 3.0);
}

TEST_F(EngineDialogs, OneSuppressionDropsExactlyOneStatusMessage) {
  put_cstring(6, "Ready");
  EXPECT_EQ(sbmessage_c(), 1);
  put_cstring(6, "Reading layers");
  suppress_next_status_message();
  EXPECT_EQ(sbmessage_c(), 2);
  // The slot already held "Reading layers", so the old text on the bar proves that the message was
  // dropped.
  EXPECT_EQ(status_message_text(), "Ready");
  put_cstring(6, "Layers read");
  EXPECT_EQ(sbmessage_c(), 1);
  EXPECT_EQ(status_message_text(), "Layers read");
  // Showing a message does not empty the slot, so a second call shows the same text again.
  EXPECT_EQ(sbmessage_c(), 1);
  EXPECT_EQ(take_status_suppression(), 0);
  // Two requests in a row set the same mark and do not add up: one take returns 2, and the next
  // message is shown.
  suppress_next_status_message();
  suppress_next_status_message();
  EXPECT_EQ(take_status_suppression(), 2);
  EXPECT_EQ(sbmessage_c(), 1);
}

// The engine's message line (SBMESSAGE, the first n characters of its text)
// reaches the status bar's text field, and a suppressed message does not.
TEST_F(EngineDialogs, TheEnginesStatusMessagesReachTheStatusBar) {
  FixedText<256> text("Select an Option and more");
  // "Select an Option" is 16 characters long, so the rest of the text must be cut off.
  int32_t n = 16;
  SBMESSAGE(text, n);
  EXPECT_EQ(status_message_text(), "Select an Option");
  FixedText<256> other("Reading layers");
  n = 14;
  // The same text is sent twice: the first is dropped and leaves the old message standing, the
  // second gets through.
  suppress_next_status_message();
  SBMESSAGE(other, n);
  EXPECT_EQ(status_message_text(), "Select an Option");
  SBMESSAGE(other, n);
  EXPECT_EQ(status_message_text(), "Reading layers");
}

TEST_F(EngineDialogs, ProfileStringsReadAndWriteTheNamedFile) {
  const std::string file = tmp_.file("xref.ini");
  // The numbers are the lengths of the strings before them, such as 10 for "/opt/fonts".
  write_profile_string_c("Paths", 5, "Fonts", 5, "/opt/fonts", 10, file.c_str(), static_cast<int32_t>(file.size()));
  char result[64];
  int32_t size = sizeof result, length = 0;
  get_profile_string_c("Paths", "Fonts", "none", result, size, file.c_str(), length);
  EXPECT_STREQ(result, "/opt/fonts");
  EXPECT_EQ(length, 10);
  // A missing key gives the default text, and length is then that of the default: 4 for "none".
  get_profile_string_c("Paths", "Missing", "none", result, size, file.c_str(), length);
  EXPECT_STREQ(result, "none");
  EXPECT_EQ(length, 4);
}

}  // namespace

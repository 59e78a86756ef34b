// The Multi-Page Grid Layout dialog driven headless: its texts and lists,
// the page counts refused outside 1..10, Cancel putting every setting back;
// the engine's question for the grid; the line-weight trackbar.
#include "print/grid_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <memory>

#include "documents/testing/dialog_test.h"
#include "graphics/device.h"
#include "print/print_settings.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"

namespace {

// Drives the grid dialog without a user and checks the shared print settings it leaves behind.
// Simple checks open the dialog and read its controls, while those for OK and Cancel run it to its
// end and act on it from a callback. The settings are global, so the fixture copies them before
// each test and puts them back afterwards; otherwise one test's values would leak into the next.
// Stored page counts are one less than the numbers the lists show, which many of the expected
// values reflect.
class GridLayoutDialog : public DialogTest {
 protected:
  void SetUp() override {
    ensure_qt_app();
    kept_ = print_settings();
  }
  void TearDown() override { print_settings() = kept_; }
  static std::unique_ptr<QDialog> open() {
    std::unique_ptr<QDialog> d(create_dialog(5300, nullptr));
    grid_layout_dialog_proc(d.get());
    return d;
  }
  static QString text(QDialog* d, int32_t id) {
    QWidget* w = dialog_item(d, id);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
  }
  PrintSettings kept_;
};

TEST_F(GridLayoutDialog, ShowsItsTextsListsAndSettings) {
  PrintSettings& s = print_settings();
  // Positions, not counts: 2 across has to show as "3", 9 down as "10", and overlap 4 as "5 %".
  s.overlap = 4, s.grid_across = 2, s.grid_down = 9, s.grid_border = 1, s.sheet_numbers = 1, s.reverse_sheets = 0;
  auto d = open();
  EXPECT_EQ(d->windowTitle(), "Multi-Page Grid Layout");
  for (int32_t id : {5301, 5302, 5303, 5304, 5305, 5306, 5307, 5308, 5309, 5310})
    EXPECT_EQ(text(d.get(), id), QString::fromLatin1(res_text(id))) << id;
  EXPECT_EQ(text(d.get(), 5302), "Pages Across:");
  auto* overlap = get<QComboBox>(d.get(), 501);
  ASSERT_EQ(overlap->count(), 10);
  // The steps are uneven, so the position does not equal the percentage from the fifth entry on.
  const char* percents[] = {"0 %", "1 %", "2 %", "3 %", "5 %", "8 %", "10 %", "15 %", "20 %", "25 %"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(overlap->itemText(i), percents[i]);
  EXPECT_EQ(overlap->currentIndex(), 4);
  for (int32_t id : {503, 505}) {
    auto* pages = get<QComboBox>(d.get(), id);
    ASSERT_EQ(pages->count(), 10);
    EXPECT_EQ(pages->itemText(0), "1");
    EXPECT_EQ(pages->itemText(9), "10");
  }
  EXPECT_EQ(get<QComboBox>(d.get(), 503)->currentText(), "3");
  EXPECT_EQ(get<QComboBox>(d.get(), 505)->currentText(), "10");
  EXPECT_TRUE(get<QCheckBox>(d.get(), 5307)->isChecked());
  EXPECT_TRUE(get<QCheckBox>(d.get(), 5308)->isChecked());
  EXPECT_FALSE(get<QCheckBox>(d.get(), 5309)->isChecked());
  // The dialog procedure only sets the check state of this box, so its being disabled comes from
  // the created dialog.
  EXPECT_FALSE(get<QCheckBox>(d.get(), 5310)->isEnabled()) << "no key page yet";
}

// A page count outside 1..10 keeps the dialog open with the range message,
// a beep and the focus on the field; a good one ends it with OK.
TEST_F(GridLayoutDialog, PageCountsOutsideOneToTenAreRefused) {
  struct Case {
    const char* what;
    int32_t field;
    const char* typed;
  };
  // One count too high, one too low, and one text without a number, which reads as 0; both fields
  // get a turn.
  const Case cases[] = {{"12 across", 503, "12"}, {"0 down", 505, "0"}, {"no number across", 503, "many"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Position 1 shows as "2", so the field that a case leaves alone is valid and cannot be the
    // one refused.
    print_settings().grid_across = 1;
    print_settings().grid_down = 1;
    // The counter is read before the dialog runs, so the check below sees just the beep of this
    // refusal.
    const int32_t beeps = beeps_sounded();
    const int32_t result = run([] { return grid_layout_dialog(); },
                               [&](QDialog* d) {
                                 get<QComboBox>(d, c.field)->setCurrentText(c.typed);
                                 click(d, 1);
                                 EXPECT_TRUE(d->isVisible()) << "the dialog stays";
                                 EXPECT_EQ(text(d, 114), "Sheets across and down must be in range 1-10");
                                 EXPECT_EQ(beeps_sounded(), beeps + 1);
                                 EXPECT_EQ(d->focusWidget(), dialog_item(d, c.field));
                                 // The same dialog has to accept a good count after a refusal,
                                 // which also lets the run come to its end.
                                 get<QComboBox>(d, c.field)->setCurrentText("4");
                                 click(d, 1);
                               });
    EXPECT_EQ(result, 1);
    // The typed 4 is stored as position 3, in the field that the case edited.
    EXPECT_EQ(c.field == 503 ? print_settings().grid_across : print_settings().grid_down, 3);
  }
}

// Cancel after every box and list was changed puts all nine settings back.
TEST_F(GridLayoutDialog, CancelRestoresEverySetting) {
  PrintSettings& s = print_settings();
  // Assigns through the reference, so the shared settings themselves start from their defaults.
  s = PrintSettings{};
  s.overlap = 2, s.grid_across = 1, s.grid_down = 3, s.grid_border = 1, s.key_page = 0;
  s.full_grid = 0, s.grid_corners = 1, s.sheet_numbers = 0, s.reverse_sheets = 1;
  // A real copy, unlike s, so it keeps the starting values while the dialog changes the settings.
  const PrintSettings before = s;
  const int32_t result = run([] { return grid_layout_dialog(); }, [&](QDialog* d) {
    // Each choice differs from its starting position (2, 1 and 3), so a setting that was not
    // restored would show up below.
    choose(d, 501, 7);
    choose(d, 503, 5);
    choose(d, 505, 0);
    // Box 5310 is left out because it is disabled, and a click on a disabled button does nothing.
    for (int32_t id : {5305, 5306, 5307, 5308, 5309}) click(d, id);
    // These checks prove that the changes reached the settings at once; without them the restore
    // could pass with nothing to undo.
    EXPECT_EQ(s.overlap, 7);
    EXPECT_EQ(s.grid_across, 5);
    EXPECT_EQ(s.grid_down, 0);
    EXPECT_EQ(s.full_grid, 1);
    EXPECT_EQ(s.reverse_sheets, 0);
    s.key_page = 1;  // the disabled box, as a toggle would leave it
    click(d, 2);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(s.overlap, before.overlap);
  EXPECT_EQ(s.grid_across, before.grid_across);
  EXPECT_EQ(s.grid_down, before.grid_down);
  EXPECT_EQ(s.grid_border, before.grid_border);
  EXPECT_EQ(s.key_page, before.key_page);
  EXPECT_EQ(s.full_grid, before.full_grid);
  EXPECT_EQ(s.grid_corners, before.grid_corners);
  EXPECT_EQ(s.sheet_numbers, before.sheet_numbers);
  EXPECT_EQ(s.reverse_sheets, before.reverse_sheets);
}

// With the layout on the engine gets the sheets and order; off, no sheets
// across and no reverse order, the rest left as it was.
TEST_F(GridLayoutDialog, TheEnginesQuestionForTheGrid) {
  PrintSettings& s = print_settings();
  s.grid_across = 2, s.grid_down = 1, s.reverse_sheets = 1, s.key_page = 1;
  struct Case {
    int32_t on;
    int32_t across, down, reverse, key;
  };
  // With the layout on, positions 2 and 1 come back as 3 and 2 sheets. With it off, down and key
  // must still hold the 7 they were given.
  for (const Case& c : {Case{1, 3, 2, 1, 1}, Case{0, 0, 7, 0, 7}}) {
    s.grid_on = c.on;
    // The value 7 matches none of the real answers, so an output that was left untouched can be
    // recognised.
    int32_t across = 7, down = 7, reverse = 7, key = 7;
    get_grid_settings(across, down, reverse, key);
    EXPECT_EQ(across, c.across) << c.on;
    EXPECT_EQ(down, c.down) << c.on;
    EXPECT_EQ(reverse, c.reverse) << c.on;
    EXPECT_EQ(key, c.key) << c.on;
  }
}

// The options dialogs' backup leaves the layout switch and the border alone.
TEST_F(GridLayoutDialog, TheOptionsBackupKeepsSwitchAndBorder) {
  PrintSettings& s = print_settings();
  s.grid_on = 1, s.grid_border = 0, s.grid_across = 4, s.overlap = 3;
  save_grid_backup();
  // Everything changes after the save, so the checks can tell the restored values, 4 and 3, from
  // the switch and border, which must keep their later ones.
  s.grid_on = 0, s.grid_border = 1, s.grid_across = 8, s.overlap = 9;
  restore_grid_backup();
  EXPECT_EQ(s.grid_across, 4);
  EXPECT_EQ(s.overlap, 3);
  EXPECT_EQ(s.grid_on, 0);
  EXPECT_EQ(s.grid_border, 1);
}

TEST_F(GridLayoutDialog, TheLineWeightTrackbar) {
  QDialog dialog;
  dialog.resize(300, 300);
  QWidget* holder = new QWidget(&dialog);
  // Smaller than the slider and without a layout, so the slider has to enlarge it and supply a
  // layout of its own.
  holder->setGeometry(30, 40, 10, 10);
  set_dialog_item_id(holder, 5290);
  QSlider* bar = create_lineweight_trackbar(&dialog, 0, 4, 2);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(dialog_item(&dialog, 1277), bar);
  EXPECT_EQ(bar->orientation(), Qt::Vertical);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 4);
  EXPECT_EQ(bar->value(), 2);
  EXPECT_EQ(bar->pageStep(), 1);
  // The slider sits at the placeholder's own corner, which holds only while the added layout has
  // no margins.
  EXPECT_EQ(bar->mapTo(&dialog, QPoint(0, 0)), QPoint(30, 40));
  int32_t w = 0, h = 0;
  dlg_units_to_pixels(18, 56, w, h);
  EXPECT_EQ(bar->size(), QSize(w, h));
  EXPECT_EQ(dialog.focusWidget(), bar);
  // A dialog without the placeholder gets no slider, and the null result tells the caller so.
  QDialog without;
  EXPECT_EQ(create_lineweight_trackbar(&without, 0, 4, 2), nullptr);
}

}  // namespace

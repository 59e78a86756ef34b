// Markup > Markup Settings driven headless: its texts and the settings it
// shows, the refused text and background pairs, what OK writes and hands to
// the engine, the fixed size it takes, what Cancel puts back, and the
// preview's picture.
#include "markup/markup_settings_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <string>
#include <vector>

#include "documents/fakes/app_fakes.h"
#include "documents/testing/dialog_test.h"
#include "inquiry/pen_pickers.h"
#include "inquiry/upcalls.h"
#include "markup/markup_commands.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/folders.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {

// The ids are repeated here because those of the dialog lie in its own unnamed namespace.
constexpr int32_t kAuto = 5232, kFixed = 5233, kSizes = 5240, kSize = 316;
constexpr int32_t kPen = 523, kTextBackground = 524, kTextPen = 525, kBorder = 5238, kBackground = 5241;

// Each test starts from default settings, a cleared SKETCH and a user ini in a temporary folder
// that holds just the section line. Settings and SKETCH are globals, so without the resets one
// test's pens would show up in the next.
class MarkupSettingsDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    ensure_qt_app();
    markup_settings = MarkupSettings{};
    SKETCH = SketchBlock{};
    // The bare section line is also the measure for "nothing written": tests compare the whole
    // file with it.
    set_user_ini_path(tmp_.write("vtuser.ini", "[Markup]\n"));
    // With this at 0 the preview's background is white, which the pixel tests below rely on.
    documents_app_fakes.black_canvas = 0;
  }
  void TearDown() override {
    markup_settings = MarkupSettings{};
    SKETCH = SketchBlock{};
    documents_app_fakes.black_canvas = 1;
    set_user_ini_path("");
  }
  // Opens the dialog, runs act on it while it is open and returns the dialog's result. The act has
  // to end the dialog itself, by a click on 1 (OK) or 2 (Cancel).
  static int32_t settings(const std::function<void(QDialog*)>& act) {
    return run([] { return markup_settings_dlg(nullptr); }, act);
  }
  static std::string text(QDialog* d, int32_t id) { return dlg_get_text(d, id); }
  // A missing item counts as not enabled.
  static bool enabled(QDialog* d, int32_t id) { return dialog_item(d, id) != nullptr && dialog_item(d, id)->isEnabled(); }
  static int position(QDialog* d, int32_t id) { return get<QComboBox>(d, id)->currentIndex(); }
  static void type(QDialog* d, int32_t id, const char* typed) { get<QLineEdit>(d, id)->setText(typed); }
  std::string user_ini() const { return tmp_.read("vtuser.ini"); }
  TempDir tmp_;
};

TEST_F(MarkupSettingsDialogTest, TheDialogShowsItsTextsAndTheSettings) {
  MarkupSettings& s = markup_settings;
  s.text_size = 2.5;
  s.text_size_adjust = 2;
  s.border = 1;
  // Mark-up pen 5 is at position 4, text pen 257 at 7, and background 0 at 6. OK would refuse 257
  // over no background, but this test ends with Cancel, so the pair can be used just to be shown.
  s.working = MarkupPens{5, 257, 0, 1, 1, 0};
  settings([](QDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "Markup Settings");
    for (const auto& [id, shown] :
         {std::pair{5231, "Markup Text Size"}, {kAuto, "Auto"}, {kFixed, "Fixed"}, {5234, "Markup Pen (Lines etc.)"},
          {5235, "Text Background"}, {5236, "Text"}, {5780, "Border"}, {5242, "Background"}, {1, "OK"},
          {2, "Cancel"}, {kSize, "2.5000"}, {kSizes, "Large"}, {kTextBackground, "White/Black"}})
      EXPECT_EQ(text(d, id), shown) << id;
    auto* sizes = get<QComboBox>(d, kSizes);
    ASSERT_EQ(sizes->count(), 3);
    EXPECT_EQ(sizes->itemText(0), "Small");
    EXPECT_EQ(sizes->itemText(1), "Medium");
    EXPECT_EQ(position(d, kPen), 4);
    EXPECT_EQ(position(d, kTextPen), 7);
    EXPECT_EQ(position(d, kTextBackground), 6);
    EXPECT_TRUE(get<QAbstractButton>(d, kBorder)->isChecked());
    EXPECT_FALSE(get<QAbstractButton>(d, kBackground)->isChecked());
    // Automatic size: the choice of Small, Medium, Large, not the fixed size.
    EXPECT_TRUE(get<QRadioButton>(d, kAuto)->isChecked());
    EXPECT_TRUE(enabled(d, kSizes));
    EXPECT_FALSE(enabled(d, kSize));
    // Auto is already chosen here. The click sends its signal all the same, and the handler must
    // store 1 again, not flip to fixed.
    click(d, kAuto);
    EXPECT_TRUE(get<QRadioButton>(d, kAuto)->isChecked()) << "Auto chosen again stays chosen";
    EXPECT_EQ(markup_settings.text_size_auto, 1);
    click(d, kFixed);
    EXPECT_EQ(markup_settings.text_size_auto, 0);
    EXPECT_FALSE(enabled(d, kSizes));
    EXPECT_TRUE(enabled(d, kSize));
    click(d, 2);
  });
}

// A refused text pen or background: its text in the status line, the
// picker back on the colour it had; the working pens unchanged.
TEST_F(MarkupSettingsDialogTest, RefusedTextAndBackgroundPairs) {
  // In the first row text pen 1 stands over no background; position 7 is pen 257, so message 1314
  // comes up and the picker returns to position 0, pen 1. In the last row position 3 is pen 4, the
  // same as the text pen, and the picker returns to position 6, no background.
  struct Case {
    int32_t picker;
    int32_t text_pen, background;  // working values before
    int choice;                    // position chosen
    int32_t message;
    int kept;  // the picker's position after
  } cases[] = {
      {kTextPen, 1, 0, 7, 1314, 0},        {kTextPen, 1, 0, 8, 1315, 0},        {kTextPen, 1, 2, 1, 1318, 0},
      {kTextBackground, 7, 3, 7, 1316, 2}, {kTextBackground, 7, 3, 8, 1317, 2}, {kTextBackground, 4, 0, 3, 1318, 6},
  };
  for (const Case& c : cases) {
    // Set before the dialog opens, so the pickers start on these pens. Cancel at the end of each
    // case puts back these same values, and the next case then overwrites them.
    markup_settings.working.text_pen = c.text_pen;
    markup_settings.working.text_bg = c.background;
    settings([&c](QDialog* d) {
      choose(d, c.picker, c.choice);
      EXPECT_EQ(text(d, kDialogStatusControl), res_text(c.message)) << c.message;
      EXPECT_EQ(position(d, c.picker), c.kept) << c.message;
      EXPECT_EQ(markup_settings.working.text_pen, c.text_pen) << c.message;
      EXPECT_EQ(markup_settings.working.text_bg, c.background) << c.message;
      // The next choice clears the status line.
      choose(d, kPen, 3);
      // Choosing a mark-up pen is never refused, so an empty status line here can only come from
      // the clearing at the start of the handler.
      EXPECT_EQ(text(d, kDialogStatusControl), "") << c.message;
      click(d, 2);
    });
  }
  // An accepted background: position 6 stands for no background.
  markup_settings.working.text_pen = 1;
  // Starts from 2, so that the 0 expected below must come from the choice.
  markup_settings.working.text_bg = 2;
  settings([](QDialog* d) {
    choose(d, kTextBackground, 6);
    EXPECT_EQ(text(d, kDialogStatusControl), "");
    EXPECT_EQ(markup_settings.working.text_bg, 0);
    click(d, 2);
  });
}

// OK tests the pair the pickers show: refused, the dialog stays open and
// nothing is written.
TEST_F(MarkupSettingsDialogTest, OkRefusesAPairThatCannotBeRead) {
  // Positions, not pen numbers: 7 and 6 mean pen 257 over no background, 6 and 7 mean pen 7 over
  // 257. The last two rows pass the text pen's test and are refused by the background's, so both
  // tests of OK are reached.
  struct Case {
    int text, background;  // picker positions
    int32_t message;
  } cases[] = {{7, 6, 1314}, {8, 6, 1315}, {3, 3, 1318}, {6, 7, 1316}, {6, 8, 1317}};
  for (const Case& c : cases) {
    settings([&c](QDialog* d) {
      // setCurrentIndex does not send activated, so the handlers that refuse a choice at once do
      // not run and the pair gets as far as OK.
      get<QComboBox>(d, kTextPen)->setCurrentIndex(c.text);
      get<QComboBox>(d, kTextBackground)->setCurrentIndex(c.background);
      click(d, 1);
      // Still visible means that OK returned before done. The Cancel click below then ends the
      // dialog.
      EXPECT_TRUE(d->isVisible()) << c.message;
      EXPECT_EQ(text(d, kDialogStatusControl), res_text(c.message)) << c.message;
      click(d, 2);
    });
    EXPECT_EQ(user_ini(), "[Markup]\n") << c.message;
  }
}

TEST_F(MarkupSettingsDialogTest, OkWritesTheEightKeysAndHandsThePensToTheEngine) {
  EXPECT_EQ(settings([](QDialog* d) {
              click(d, kFixed);
              type(d, kSize, "12.5");
              // Fixed is chosen, so this list is disabled, yet OK stores its position all the
              // same: MarkupTextSizeAutoAdjust is 2 in the file.
              choose(d, kSizes, 2);
              choose(d, kPen, 4);
              // Position 2 is pen 3, tested against the default background 2 and accepted; the
              // background becomes 0 only with the next choice.
              choose(d, kTextPen, 2);
              choose(d, kTextBackground, 6);
              click(d, kBorder);
              click(d, 1);
            }),
            1);
  // The whole text is compared, so the order of the keys counts as well as their values. Position
  // 4 is written as pen 5, position 6 as background 0.
  EXPECT_EQ(user_ini(),
            "[Markup]\nMarkupTextSizeAuto=0\nMarkupTextSizeAutoAdjust=2\nMarkupTextSize=12.500000\nPen=5\n"
            "TextBGPen=0\nTextPen=3\nBorder=1\nBlankBackground=0\n");
  const MarkupSettings& s = markup_settings;
  EXPECT_DOUBLE_EQ(s.text_size, 12.5);
  EXPECT_EQ(s.active.pen, 5) << "the working pens became the active ones";
  EXPECT_EQ(s.active.text_pen, 3);
  EXPECT_EQ(s.active.text_bg, 0);
  EXPECT_EQ(SKETCH.pen, 5) << "and the engine has them";
  EXPECT_EQ(SKETCH.text_pen, 3);
  EXPECT_EQ(SKETCH.text_bg_pen, 0);
}

TEST_F(MarkupSettingsDialogTest, AFixedSizeIsTakenOnlyAsANumberInRange) {
  // Both limits are excluded: 0.00001 and 1000000 leave 8.0, while values just inside them are
  // taken. A size not taken does not stop OK, so each case closes its dialog.
  const std::pair<const char*, double> cases[] = {{"0", 8.0},         {"abc", 8.0},       {"12.5", 12.5},
                                                  {"0.00001", 8.0},   {"1000000", 8.0},   {"0.00002", 0.00002},
                                                  {"999999", 999999.0}};
  for (const auto& [typed, size] : cases) {
    // Back to 8.0 each time, since a size taken by one case would otherwise be what the next
    // refused one keeps.
    markup_settings.text_size = 8.0;
    // The capture gives typed a name of its own, because not every language standard lets a lambda
    // capture a structured binding directly.
    settings([typed = typed](QDialog* d) {
      click(d, kFixed);
      type(d, kSize, typed);
      click(d, 1);
    });
    EXPECT_DOUBLE_EQ(markup_settings.text_size, size) << typed;
  }
}

TEST_F(MarkupSettingsDialogTest, CancelPutsEveryValueBack) {
  MarkupSettings& s = markup_settings;
  // Most of these values differ from the defaults, so a Cancel that merely reset the settings
  // would fail the checks below.
  s.text_size_auto = 1;
  s.text_size_adjust = 0;
  s.text_size = 6.0;
  s.working = s.active = MarkupPens{3, 4, 5, 1, 1, 0};
  const MarkupSettings before = s;
  EXPECT_EQ(settings([](QDialog* d) {
              click(d, kFixed);
              // The typed size and the list position are read only by OK, so they never reach the
              // settings here; the mode, the pens and the check boxes change at once and really
              // have to be put back.
              type(d, kSize, "20");
              choose(d, kSizes, 2);
              choose(d, kPen, 9);
              choose(d, kTextPen, 10);
              choose(d, kTextBackground, 11);
              click(d, kBorder);
              click(d, kBackground);
              EXPECT_EQ(markup_settings.border, 1) << "the check boxes act at once";
              click(d, 2);
            }),
            2);
  EXPECT_EQ(s.text_size_auto, before.text_size_auto);
  EXPECT_EQ(s.text_size_adjust, before.text_size_adjust);
  EXPECT_DOUBLE_EQ(s.text_size, before.text_size);
  EXPECT_EQ(s.working.pen, 3);
  EXPECT_EQ(s.working.text_pen, 4);
  EXPECT_EQ(s.working.text_bg, 5);
  EXPECT_EQ(s.border, before.border);
  EXPECT_EQ(s.blank_background, before.blank_background);
  EXPECT_EQ(user_ini(), "[Markup]\n") << "nothing written";
}

// The preview: the filled box in the mark-up pen, the empty box hollow, the
// sample text's blank background in the text background pen.
TEST_F(MarkupSettingsDialogTest, ThePreviewDrawsInTheWorkingPens) {
  const int w = 260, h = 180;
  // At 260 x 180 these are (71, 36) and (188, 36), well inside the two boxes, which span x 26 to
  // 117 and 143 to 234, y 18 to 54.
  const auto filled_box = QPoint(int(0.275 * w), int(0.2 * h)), empty_box = QPoint(int(0.725 * w), int(0.2 * h));
  for (int32_t position : {0, 4, 11}) {
    markup_settings.working.pen = picker_colour_number(position);
    QImage image(w, h, QImage::Format_RGB32);
    QPainter dc(&image);
    draw_markup_preview(dc, w, h);
    dc.end();
    EXPECT_EQ(image.pixelColor(filled_box), picker_position_colour(position)) << position;
    EXPECT_EQ(image.pixelColor(empty_box), QColor(Qt::white)) << position;
    // At x 143 this is the left edge of the empty box: the outline has the pen's colour although
    // the inside is white.
    EXPECT_EQ(image.pixelColor(int(0.55 * w), int(0.2 * h)), picker_position_colour(position)) << position;
  }

  markup_settings.blank_background = 1;
  markup_settings.working.text_bg = picker_colour_number(3);
  settings([](QDialog* d) {
    QWidget* preview = dialog_item(d, kPreviewId);
    ASSERT_NE(preview, nullptr);
    // Chosen in the open dialog, so the picture taken next also shows that the preview follows a
    // change of the working pen.
    choose(d, kPen, 4);
    QImage image(preview->size(), QImage::Format_RGB32);
    preview->render(&image);
    const int pw = preview->width(), ph = preview->height();
    EXPECT_EQ(image.pixelColor(int(0.275 * pw), int(0.2 * ph)), picker_position_colour(4));
    // Left of the text, inside its blank background.
    QImage scratch(pw, ph, QImage::Format_RGB32);
    // The text is drawn a second time, in the same size and with the same font, only to learn its
    // rectangle through label. The pens given here do not matter.
    QPainter dc(&scratch);
    dc.setFont(create_preview_font(&scratch, 20));
    QRect label;
    draw_sample_text(dc, pw, ph, "ABC xyz", 0.75, 1, 0, 0, 0, 1, label);
    dc.end();
    // Two pixels in from the left edge, at half height, the blank background shows and no letter
    // covers it.
    EXPECT_EQ(image.pixelColor(label.left() + 2, label.center().y()), picker_position_colour(3));
    click(d, 2);
  });
}

TEST_F(MarkupSettingsDialogTest, TheMenuCommandRunsItWithThePickerDialogFlag) {
  // Starts at -1, which neither state of the flag gives, so the test fails if the callback does
  // not run.
  int32_t while_open = -1;
  QString title;
  // Registered before the command, because open_markup_settings returns only once the dialog has
  // ended; the Cancel click in the callback is what ends it.
  when_modal_shown([&](QWidget* w) {
    while_open = picker_dialog_open();
    title = w->windowTitle();
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
  });
  open_markup_settings();
  EXPECT_EQ(title, "Markup Settings");
  EXPECT_EQ(while_open, 1);
  EXPECT_EQ(picker_dialog_open(), 0);
}

}  // namespace

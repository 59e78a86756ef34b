// The Save Image arithmetic and the Save Image Options dialog, driven headless.
#include "documents/save_image_options.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "database/entity_records.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/document_kinds.h"
#include "documents/fakes/print_fakes.h"
#include "files/drawing_stream.h"
#include "resources/dialogs.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Builds a case from the four values that these fit checks vary; fit type, width, height and the
// other fields keep the struct's defaults until a test sets them itself.
SaveImageSettings settings_with(int32_t dpi, int32_t margin, int32_t units, double scale) {
  SaveImageSettings s;
  s.dpi = dpi;
  s.margin_pixels = margin;
  s.drawing_units = units;
  s.scale = scale;
  return s;
}

// Works at 254 DPI because that is exactly 10 pixels per millimetre, so the expected sizes can be
// checked by eye: 100 x 50 mm gives 1000 x 500. The 2:1 area makes a mix-up of width and height
// show in the result.
TEST(ImageFit, ScaledFixedWidthAndFixedHeight) {
  const FitArea mm100{0.0, 0.0, 100.0, 50.0, 0};
  int32_t w = 0, h = 0;
  ASSERT_TRUE(fit_scaled_size(settings_with(254, 0, 1, 1.0), mm100, false, w, h));
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 500);
  // Inches: no division; margins on both sides; scale.
  ASSERT_TRUE(fit_scaled_size(settings_with(100, 10, 0, 0.5), mm100, false, w, h));
  // In inches the 100 units count as 100 inches: 100 * 100 DPI * 0.5 = 5000 pixels, plus the
  // margin of 10 on the left and on the right, 5020 in all.
  EXPECT_EQ(w, 100 * 50 + 20);
  // A raster document is in millimetres whatever the unit.
  ASSERT_TRUE(fit_scaled_size(settings_with(254, 0, 0, 1.0), mm100, true, w, h));
  EXPECT_EQ(w, 1000);
  // Turned by a quarter: width and height exchange.
  ASSERT_TRUE(fit_scaled_size(settings_with(254, 0, 1, 1.0), FitArea{0, 0, 100, 50, 1}, false, w, h));
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 1000);
  // The two x corners are equal, so the area has no width and there is nothing to scale; the false
  // return is how a caller learns this.
  EXPECT_FALSE(fit_scaled_size(settings_with(254, 0, 1, 1.0), FitArea{5, 5, 5, 9, 0}, false, w, h));

  const SaveImageSettings m25 = settings_with(96, 25, 1, 1.0);
  // The margins are taken off before the ratio is applied and put back afterwards: (1000 - 50) / 2
  // = 475, and 475 + 50 = 525. Applying the 2:1 ratio to the full width would give 500. The next
  // line runs the same sum backwards.
  EXPECT_EQ(fit_height_for_width(m25, mm100, 1000), 525);
  EXPECT_EQ(fit_width_for_height(m25, mm100, 525), 1000);
  SaveImageSettings fixed = m25;
  fixed.fit_type = 1;
  fixed.width = 1000;
  fixed.height = 525;
  EXPECT_TRUE(fit_holds(fixed, mm100, false));
  // The fit is held to the pixel: with the width fixed at 1000, a height one pixel off the
  // computed 525 already breaks it.
  fixed.height = 526;
  EXPECT_FALSE(fit_holds(fixed, mm100, false));
}

// Unit codes here are 0 for inches, 1 for millimetres and 2 for pixels. A length becomes pixels
// through the DPI, after division by 25.4 for millimetres, so 0.25 inch at 96 DPI is 24 pixels.
TEST(ImageFit, MarginUnitsAndTexts) {
  EXPECT_EQ(margin_pixels_from(0.25, 0, 96), 24);
  EXPECT_EQ(margin_pixels_from(25.4, 1, 300), 300);
  EXPECT_DOUBLE_EQ(margin_value_from(300, 0, 300), 1.0);
  EXPECT_DOUBLE_EQ(margin_value_from(300, 1, 300), 25.4);
  EXPECT_DOUBLE_EQ(convert_margin_value(1.0, 0, 0, 1, 96), 25.4);
  EXPECT_DOUBLE_EQ(convert_margin_value(25.4, 0, 1, 0, 96), 1.0);
  // From pixels the source is the second argument, not the first: 48 pixels at 96 DPI give 0.5
  // inch although the value passed is 0.0.
  EXPECT_DOUBLE_EQ(convert_margin_value(0.0, 48, 2, 0, 96), 0.5);
  EXPECT_DOUBLE_EQ(convert_margin_value(1.0, 0, 0, 2, 96), 96.0);

  EXPECT_EQ(pixels_as_length(960, 96, 0), "10.00\"");
  EXPECT_EQ(pixels_as_length(960, 96, 1), "254.00 mm");
  EXPECT_EQ(corner_text(1.5, -2.25), "1.50, -2.25");
  // A large coordinate is shown rounded to a whole number, and its small partner then appears
  // without decimals too, unlike the two decimals of the line above.
  EXPECT_EQ(corner_text(100000.7, 2.0), "100001, 2");
  // Calculator lengths carry no padding zeros, so 12.5 stays 12.5 where the pixel length text
  // above would show two decimals.
  EXPECT_EQ(calculator_length_text(12.5, 1), "12.5 mm");
  EXPECT_EQ(calculator_length_text(20000.0, 0), "20000\"");
  EXPECT_EQ(calculator_length_text(0.125, 1), "0.125 mm");
}

// The area of 254 mm at 100 DPI is 1000 pixels wide and high, the size of the saved image in the
// later cases, and the raster image is 800 x 600.
TEST(ImageFit, BaseRasterOffsets) {
  const FitArea area{0.0, 0.0, 254.0, 254.0, 0};
  // Starting from -1 proves that the function writes the zeros itself and does not just leave its
  // outputs alone.
  int32_t x = -1, y = -1;
  // Extents at the image's own size: no offset.
  base_raster_offsets(area, 0, 25.4, 50.8, 800, 600, 800, 600, 100, 0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The image's corner lies 25.4 mm and 50.8 mm from the area's, one and two inches, which at 100
  // DPI become 100 and 200 pixels.
  base_raster_offsets(area, 1, 25.4, 50.8, 800, 600, 1000, 1000, 100, 0, x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  // Turned by 180 degrees, the offset is measured from the opposite side: the saved size less the
  // image size less the unturned offset. That is 1000 - 800 - 100 = 100 across and 1000 - 600 -
  // 200 = 200 down.
  base_raster_offsets(area, 1, 25.4, 50.8, 800, 600, 1000, 1000, 100, 180, x, y);
  EXPECT_EQ(x, -100 + 1000 - 800);
  EXPECT_EQ(y, -200 + 1000 - 600);
}

// Settings, area and the symbol block are globals that outlive a test, so they are reset both
// before and after it. The user ini is a file in a temporary folder, which lets a test seed keys
// before the dialog loads them and read back what OK wrote.
class SaveImageOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
    // Range 0 is the extents, 200 x 100 mm, and range 1 the display, 100 x 50 mm with its corner
    // at 10, 10. Both are 2:1, so a fixed width gives the same height on either, while a scaled
    // fit tells them apart.
    documents_print_fakes.ranges[0] = {0.0, 0.0, 200.0, 100.0};
    documents_print_fakes.ranges[1] = {10.0, 10.0, 110.0, 60.0};
    documents_print_fakes.turned = 0;
    XJVWHD = XjVwhdBlock{};
    start_empty_database();
  }
  void TearDown() override {
    end_empty_database();
    XJVWHD = XjVwhdBlock{};
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
    set_user_ini_path("");
  }
  // Runs the options dialog; act gets it while it shows.
  static int32_t run(std::function<void(QDialog*)> act) {
    // The callback has to be registered first, because save_image_options blocks until the dialog
    // closes. For the same reason act must end with a click on OK (1) or Cancel (2), or the test
    // hangs.
    when_modal_shown([act](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      ASSERT_NE(d, nullptr);
      act(d);
    });
    return save_image_options();
  }
  static void type(QDialog* d, int32_t id, const QString& text) {
    QWidget* w = dialog_item(d, id);
    // An editable combo box keeps its text in an inner line edit, which is the widget that has to
    // receive the typing.
    if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
    auto* e = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(e, nullptr) << id;
    e->setText(text);
    // Qt emits textEdited for user input but not for setText, so it is sent by hand to reach
    // handlers that listen for typing.
    emit e->textEdited(text);
  }
  static void click(QDialog* d, int32_t id) { qobject_cast<QAbstractButton*>(dialog_item(d, id))->click(); }
  static QString text(QDialog* d, int32_t id) {
    QWidget* w = dialog_item(d, id);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return "?";
  }
  // Names the field that holds the focus among the four that a refusal can point at, or 0 for
  // anything else. The parent is compared too, since an editable combo box passes the focus to its
  // inner line edit.
  static int32_t focused(QDialog* d) {
    QWidget* f = d->focusWidget();
    for (int32_t id : {206, 207, 215, 228})
      if (f == dialog_item(d, id) || (f && f->parentWidget() == dialog_item(d, id))) return id;
    return 0;
  }
  // Gives "-" when the key is absent, so a test can tell a key that was not written from one with
  // a value.
  std::string stored(const char* key) { return profile_read(user_ini_path(), "SaveImageUser", key).value_or("-"); }
  TempDir tmp_;
};

// OK checks resolution, size and margin in turn; each refusal keeps the
// dialog open with its message and the focus on the field.
TEST_F(SaveImageOptionsTest, OkRefusesOutOfRangeValuesWithTheirMessageAndFocus) {
  struct Step {
    QString dpi, width, height, margin;
    const char* message;  // empty: accepted
    int32_t focus;
  };
  // A row breaks one rule and keeps the fields checked before it valid, so its message can come
  // from that rule alone. In the last row two margins of 1200 use up the whole width of 2400.
  const Step steps[] = {
      {"49", "2400", "1500", "25", "Error: Resolution (DPI) must be in range 50 - 2400", 215},
      {"2401", "2400", "1500", "25", "Error: Resolution (DPI) must be in range 50 - 2400", 215},
      {"2400", "32001", "1500", "25", "Error: Image size (width and height) must be in range 10 - 32000 pixels", 206},
      {"2400", "2400", "32001", "25", "Error: Image size (width and height) must be in range 10 - 32000 pixels", 207},
      {"2400", "9", "1500", "25", "Error: Image size (width and height) must be greater than 10 pixels", 206},
      {"50", "2400", "1500", "1200",
       "Error: Margin cannot take up entire drawing width. Enter a smaller margin value or a larger image width.", 228},
  };
  for (const Step& step : steps) {
    bool still_open = false;
    QString status;
    int32_t focus = -1;
    EXPECT_EQ(run([&](QDialog* d) {
                type(d, 215, step.dpi);
                type(d, 206, step.width);
                type(d, 207, step.height);
                type(d, 228, step.margin);
                click(d, 1);
                // Visibility, message and focus are read between the two clicks, while the refused
                // dialog is still up. The Cancel that follows ends the modal run, which is why the
                // expected result is 0, and keeps the typed values from reaching the next row.
                still_open = d->isVisible();
                status = text(d, 114);
                focus = focused(d);
                click(d, 2);
              }),
              0)
        << step.message;
    EXPECT_TRUE(still_open) << step.message;
    EXPECT_EQ(status.toStdString(), step.message);
    EXPECT_EQ(focus, step.focus) << step.message;
  }
  // 50 and 2400 are taken.
  for (const QString dpi : {"50", "2400"}) {
    EXPECT_EQ(run([&](QDialog* d) {
                type(d, 215, dpi);
                click(d, 1);
              }),
              1);
    EXPECT_EQ(save_image_settings().dpi, dpi.toInt());
    EXPECT_EQ(stored("DPI"), dpi.toStdString());
  }
}

TEST_F(SaveImageOptionsTest, AStoredWindowOpensOnDisplayAndCancelPutsEverythingBack) {
  // Range 2 means a picked window, but the fresh area has none, so the dialog has to fall back to
  // the display. Its corner text then shows 10, 10 from range 1 and not the 0, 0 of the extents.
  profile_write(user_ini_path(), "SaveImageUser", "Range", "2");
  profile_write(user_ini_path(), "SaveImageUser", "w", "1234");
  QString area, corner;
  SaveImageSettings before;
  EXPECT_EQ(run([&](QDialog* d) {
              area = text(d, 229);
              corner = text(d, 124);
              // The copy is taken inside the dialog because the ini is loaded on the way there;
              // before the run the width would not yet be 1234.
              before = save_image_settings();
              type(d, 206, "3000");
              type(d, 228, "40");
              qobject_cast<QComboBox*>(dialog_item(d, 230))->setCurrentIndex(1);
              click(d, 5278);
              click(d, 2);
            }),
            0);
  EXPECT_EQ(area, "Display");
  EXPECT_EQ(corner, "10.00, 10.00");
  const SaveImageSettings& after = save_image_settings();
  EXPECT_EQ(after.width, 1234);
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.margin_pixels, before.margin_pixels);
  EXPECT_EQ(after.background, before.background);
  EXPECT_EQ(after.map_pens, before.map_pens);
  // Cancel returns to the values the dialog opened with, so the range stays at the display and
  // does not go back to the stored 2.
  EXPECT_EQ(after.range, 1);
  EXPECT_EQ(stored("w"), "1234");  // nothing written
  EXPECT_EQ(save_image_area().first_use, 1);
}

// The extents give 2000 x 1000 pixels at 10 pixels per millimetre. Switching to the display gives
// 1000 x 500, and the margin of 10 on both sides makes it 1020 x 520, which is 102.00 mm across.
TEST_F(SaveImageOptionsTest, FitFollowsTheAreaAndTheMarginAndOkStoresTheSettings) {
  // Scaled fit by default: 200 x 100 mm at 254 DPI, margin 0.
  profile_write(user_ini_path(), "SaveImageUser", "FitImageByDefault", "1");
  profile_write(user_ini_path(), "SaveImageUser", "DPI", "254");
  profile_write(user_ini_path(), "SaveImageUser", "SaveImageMarginPixels", "0");
  QString width, height, fit, inches;
  bool fit_ticked = false;
  EXPECT_EQ(run([&](QDialog* d) {
              width = text(d, 206);
              height = text(d, 207);
              fit = text(d, 265);
              fit_ticked = qobject_cast<QCheckBox*>(dialog_item(d, 5131))->isChecked();
              // The display area: 100 x 50 mm.
              qobject_cast<QComboBox*>(dialog_item(d, 229))->setCurrentIndex(1);
              // A margin of 10 grows both sides by 20.
              type(d, 228, "10");
              inches = text(d, 222);
              click(d, 1);
            }),
            1);
  EXPECT_EQ(width, "2000");
  EXPECT_EQ(height, "1000");
  EXPECT_TRUE(fit_ticked);
  EXPECT_EQ(fit, "( Fit = Scaled Width )");
  EXPECT_EQ(inches, "102.00 mm");
  EXPECT_EQ(stored("w"), "1020");
  EXPECT_EQ(stored("h"), "520");
  EXPECT_EQ(stored("Range"), "1");
  EXPECT_EQ(stored("SaveImageMarginPixels"), "10");
  EXPECT_EQ(save_image_area().first_use, 0);
}

// The Fit box runs the calculator: a fixed width of 1000 with a margin of 25
// on the 2:1 area gives the height 525, which OK hands to the options.
TEST_F(SaveImageOptionsTest, TheCalculatorHandsItsFixedWidthFitToTheOptions) {
  QString calculated, width, height;
  // The flags start at the opposite of what is expected, so a callback that never ran would fail
  // the test.
  bool fit_ticked = false, cancelled_fit = true;
  EXPECT_EQ(run([&](QDialog* d) {
              // Cancel first: nothing changes and the box stays clear.
              when_modal_shown([&](QWidget* w) {
                auto* c = qobject_cast<QDialog*>(w);
                click(c, 5610);
                type(c, 262, "777");
                click(c, 2);
              });
              click(d, 5131);
              cancelled_fit = qobject_cast<QCheckBox*>(dialog_item(d, 5131))->isChecked();
              when_modal_shown([&](QWidget* w) {
                auto* c = qobject_cast<QDialog*>(w);
                click(c, 5610);
                type(c, 262, "1000");
                // Joins the computed height field with the size label, which explains the 525
                // appearing twice in the expected text.
                calculated = text(c, 263) + " " + text(c, 250);
                click(c, 1);
              });
              click(d, 5131);
              width = text(d, 206);
              height = text(d, 207);
              fit_ticked = qobject_cast<QCheckBox*>(dialog_item(d, 5131))->isChecked();
              click(d, 1);
            }),
            1);
  EXPECT_FALSE(cancelled_fit);
  EXPECT_EQ(calculated, "525 1000  x  525");
  EXPECT_EQ(width, "1000");
  EXPECT_EQ(height, "525");
  EXPECT_TRUE(fit_ticked);
  EXPECT_EQ(stored("FitImageFixedWidth"), "1");
  EXPECT_EQ(stored("h"), "525");
}

TEST_F(SaveImageOptionsTest, ARasterDocumentStartsWithItsOwnSizeAndMatchesItsImage) {
  int32_t one = 1;
  FLAG_AS_BITMAP(one);
  int32_t n = build::symbol(kCodeImage, tmp_.write("scan.bmp", "BM"));
  // The symbol is edited through the shared record: GSTSTR brings it in, the four words are
  // changed there, and PSTSTR stores it again. Without the last call the changes would stay in the
  // shared block.
  GSTSTR(n);
  SymbolRecord& r = XJTEXT.rec;
  // The image measures 254 x 127 mm and 2000 x 1000 pixels. 254 mm are 10 inches, so its own
  // resolution is 2000 / 10 = 200 DPI, the value expected after OK.
  r.set_dbl(symbol_word::kSize1, 254.0);
  r.set_dbl(symbol_word::kSize2, 127.0);
  r.set_dbl(symbol_word::kPixelWidth, 2000.0);
  r.set_dbl(symbol_word::kPixelHeight, 1000.0);
  PSTSTR(n);
  // The extents are set to the image's own size, so the saved area and the raster image coincide
  // and the margin can be 0.
  documents_print_fakes.ranges[0] = {0.0, 0.0, 254.0, 127.0};
  QString width, height, fit;
  EXPECT_EQ(run([&](QDialog* d) {
              width = text(d, 206);
              height = text(d, 207);
              fit = text(d, 265);
              click(d, 1);
            }),
            1);
  EXPECT_EQ(width, "2000");
  EXPECT_EQ(height, "1000");
  EXPECT_EQ(fit, "( Fit = Match Scale to Base Raster Image )");
  EXPECT_EQ(save_image_settings().dpi, 200);
  EXPECT_EQ(save_image_settings().margin_pixels, 0);
  EXPECT_EQ(stored("FitImageFixedWidth"), "2");
}

}  // namespace

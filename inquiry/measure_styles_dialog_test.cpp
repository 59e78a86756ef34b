// The pen pickers and the Measurement Styles / Pens dialog, driven headless:
// the pickers' items and swatches, the preview's light and dark sample
// backgrounds, the refused colour pairs, what OK writes and what Cancel
// puts back, and the preview's picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "documents/fakes/app_fakes.h"
#include "documents/testing/dialog_test.h"
#include "inquiry/fakes/markup_fakes.h"
#include "inquiry/inquiry_commands.h"
#include "inquiry/measure_ini.h"
#include "inquiry/measure_settings.h"
#include "inquiry/measure_styles_dialog.h"
#include "inquiry/pen_pickers.h"
#include "inquiry/upcalls.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/folders.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

// Checks the pickers, the dialog and its preview without a screen, by clicking controls in a
// running dialog and counting pixels in rendered images. The dialog edits global settings and the
// fake mark-up pens, so the fixture sets all of them before each case and puts them back
// afterwards. Cases choose pickers by position but check colour numbers, which differ: position 0
// is colour 1 and position 7 is colour 257. Expected places in the preview are computed from the
// same sample text routine the preview uses, so they do not depend on the installed font.
constexpr int32_t kDimPen = 527, kTextPen = 528, kTextBackground = 529, kArrowheads = 530;

QImage picture_of(QWidget* w) {
  QImage image(w->size(), QImage::Format_RGB32);
  // A colour the dialog does not use, so that areas the widget left unpainted stand out.
  image.fill(Qt::magenta);
  w->render(&image);
  return image;
}

// The rectangle of a sample text as the preview places it.
QRect sample_rect(const QString& text, double f, int points, int w, int h) {
  // The image is never filled because only the rectangle matters. The font still has to match in
  // size, as the text's extent decides the result.
  QImage scratch(w, h, QImage::Format_RGB32);
  QPainter dc(&scratch);
  dc.setFont(create_preview_font(&scratch, points));
  QRect rect;
  draw_sample_text(dc, w, h, text, f, 1, 0, 0, 0, 1, rect);
  return rect;
}

int count_colour(const QImage& image, const QRect& area, QColor colour) {
  int n = 0;
  // Reading a pixel outside the image gives no valid colour, so the area is cut to the image
  // first. QRect's bottom and right belong to the rectangle, hence the <= in the loops.
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++n;
  return n;
}

// Pixels of a red text, its smoothed edges included.
int count_reddish(const QImage& image, const QRect& area) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // On white, a smoothed edge such as (255, 100, 100) still counts, while (255, 200, 200) is
      // too pale. An exact match with pure red would miss most of a thin text.
      if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) ++n;
    }
  return n;
}

class MeasureStylesTest : public DialogTest {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget or font is made.
    ensure_qt_app();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_measure_ini_path(tmp_.file("measure.ini"));
    measure_settings = MeasureSettings{};
    measure_settings.own = 1;  // the user's section is not read
    inquiry_markup_fakes.reset();
    set_arrow_head(1);
    // Makes the preview start with a light background, which the pixel checks rely on when they
    // expect white. TearDown sets it back to 1.
    documents_app_fakes.black_canvas = 0;
  }
  void TearDown() override {
    measure_settings = MeasureSettings{};
    inquiry_markup_fakes.reset();
    set_arrow_head(1);
    documents_app_fakes.black_canvas = 1;
    set_user_ini_path("");
    set_measure_ini_path("");
  }
  // Runs the dialog; act gets it while it is open and must end it.
  int32_t run_dialog(const std::function<void(QDialog*)>& act) {
    // The dialog blocks until it is ended, so an act that neither clicks a closing button nor ends
    // it otherwise would leave the test hanging.
    return run([] { return measure_styles_dlg(nullptr); }, act);
  }
  // A file that was never written gives an empty text, which is how the Cancel case proves that
  // nothing was saved.
  std::string user_ini() const {
    std::ifstream in(tmp_.file("vtuser.ini"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string status(QDialog* d) { return dlg_get_text(d, kDialogStatusControl); }
  static QWidget* preview(QDialog* d) { return dialog_item(d, kPreviewId); }

  TempDir tmp_;
};

TEST_F(MeasureStylesTest, PickersShowTheColoursByName) {
  QComboBox pens, backgrounds;
  fill_pen_combo(&pens, false);
  fill_pen_combo(&backgrounds, true);
  ASSERT_EQ(pens.count(), 22);
  ASSERT_EQ(backgrounds.count(), 22);
  for (int p = 0; p < 22; ++p) {
    // The items carry their position, not their colour; picker_colour does the translation.
    // Position 6 is the single one whose name differs between the two pickers.
    EXPECT_EQ(pens.itemData(p).toInt(), p);
    if (p != 6) {
      EXPECT_EQ(backgrounds.itemText(p), pens.itemText(p)) << p;
    }
  }
  EXPECT_EQ(pens.itemText(0), "Red");
  EXPECT_EQ(pens.itemText(21), "Pale Lime");
  EXPECT_EQ(pens.itemText(6), "Black/White");
  EXPECT_EQ(backgrounds.itemText(6), "White/Black");

  // Colours by number: one that no position holds shows as red; in the
  // background picker 0 is position 6 and position 6 means 0.
  const std::tuple<QComboBox*, int32_t, int, int32_t> cases[] = {
      {&pens, 257, 7, 257}, {&pens, 61, 21, 61},  {&pens, 99, 0, 1},        {&pens, 7, 6, 7},
      {&backgrounds, 0, 6, 0}, {&backgrounds, 7, 6, 0}, {&backgrounds, 258, 8, 258},
  };
  // Goes through both directions. Colour 99 falls back to position 0 and so reads as 1, not 99; in
  // the background picker 7 lands on position 6 and comes back as 0.
  for (const auto& [combo, colour, position, read] : cases) {
    select_picker_colour(combo, colour);
    EXPECT_EQ(combo->currentIndex(), position) << colour;
    EXPECT_EQ(picker_colour(combo), read) << colour;
  }
}

// Position 6's swatch: black then white, but white then black in a
// text-background picker; other positions in their own colour.
TEST_F(MeasureStylesTest, PickerItemsArePaintedWithTheirSwatch) {
  QComboBox pens, backgrounds;
  fill_pen_combo(&pens, false);
  fill_pen_combo(&backgrounds, true);
  int32_t d = 0, unused = 0;
  // The width of one dialog unit in pixels is the gap left of the swatch, so the sample points
  // below follow the font in use.
  dlg_units_to_pixels(1, 0, d, unused);
  const int height = 18, s = height - 2;
  const auto swatch = [&](QComboBox& combo, int position) {
    QImage image(200, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter dc(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, height);
    option.palette.setColor(QPalette::Base, QColor(250, 250, 250));
    combo.itemDelegate()->paint(&dc, option, combo.model()->index(position, 0));
    dc.end();
    // One point in the left half and one in the right half of the 16 pixel swatch, at d + 4 and d
    // + 12. A plain colour gives the same value twice.
    return std::pair{image.pixelColor(d + s / 4, height / 2), image.pixelColor(d + 3 * s / 4, height / 2)};
  };
  EXPECT_EQ(swatch(pens, 6), std::pair(QColor(Qt::black), QColor(Qt::white)));
  EXPECT_EQ(swatch(backgrounds, 6), std::pair(QColor(Qt::white), QColor(Qt::black)));
  EXPECT_EQ(swatch(pens, 11), std::pair(QColor(0, 163, 255), QColor(0, 163, 255)));
  EXPECT_EQ(swatch(backgrounds, 0), std::pair(QColor(255, 0, 0), QColor(255, 0, 0)));
}

TEST_F(MeasureStylesTest, TheDialogShowsItsTextsAndTheSettings) {
  // These values differ from the defaults, so a control that ignored the settings would show the
  // wrong state. Pen 5 must appear at position 4, text pen 257 at 7 and background 0 at 6.
  measure_settings.border_path = 0;
  measure_settings.extension_lines = 0;
  inquiry_markup_fakes.pen = 5;
  inquiry_markup_fakes.text_pen = 257;
  inquiry_markup_fakes.text_bg = 0;
  set_arrow_head(2);
  run_dialog([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Measurement Styles /Pens");
    for (const auto& [id, text] : {std::pair{5771, "Dimension Label:"}, {5772, "Path Length Label:"},
                                   {5773, "Area Label:"}, {5774, "Dimension Pen (Lines etc.)"},
                                   {5775, "Dimension Text"}, {5776, "Dimension Text Background"},
                                   {5777, "Dimension Arrowhead"}, {5778, "Extension Lines"}, {5780, "Border"},
                                   {5781, "Blank Background"}})
      EXPECT_EQ(dlg_get_text(d, id), text) << id;
    auto* arrows = get<QComboBox>(d, kArrowheads);
    ASSERT_EQ(arrows->count(), 4);
    EXPECT_EQ(arrows->itemText(0), "Filled Arrow 1");
    EXPECT_EQ(arrows->itemText(3), "None");
    EXPECT_EQ(arrows->currentIndex(), 2);
    EXPECT_EQ(get<QComboBox>(d, kDimPen)->currentIndex(), 4);
    EXPECT_EQ(get<QComboBox>(d, kTextPen)->currentIndex(), 7);
    EXPECT_EQ(get<QComboBox>(d, kTextBackground)->currentIndex(), 6);
    for (const auto& [id, on] : {std::pair{777, false}, {778, false}, {779, true}, {774, true}, {775, true},
                                 {776, true}, {5778, false}})
      EXPECT_EQ(get<QCheckBox>(d, id)->isChecked(), on) << id;
    EXPECT_EQ(status(d), "");
    click(d, 2);
  });
}

// The sample starts light when the view is white, with the toggle pressed;
// one click turns it dark and unpressed. Colour 7 draws black on the light
// sample and white on the dark one.
TEST_F(MeasureStylesTest, TheSampleBackgroundFollowsTheViewAndItsToggle) {
  inquiry_markup_fakes.text_pen = 7;
  inquiry_markup_fakes.pen = 1;
  // With neither background nor border, and with red lines, black or white pixels in the label
  // that differ from the sample's background can come only from the text.
  measure_settings.blank_dim = 0;
  measure_settings.border_dim = 0;
  for (const int32_t black_view : {0, 1}) {
    documents_app_fakes.black_canvas = black_view;
    run_dialog([black_view](QDialog* d) {
      auto* toggle = get<QToolButton>(d, kSampleToggleId);
      QWidget* p = preview(d);
      ASSERT_NE(p, nullptr);
      const QRect label = sample_rect("80.25", 0.05, 13, p->width(), p->height());
      const QColor light_text(Qt::black), dark_text(Qt::white);
      EXPECT_EQ(toggle->isChecked(), black_view == 0);
      EXPECT_EQ(sample_background_dark(), black_view);
      QImage before = picture_of(p);
      // Column 2 lies left of everything the preview draws: the area frame starts at 10 and the
      // dimension line at 0.075 of the width. It therefore shows the bare background.
      EXPECT_EQ(before.pixelColor(2, p->height() / 2), black_view ? QColor(Qt::black) : QColor(Qt::white));
      EXPECT_GT(count_colour(before, label, black_view ? dark_text : light_text), 10);
      toggle->click();
      EXPECT_EQ(toggle->isChecked(), black_view != 0);
      EXPECT_EQ(sample_background_dark(), black_view == 0 ? 1 : 0);
      QImage after = picture_of(p);
      EXPECT_EQ(after.pixelColor(2, p->height() / 2), black_view ? QColor(Qt::white) : QColor(Qt::black));
      EXPECT_GT(count_colour(after, label, black_view ? light_text : dark_text), 10);
      click(d, 2);
    });
  }
}

TEST_F(MeasureStylesTest, ThePickerDialogFlagIsSetWhileTheDialogRuns) {
  // Starts at a value the flag never takes here, so a dialog that was not shown cannot pass for
  // one with the flag off.
  int32_t while_open = -1;
  when_modal_shown([&while_open](QWidget* w) {
    while_open = picker_dialog_open();
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
  });
  // Runs the menu command, because the flag is set there and not in measure_styles_dlg.
  measure_styles_dialog();
  EXPECT_EQ(while_open, 1);
  EXPECT_EQ(picker_dialog_open(), 0);
}

// A refused pen or background: its text in the status line, the picker
// back on the colour it had, focused; nothing changes.
TEST_F(MeasureStylesTest, RefusedColourPairs) {
  struct Case {
    int32_t picker;
    int32_t text_pen, background;  // working values before
    int choice;                    // position chosen
    int32_t message;
    int kept;                      // the picker's position after
  };
  const Case cases[] = {
      {kTextPen, 1, 2, 1, 1318, 0},   {kTextPen, 1, 0, 7, 1314, 0},        {kTextPen, 1, 0, 8, 1315, 0},
      {kTextBackground, 7, 0, 7, 1316, 6}, {kTextBackground, 7, 3, 8, 1317, 2}, {kTextBackground, 4, 0, 3, 1318, 6},
  };
  // In the first row position 1 is colour 2, equal to the background, so the message is 1318 and
  // the picker returns to position 0 for pen 1. In the fourth, black is refused behind text pen 7,
  // and the picker goes back to position 6, no background.
  for (const Case& c : cases) {
    inquiry_markup_fakes.text_pen = c.text_pen;
    inquiry_markup_fakes.text_bg = c.background;
    run_dialog([&c, this](QDialog* d) {
      choose(d, c.picker, c.choice);
      EXPECT_EQ(status(d), res_text(c.message)) << c.message;
      EXPECT_EQ(get<QComboBox>(d, c.picker)->currentIndex(), c.kept) << c.message;
      EXPECT_EQ(d->focusWidget(), dialog_item(d, c.picker)) << c.message;
      EXPECT_EQ(inquiry_markup_fakes.text_pen, c.text_pen);
      EXPECT_EQ(inquiry_markup_fakes.text_bg, c.background);
      // An accepted choice clears the line.
      choose(d, kDimPen, 3);
      // The dimension pen takes any colour, so choosing one is an easy way to see the message go.
      EXPECT_EQ(status(d), "");
      click(d, 2);
    });
  }
  // Accepted: black text on a yellow background, then no background under
  // the black/white text pen.
  inquiry_markup_fakes.text_pen = 1;
  inquiry_markup_fakes.text_bg = 0;
  run_dialog([](QDialog* d) {
    // The background has to come first: black text with no background is refused, but once yellow,
    // colour 2, is stored the black pen is accepted.
    choose(d, kTextBackground, 1);
    choose(d, kTextPen, 7);
    EXPECT_EQ(status(d), "");
    EXPECT_EQ(inquiry_markup_fakes.text_pen, 257);
    EXPECT_EQ(inquiry_markup_fakes.text_bg, 2);
    click(d, 2);
  });
}

TEST_F(MeasureStylesTest, OkWithTheSameTextAndBackgroundStaysOpen) {
  int32_t result = run_dialog([](QDialog* d) {
    // setCurrentIndex does not emit activated, so the handlers that would refuse the pair are
    // bypassed. Both pickers then hold colour 5, and OK has to catch it itself.
    get<QComboBox>(d, kTextPen)->setCurrentIndex(4);
    get<QComboBox>(d, kTextBackground)->setCurrentIndex(4);
    click(d, 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(status(d), "Error: Text and Background colors cannot be the same.");
    EXPECT_EQ(d->focusWidget(), dialog_item(d, kTextBackground));
    // Position 6 means no background, so the pair now differs and the second OK goes through with
    // 5 and 0.
    get<QComboBox>(d, kTextBackground)->setCurrentIndex(6);
    click(d, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(inquiry_markup_fakes.text_pen, 5);
  EXPECT_EQ(inquiry_markup_fakes.text_bg, 0);
}

TEST_F(MeasureStylesTest, OkWritesTheStylesAndHandsThePensOn) {
  ScopedTraceCapture trace;
  const int32_t result = run_dialog([](QDialog* d) {
    // The clicks flip the defaults: the dimension border goes from 0 to 1, while the area border,
    // the path background and the extension lines go from 1 to 0. The keys not clicked are written
    // as well.
    click(d, 777);
    click(d, 779);
    click(d, 775);
    click(d, 5778);
    // Positions become colour numbers in the file: 13 is written as 106, 4 as 5 and 1 as 2. The
    // arrowhead's number equals its position.
    choose(d, kDimPen, 13);
    choose(d, kTextPen, 4);
    choose(d, kTextBackground, 1);
    choose(d, kArrowheads, 3);
    click(d, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(user_ini(),
            "[Measurement]\nTextBorderDim=1\nTextBorderPath=1\nTextBorderArea=0\nTextBlankBgDim=1\n"
            "TextBlankBgPath=0\nTextBlankBgArea=1\nDimExtensionLines=0\n\n"
            "[Markup]\nDimPen=106\nDimTextPen=5\nDimTextBG=2\nArrowHead=3\n");
  EXPECT_EQ(get_arrow_head(), 3);
  // The pens were handed on exactly once, and the active ones match the choices rather than the
  // values from before the dialog.
  EXPECT_EQ(inquiry_markup_fakes.restored, 1);
  EXPECT_EQ(inquiry_markup_fakes.active_pen, 106);
  EXPECT_EQ(inquiry_markup_fakes.active_text_pen, 5);
  EXPECT_EQ(inquiry_markup_fakes.active_text_bg, 2);
  EXPECT_NE(trace.take().find("refresh_markup_pens"), std::string::npos);
}

TEST_F(MeasureStylesTest, CancelPutsEveryValueBackAndWritesNothing) {
  inquiry_markup_fakes.pen = 2;
  inquiry_markup_fakes.text_pen = 3;
  inquiry_markup_fakes.text_bg = 4;
  const MeasureSettings before = measure_settings;
  const int32_t result = run_dialog([](QDialog* d) {
    // Every flag is flipped, so a field that put_back left out would differ from the copy taken
    // above.
    for (int32_t id : {774, 775, 776, 777, 778, 779, 5778}) click(d, id);
    choose(d, kDimPen, 9);
    choose(d, kTextPen, 0);
    choose(d, kTextBackground, 6);
    choose(d, kArrowheads, 0);
    // Shows that the edits had already reached the live values while the dialog was open. Without
    // this the checks after Cancel would also pass if the controls did nothing.
    EXPECT_EQ(inquiry_markup_fakes.text_pen, 1);
    EXPECT_EQ(measure_settings.extension_lines, 0);
    click(d, 2);
  });
  EXPECT_EQ(result, 2);
  const MeasureSettings& s = measure_settings;
  for (const auto& [now, was] : {std::pair{s.border_dim, before.border_dim}, {s.border_path, before.border_path},
                                 {s.border_area, before.border_area}, {s.blank_dim, before.blank_dim},
                                 {s.blank_path, before.blank_path}, {s.blank_area, before.blank_area},
                                 {s.extension_lines, before.extension_lines}})
    EXPECT_EQ(now, was);
  EXPECT_EQ(inquiry_markup_fakes.pen, 2);
  EXPECT_EQ(inquiry_markup_fakes.text_pen, 3);
  EXPECT_EQ(inquiry_markup_fakes.text_bg, 4);
  EXPECT_EQ(get_arrow_head(), 1);
  // Zero means that the pens never left the dialog; OK would have counted one.
  EXPECT_EQ(inquiry_markup_fakes.restored, 0);
  EXPECT_EQ(user_ini(), "");
}

// The preview painted into an image: the three labels where the sample
// texts put them, the extension lines, the arrowheads and the hatch.
TEST_F(MeasureStylesTest, ThePreviewShowsTheStyles) {
  const int w = 298, h = 218;
  const QColor blue(0, 0, 255);
  inquiry_markup_fakes.pen = 5;       // blue lines
  inquiry_markup_fakes.text_pen = 1;  // red texts
  const auto paint = [&] {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter dc(&image);
    measure_styles_preview(dc, w, h);
    return image;
  };
  // Each label is the sample text of its fraction and size.
  measure_settings.border_dim = measure_settings.border_path = measure_settings.border_area = 0;
  QImage image = paint();
  for (const auto& [text, f, points] :
       {std::tuple{"80.25", 0.05, 13}, std::tuple{"1120.0", 0.75, 13}, std::tuple{"101.50", 0.45, 10}}) {
    const QRect r = sample_rect(text, f, points, w, h);
    // Draws the same text alone on an empty sample, with the blank background that the preview
    // uses by default. The two pictures must then agree pixel for pixel inside the label.
    QImage alone(w, h, QImage::Format_RGB32);
    QPainter dc(&alone);
    draw_sample_background(dc, w, h);
    dc.setFont(create_preview_font(&alone, points));
    QRect unused;
    draw_sample_text(dc, w, h, text, f, 1, 1, 0, 0, 5, unused);
    dc.end();
    // Leaves out the outermost pixels, where the lines drawn up to the label may touch it.
    const QRect inside = r.adjusted(1, 1, -1, -1);
    EXPECT_EQ(image.copy(inside), alone.copy(inside)) << text;
    EXPECT_GT(count_reddish(image, inside), 10) << text;
  }

  // Extension lines: blue columns at both ends of the dimension line, below it.
  const int xl = int(std::lround(0.075 * w)), xr = w - xl, yb = int(std::lround(0.35 * h));
  // Two pixels above the lower end of the extension line. At this size xl is 22, xr is 276 and yb
  // is 76, so the points lie in row 74, well below the dimension line.
  EXPECT_EQ(image.pixelColor(xl, yb - 2), blue);
  EXPECT_EQ(image.pixelColor(xr, yb - 2), blue);
  measure_settings.extension_lines = 0;
  image = paint();
  EXPECT_EQ(image.pixelColor(xl, yb - 2), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(xr, yb - 2), QColor(Qt::white));

  // Arrowheads: with "None" only the line's row is blue beside the ends.
  const QRect dim = sample_rect("80.25", 0.05, 13, w, h);
  // The same middle that the preview computes, with the bottom taken as top plus height;
  // QRect::bottom() would be one less and could shift the row.
  const int ym = int(std::lround(0.5 * (dim.top() + dim.top() + dim.height())));
  set_arrow_head(3);
  image = paint();
  // The window is 6 columns wide and 17 rows high, starting beside the line's end. With the
  // extension lines off, the one-pixel line alone gives exactly 6 blue pixels; a head adds more.
  EXPECT_EQ(count_colour(image, QRect(xl + 1, ym - 8, 6, 17), blue), 6);
  EXPECT_EQ(count_colour(image, QRect(xr - 6, ym - 8, 6, 17), blue), 6);
  for (const int32_t style : {0, 1, 2}) {
    set_arrow_head(style);
    image = paint();
    EXPECT_GT(count_colour(image, QRect(xl + 1, ym - 8, 6, 17), blue), 6) << style;
    EXPECT_GT(count_colour(image, QRect(xr - 6, ym - 8, 6, 17), blue), 6) << style;
  }

  // The area label without a blank background: the hatch runs up to its
  // rectangle and stops there.
  measure_settings.blank_area = 0;
  image = paint();
  const QRect area = sample_rect("1120.0", 0.75, 13, w, h);
  // No blue is left even between the letters, which shows that the background was put back under
  // the label and the text drawn again over it.
  EXPECT_EQ(count_colour(image, area, blue), 0);
  EXPECT_GT(count_reddish(image, area), 10);
  // The strip is 12 pixels wide, the same as the spacing of the hatch lines, so some of the hatch
  // must fall into it. It ends shortly before the label, and the one on the right starts just
  // after it.
  EXPECT_GT(count_colour(image, QRect(area.left() - 14, area.top(), 12, area.height()), blue), 0);
  EXPECT_GT(count_colour(image, QRect(area.right() + 2, area.top(), 12, area.height()), blue), 0);
}

}  // namespace

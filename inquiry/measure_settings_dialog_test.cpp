// The Measurement Settings and Calibration dialogs, driven headless: what
// they show, the samples after each change, the scales OK takes or refuses,
// what "make default" writes, what Cancel puts back, the calibrated scale
// and units, and the whole command with two points picked in the view.
#include "inquiry/measure_settings_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "documents/testing/dialog_test.h"
#include "inquiry/inquiry_commands.h"
#include "inquiry/measure_ini.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/testing/measure_fixture.h"
#include "runtime/dialog_controls.h"
#include "runtime/engine_messages.h"
#include "runtime/folders.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {

// The ids are those of the dialogs' controls; kLength serves in both dialogs. The tests also use
// bare ids: 1 is OK, 2 is Cancel, 589 is the length sample and 588 the area sample.
constexpr int32_t kScaleEdit = 452, kDimlfacValue = 435, kSystem = 434, kFormat = 431, kFormatLabel = 5729;
constexpr int32_t kPrecision = 433, kLength = 578, kArea = 579, kAppend = 5731, kMakeDefault = 5735;
constexpr int32_t kUseDimlfac = 5727, kFixedScale = 5728, kCalibrate = 5734;
constexpr int32_t kDrawingDistance = 576, kRealDistance = 575, kUseScale = 573, kCalculated = 574;
constexpr int32_t kGetFromDrawing = 5753;
// Units by index: metric lengths MM CM M KM, metric areas MM2 CM2 M2 HECT KM2.
constexpr int32_t kMM = 0, kCM = 1, kM = 2, kKM = 3, kMM2 = 0, kCM2 = 1, kM2 = 2, kHect = 3, kKM2 = 4;

// The units lists of the shipped measure.ini.
constexpr const char* kUnitLists =
    "[units_list_length_metric]\nnum=4\n0=MM\n1=CM\n2=M\n3=KM\n"
    "[units_list_length_imp]\nnum=4\n0=INCH\n1=FOOT\n2=YARD\n3=MILE\n"
    "[units_list_area_metric]\nnum=5\n0=MM2\n1=CM2\n2=M2\n3=HECT\n4=KM2\n"
    "[units_list_area_imp]\nnum=5\n0=INCH2\n1=FOOT2\n2=YARD2\n3=ACRE\n4=MILE2\n";

std::string text_of(QDialog* d, int32_t id) { return dlg_get_text(d, id); }

// A text typed into an edit as the user does.
void type(QDialog* d, int32_t id, const char* text) {
  // The cast gives null when the id is missing or names another kind of control. ASSERT then
  // leaves this helper only; the calling test goes on.
  auto* edit = qobject_cast<QLineEdit*>(dialog_item(d, id));
  ASSERT_NE(edit, nullptr) << id;
  edit->setText(text);
  // setText does not emit textEdited, which Qt keeps for typing by the user, so it is emitted by
  // hand to reach what the dialog connects to it.
  emit edit->textEdited(text);
}

// A missing control gives an empty list, so a comparison fails instead of crashing. Labels are
// compared as Latin-1 bytes.
std::vector<std::string> items(QDialog* d, int32_t id) {
  std::vector<std::string> list;
  if (auto* c = qobject_cast<QComboBox*>(dialog_item(d, id)))
    for (int i = 0; i < c->count(); ++i) list.push_back(c->itemText(i).toLatin1().toStdString());
  return list;
}

// Picks entry index of a combo box as the user does.
void pick_entry(QDialog* d, int32_t id, int index) {
  auto* c = qobject_cast<QComboBox*>(dialog_item(d, id));
  ASSERT_NE(c, nullptr) << id;
  c->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, the signal of a choice made by the user, so a slot on
  // that signal would not run without this line.
  emit c->activated(index);
}

// -2 stands for a missing control, since currentIndex itself gives -1 when nothing is selected.
int selected(QDialog* d, int32_t id) {
  auto* c = qobject_cast<QComboBox*>(dialog_item(d, id));
  return c ? c->currentIndex() : -2;
}

// The lookup is used unchecked, so id must name a control the dialog has.
bool enabled(QDialog* d, int32_t id) { return dialog_item(d, id)->isEnabled(); }

// The dialogs work on globals (measure_settings, calibration_state(), MEASURE_COM), so each test
// starts from fresh values and puts fresh ones back afterwards. Both ini files live in the
// fixture's temporary folder, and gtest builds a new fixture for each test.
class MeasureSettingsDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    ensure_qt_app();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_measure_ini_path(tmp_.write("measure.ini", kUnitLists));
    measure_settings = MeasureSettings{};
    measure_settings.own = 1;  // the user's section is not read
    measure_settings.length_metric = kM;
    measure_settings.area_metric = kM2;
    calibration_state() = CalibrationState{};
    MEASURE_COM = MeasureComBlock{};
    // Differs from the default scale of 1.0, so the DIMLFAC field and the scale field cannot be
    // mistaken for each other.
    MEASURE_COM.dimlfac = 0.5;
    // Comes after the path is set, because the units lists are taken from measure.ini here and not
    // when a dialog opens.
    load_measure_settings_c();
  }
  void TearDown() override {
    measure_settings = MeasureSettings{};
    calibration_state() = CalibrationState{};
    MEASURE_COM = MeasureComBlock{};
    // A test may have replaced the units lists, so the full ones are written and loaded again
    // while the path still points to the file; only then are the paths cleared.
    set_measure_ini_path(tmp_.write("measure.ini", kUnitLists));
    load_measure_settings_c();
    set_user_ini_path("");
    set_measure_ini_path("");
  }
  // act gets the open dialog; each act in these tests ends by clicking 1 or 2, and the dialog's
  // result is returned.
  int32_t run_settings(const std::function<void(QDialog*)>& act) {
    return run([] { return measure_settings_dlg(nullptr); }, act);
  }
  int32_t run_calibration(const std::function<void(QDialog*)>& act) {
    return run([] { return calibration_dlg(nullptr); }, act);
  }
  // A file that does not exist reads as an empty string, so comparing with "" checks that nothing
  // was written.
  std::string user_ini() const {
    std::ifstream in(tmp_.file("vtuser.ini"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempDir tmp_;
};

TEST_F(MeasureSettingsDialogTest, TheDialogShowsTheSettingsAndTheRadioButtonsEnableTheirControls) {
  measure_settings.scale = 2.5;
  for (int32_t use_dimlfac : {0, 1}) {
    measure_settings.use_dimlfac = use_dimlfac;
    EXPECT_EQ(run_settings([&](QDialog* d) {
                EXPECT_EQ(d->windowTitle(), "Measurement Settings");
                EXPECT_EQ(text_of(d, kCalibrate), "&Calibrate");
                EXPECT_EQ(get<QRadioButton>(d, kUseDimlfac)->isChecked(), use_dimlfac == 1);
                EXPECT_EQ(get<QRadioButton>(d, kFixedScale)->isChecked(), use_dimlfac == 0);
                // The scale has four decimals whatever the precision; the precision of 2 shapes
                // the samples below, such as "60.00".
                EXPECT_EQ(text_of(d, kScaleEdit), "2.5000");
                EXPECT_EQ(text_of(d, kDimlfacValue), "0.5000");
                EXPECT_EQ(items(d, kSystem), (std::vector<std::string>{"Imperial", "Metric"}));
                EXPECT_EQ(get<QComboBox>(d, kSystem)->currentIndex(), 1);
                EXPECT_EQ(items(d, kLength), (std::vector<std::string>{"mm", "cm", "m", "km"}));
                EXPECT_EQ(get<QComboBox>(d, kLength)->currentIndex(), kM);
                EXPECT_EQ(get<QComboBox>(d, kArea)->currentIndex(), kM2);
                EXPECT_EQ(get<QComboBox>(d, kPrecision)->currentIndex(), 2);
                EXPECT_FALSE(get<QAbstractButton>(d, kMakeDefault)->isChecked());
                // The format is never offered.
                EXPECT_TRUE(dialog_item(d, kFormat)->isHidden());
                EXPECT_TRUE(dialog_item(d, kFormatLabel)->isHidden());
                // The samples are a length of 60 and an area of 60 x 60 = 3600. No unit follows
                // them while append_label is 0.
                EXPECT_EQ(text_of(d, 589), "60.00");
                EXPECT_EQ(text_of(d, 588), "3600.00");
                // Three clicks cross the pair in both directions whichever button starts checked;
                // the first may land on the one already checked.
                for (int32_t click_on : {kFixedScale, kUseDimlfac, kFixedScale}) {
                  click(d, click_on);
                  const bool fixed = click_on == kFixedScale;
                  EXPECT_EQ(measure_settings.use_dimlfac, fixed ? 0 : 1);
                  // Scale edit, its companion 451 and Calibrate belong to the fixed scale; 473 and
                  // the DIMLFAC value belong to the other button. One group is on exactly when the
                  // other is off.
                  for (int32_t id : {kScaleEdit, 451, kCalibrate}) EXPECT_EQ(enabled(d, id), fixed) << id;
                  for (int32_t id : {473, kDimlfacValue}) EXPECT_EQ(enabled(d, id), !fixed) << id;
                }
                click(d, 1);
              }),
              1);
  }
}

TEST_F(MeasureSettingsDialogTest, TheSamplesFollowEveryChange) {
  run_settings([&](QDialog* d) {
    // Step i must give row i of shown, and each step builds on the ones before, so the order
    // counts. With lengths in cm and areas in m2, 60 cm x 60 cm = 3600 cm2 = 0.36 m2; in hectares
    // that is 0.000036, shown as 0.00. Switching to imperial does not convert the 60: it becomes
    // 60 inches.
    const std::function<void()> steps[] = {
        [&] { click(d, kAppend); },
        [&] { choose(d, kLength, kCM); },
        [&] { choose(d, kArea, kCM2); },
        [&] { choose(d, kArea, kHect); },
        [&] { choose(d, kPrecision, 0); },
        [&] { choose(d, kSystem, 0); },
        [&] { choose(d, kPrecision, 3); },
        [&] { click(d, kAppend); },
    };
    // Areas are in the length unit squared, shown in the area unit.
    const std::pair<const char*, const char*> shown[] = {
        {"60.00 m", "3600.00 m\xB2"},
        {"60.00 cm", "0.36 m\xB2"},
        {"60.00 cm", "3600.00 cm\xB2"},
        {"60.00 cm", "0.00 hect"},
        {"60 cm", "0 hect"},
        {"60 \"", "3600 sq.in"},
        {"60.000 \"", "3600.000 sq.in"},
        {"60.000", "3600.000"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
      steps[i]();
      EXPECT_EQ(text_of(d, 589), shown[i].first) << i;
      EXPECT_EQ(text_of(d, 588), shown[i].second) << i;
    }
    click(d, 2);
  });
}

TEST_F(MeasureSettingsDialogTest, StylesAndPensOpensTheStylesDialog) {
  QString title;
  run_settings([&](QDialog* d) {
    // Set up before the click, because the styles dialog is modal and has to be closed from inside
    // this callback. If no dialog opens, title stays empty and the last check fails.
    when_modal_shown([&title](QWidget* w) {
      title = w->windowTitle();
      if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
    });
    click(d, 5738);
    click(d, 2);
  });
  EXPECT_EQ(title, "Measurement Styles /Pens");
}

TEST_F(MeasureSettingsDialogTest, ChoosingMetricMakesTheFormatDecimal) {
  // Starts from imperial units with the architectural format, a pair metric does not offer.
  measure_settings.units_system = 0;
  measure_settings.format = 0;
  measure_settings.precision = 3;
  run_settings([&](QDialog* d) {
    EXPECT_EQ(items(d, kFormat), (std::vector<std::string>{"Architectural", "Decimal"}));
    EXPECT_EQ(get<QComboBox>(d, kPrecision)->count(), 9);
    // 60 inches in the architectural format are 5 feet 0 inches.
    EXPECT_EQ(text_of(d, 589), " 5'-0\"");
    choose(d, kSystem, 1);
    EXPECT_EQ(measure_settings.units_system, 1);
    // The stored format is 1 for decimal even though the metric list has Decimal as its sole
    // entry, at index 0. The list index and the stored value are therefore not the same thing
    // here.
    EXPECT_EQ(measure_settings.format, 1);
    EXPECT_EQ(items(d, kFormat), (std::vector<std::string>{"Decimal"}));
    EXPECT_EQ(get<QComboBox>(d, kPrecision)->count(), 13);
    // The precision list grows from 9 to 13 entries, and the chosen precision of 3 survives the
    // refill.
    EXPECT_EQ(get<QComboBox>(d, kPrecision)->currentIndex(), 3);
    EXPECT_EQ(items(d, kLength), (std::vector<std::string>{"mm", "cm", "m", "km"}));
    EXPECT_EQ(text_of(d, 589), "60.000");
    click(d, 1);
  });
  EXPECT_EQ(measure_settings.format, 1);
  EXPECT_EQ(measure_settings.units_system, 1);
}

TEST_F(MeasureSettingsDialogTest, OkTakesAFixedScaleOnlyInRange) {
  struct Case {
    int32_t use_dimlfac;
    const char* typed;
    bool taken;
    double scale;
  };
  // The limits themselves are refused: 0.00001 and 1000000 fail while 0.00002 and 999999 pass. A
  // comma is read as the decimal point, and "nan" is refused like other text. In the last row
  // DIMLFAC is in use, so the unreadable text is not checked and the scale stays 1.0.
  const Case cases[] = {
      {0, "2.5", true, 2.5},       {0, "2,5", true, 2.5},         {0, "999999", true, 999999.0},
      {0, "0.00002", true, 0.00002}, {0, "abc", false, 1.0},       {0, "", false, 1.0},
      {0, "0", false, 1.0},         {0, "-3", false, 1.0},          {0, "0.00001", false, 1.0},
      {0, "1000000", false, 1.0},   {0, "nan", false, 1.0},         {1, "abc", true, 1.0},
  };
  for (const Case& c : cases) {
    // An accepted OK leaves its values in the global settings, so each case sets them again.
    measure_settings.scale = 1.0;
    measure_settings.precision = 2;
    measure_settings.use_dimlfac = c.use_dimlfac;
    bool stayed_open = false;
    const int32_t result = run_settings([&](QDialog* d) {
      type(d, kScaleEdit, c.typed);
      // A second change tells the outcomes apart: 4 remains after an accepted OK, and the Cancel
      // that follows a refusal brings back 2.
      choose(d, kPrecision, 4);
      click(d, 1);
      // An accepted OK has hidden the dialog by now; a refused one leaves it open, and it then
      // needs the Cancel below to end the run.
      stayed_open = d->isVisible();
      if (stayed_open) {
        EXPECT_EQ(text_of(d, kDialogStatusControl), "Value out of range: ") << c.typed;
        EXPECT_EQ(measure_settings.scale, 1.0) << c.typed;
        click(d, 2);
      }
    });
    EXPECT_EQ(stayed_open, !c.taken) << c.typed;
    EXPECT_EQ(result, c.taken ? 1 : 2) << c.typed;
    EXPECT_DOUBLE_EQ(measure_settings.scale, c.scale) << c.typed;
    EXPECT_EQ(measure_settings.precision, c.taken ? 4 : 2) << c.typed;
  }
  // None of the cases ticks "make default", so even the accepted scales leave the user's file
  // unwritten.
  EXPECT_EQ(user_ini(), "");
}

TEST_F(MeasureSettingsDialogTest, MakeDefaultWritesTheUsersMeasurementSection) {
  // The units are stored by index: 1 is CM and 3 is HECT. The imperial ones are written too,
  // though metric is in use.
  const std::string rest =
      "UnitsSystem=1\nFormat=1\nUnitsTypeImp=1\nUnitsPrecision=3\nAppendUnitsLabel=1\nUnitsLenMetric=1\n"
      "UnitsLenImp=0\nUnitsAreaMetric=3\nUnitsAreaImp=0\n";
  for (int32_t use_dimlfac : {0, 1}) {
    // Each pass starts without the file, so the whole text can be compared.
    std::remove(tmp_.file("vtuser.ini").c_str());
    // The click on kAppend toggles the box and OK keeps the result, so without this reset the
    // second pass would switch the label off and write 0.
    measure_settings.append_label = 0;
    measure_settings.use_dimlfac = use_dimlfac;
    run_settings([&](QDialog* d) {
      type(d, kScaleEdit, "12.5");
      choose(d, kPrecision, 3);
      click(d, kAppend);
      choose(d, kLength, kCM);
      choose(d, kArea, kHect);
      click(d, kMakeDefault);
      click(d, 1);
    });
    const std::string ini = user_ini();
    // The Scale line, with six decimals, is written only for a fixed scale. With DIMLFAC in use
    // the typed 12.5 does not reach the file.
    EXPECT_EQ(ini, "[Measurement]\n" + std::string(use_dimlfac == 0 ? "Scale=12.500000\n" : "") + rest)
        << use_dimlfac;
  }
}

TEST_F(MeasureSettingsDialogTest, CancelPutsTheSettingsBackButKeepsTheUnits) {
  measure_settings.scale = 3.0;
  EXPECT_EQ(run_settings([&](QDialog* d) {
              type(d, kScaleEdit, "7");
              click(d, kUseDimlfac);
              click(d, kAppend);
              choose(d, kPrecision, 5);
              choose(d, kLength, kKM);
              choose(d, kArea, kHect);
              // Chosen last, because the unit lists follow the system: the picks above must still
              // go to the metric units.
              choose(d, kSystem, 0);
              click(d, 2);
            }),
            2);
  const MeasureSettings& s = measure_settings;
  EXPECT_EQ(s.scale, 3.0);
  EXPECT_EQ(s.use_dimlfac, 0);
  EXPECT_EQ(s.append_label, 0);
  EXPECT_EQ(s.precision, 2);
  EXPECT_EQ(s.units_system, 1);
  // The length and area units are the exception to Cancel: the new picks stay, while the system
  // itself is metric again.
  EXPECT_EQ(s.length_metric, kKM);
  EXPECT_EQ(s.area_metric, kHect);
  EXPECT_EQ(user_ini(), "");
}

TEST_F(MeasureSettingsDialogTest, TheCalibrationShowsTheScaleOfTheTwoDistances) {
  struct Case {
    const char* drawing;
    const char* real;
    const char* scale;
  };
  // The scale is real distance over drawing distance: 10 / 2 = 5 and 1.5 / 4 = 0.375. The small
  // 0.001 / 2 = 0.0005 is shown with six decimals instead of four. In the last two rows the
  // drawing distance stays at 1, so 3 / 1 = 3.
  const Case cases[] = {
      {"2", "10", "5.0000"}, {"2", "0.001", "0.000500"}, {"4,0", "1,5", "0.3750"},
      // A distance that does not read or is too small is ignored.
      {"x", "3", "3.0000"},  {"0.0000001", "3", "3.0000"},
  };
  for (const Case& c : cases) {
    run_calibration([&](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), "Calibration / Calculate Scale");
      EXPECT_EQ(text_of(d, 5754), "Calculated Scale  =  1 : ");
      // Holds on the later passes too: a distance typed and then cancelled does not carry over to
      // the next run.
      EXPECT_EQ(text_of(d, kDrawingDistance), "1.0000");
      type(d, kDrawingDistance, c.drawing);
      type(d, kRealDistance, c.real);
      EXPECT_EQ(text_of(d, kUseScale), c.scale) << c.drawing << " " << c.real;
      EXPECT_EQ(text_of(d, kCalculated), c.scale) << c.drawing << " " << c.real;
      click(d, 2);
    });
  }
}

TEST_F(MeasureSettingsDialogTest, TheCalibrationStartsFromTheKeptScaleText) {
  measure_settings.scale = 4.0;
  // The kept text becomes the real distance, and over a drawing distance of 1 it is also the
  // scale, 2.5000. Text that does not read, or reads as zero, gives way to the current scale of 4.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"2,5", "2,5", "2.5000"}, {"abc", "4.0000", "4.0000"}, {"0", "4.0000", "4.0000"}};
  for (const auto& [kept, real, scale] : cases) {
    calibration_state().scale_text = kept;
    run_calibration([&](QDialog* d) {
      EXPECT_EQ(text_of(d, kRealDistance), real) << kept;
      EXPECT_EQ(text_of(d, kUseScale), scale) << kept;
      click(d, 2);
    });
  }
}

TEST_F(MeasureSettingsDialogTest, CalibrationOkRefusesAScaleOutOfRange) {
  calibration_state().scale_text = "2";
  bool stayed_open = false;
  EXPECT_EQ(run_calibration([&](QDialog* d) {
              // A refusal leaves the dialog open, so one run tries every bad value in turn. They
              // go straight into the scale field, not through the two distances.
              for (const char* bad : {"0", "abc", "1e10", "-1e-11"}) {
                type(d, kUseScale, bad);
                click(d, 1);
                stayed_open = d->isVisible();
                EXPECT_TRUE(stayed_open) << bad;
                EXPECT_EQ(text_of(d, kDialogStatusControl), "Value out of range: ") << bad;
              }
              type(d, kUseScale, "0,25");
              click(d, 1);
            }),
            1);
  EXPECT_TRUE(stayed_open);
  // The accepted text is kept with a point, though it was typed with a comma.
  EXPECT_EQ(calibration_state().scale_text, "0.25");
}

TEST_F(MeasureSettingsDialogTest, TheAreaUnitFollowsACalibratedLengthUnitItMatched) {
  struct Case {
    int32_t length, area, chosen, area_after;
  };
  // The area unit moves along only if it was the square of the old length unit. M with HECT and CM
  // with M2 do not match, so their area stays. KM is 3 but KM2 is 4, as HECT sits between, so
  // matching cannot go by equal index.
  const Case cases[] = {{kM, kM2, kMM, kMM2},  {kM, kHect, kMM, kHect}, {kKM, kKM2, kCM, kCM2},
                        {kMM, kMM2, kKM, kKM2}, {kCM, kM2, kKM, kM2}};
  for (const Case& c : cases) {
    // k refers to the global state, so assigning to it resets what the dialog will read.
    CalibrationState& k = calibration_state();
    k = CalibrationState{};
    k.length_metric = c.length;
    k.area_metric = c.area;
    run_calibration([&](QDialog* d) {
      EXPECT_EQ(get<QComboBox>(d, kLength)->currentIndex(), c.length);
      choose(d, kLength, c.chosen);
      click(d, 1);
    });
    EXPECT_EQ(k.length_metric, c.chosen) << c.length << " " << c.area;
    EXPECT_EQ(k.area_metric, c.area_after) << c.length << " " << c.area;
  }
}

TEST_F(MeasureSettingsDialogTest, TheCombosOfferTheUnitsOfTheUnitsFile) {
  // The list is short and in reverse order, so a combo index no longer equals the unit's number:
  // entry 0 is CM (1) and entry 1 is MM (0).
  tmp_.write("measure.ini", "[units_list_length_metric]\nnum=2\n0=CM\n1=MM\n");
  load_measure_settings_c();
  calibration_state().length_metric = kMM;
  run_calibration([&](QDialog* d) {
    EXPECT_EQ(items(d, kLength), (std::vector<std::string>{"cm", "mm"}));
    EXPECT_EQ(get<QComboBox>(d, kLength)->currentIndex(), 1);
    choose(d, kLength, 0);
    click(d, 1);
  });
  // Entry 0 was picked, yet the stored value is 1: the dialog maps the entry through the list.
  EXPECT_EQ(calibration_state().length_metric, kCM);

  measure_settings.length_metric = kMM;
  run_settings([&](QDialog* d) {
    EXPECT_EQ(items(d, kLength), (std::vector<std::string>{"cm", "mm"}));
    choose(d, kLength, 0);
    EXPECT_EQ(measure_settings.length_metric, kCM);
    click(d, 1);
  });
  EXPECT_EQ(measure_settings.length_metric, kCM);
}

// The whole command over the view: two dialogs alternating, points picked
// in the view between them.
class MeasureSettingsCommandTest : public MeasureTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the lines below override its settings and drop its event
    // hook; TearDown runs in the opposite order.
    MeasureTest::SetUp();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_measure_ini_path(tmp_.write("measure.ini", kUnitLists));
    load_measure_settings_c();
    calibration_state() = CalibrationState{};
    measure_settings.length_metric = kM;
    measure_settings.area_metric = kM2;
    // The dialogs' own waits take no scripted action.
    QObject::disconnect(waiting_);
  }
  void TearDown() override {
    calibration_state() = CalibrationState{};
    set_user_ini_path("");
    set_measure_ini_path("");
    MeasureTest::TearDown();
  }
  // The locate waits take the scripted actions from now on.
  void script_the_locate() {
    // Empties the input rings so that nothing left from before is taken for a picked point.
    flush_input_rings(kRingSize);
    // aboutToBlock fires whenever the event loop is about to wait, and step() then plays the next
    // scripted action. The connection is kept in waiting_ so that next_dialog can cut it.
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] { step(); });
  }
  // The next modal dialog gets act, with the locate script paused.
  void next_dialog(std::function<void(QDialog*)> act) {
    // act is copied because it runs later, when the dialog appears; this call returns at once.
    when_modal_shown([this, act](QWidget* w) {
      // A modal dialog has its own event loop, whose waits would otherwise use up clicks meant for
      // the view.
      QObject::disconnect(waiting_);
      auto* d = qobject_cast<QDialog*>(w);
      ASSERT_NE(d, nullptr);
      act(d);
    });
  }
  static void press(QDialog* d, int32_t id) {
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id))) b->click();
    else ADD_FAILURE() << id;
  }
};

TEST_F(MeasureSettingsCommandTest, PointsPickedInTheViewCalibrateTheScale) {
  // A separate copy of the pixels, so that drawing on the view later does not change it.
  const QImage before = graphics_device.front.copy();
  std::vector<std::string> seen;
  // The callbacks nest because each must register the next one before pressing the button that
  // closes its own dialog. The order is settings, calibration, picking, calibration again,
  // settings.
  next_dialog([&](QDialog* settings) {
    seen.push_back(settings->windowTitle().toStdString());
    next_dialog([&](QDialog* calibration) {
      seen.push_back(calibration->windowTitle().toStdString());
      EXPECT_EQ(text_of(calibration, kDrawingDistance), "1.0000");
      next_dialog([&](QDialog* again) {
        // The picks at (10, 10) and (10, 14) are 4 apart; with a real distance of 10 the scale
        // becomes 10 / 4 = 2.5.
        EXPECT_EQ(text_of(again, kDrawingDistance), "4.0000");
        EXPECT_EQ(calibration_state().marked_points, 2);
        type(again, kRealDistance, "10");
        EXPECT_EQ(text_of(again, kUseScale), "2.5000");
        pick_entry(again, kLength, kMM);
        next_dialog([&](QDialog* back) {
          seen.push_back(back->windowTitle().toStdString());
          EXPECT_EQ(text_of(back, kScaleEdit), "2.5000");
          // This tick and the precision of 3 were chosen before Calibrate was pressed, so they
          // have to outlive the calibration.
          EXPECT_TRUE(qobject_cast<QAbstractButton*>(dialog_item(back, kMakeDefault))->isChecked());
          EXPECT_EQ(selected(back, kPrecision), 3);
          EXPECT_EQ(selected(back, kLength), kMM);
          press(back, 1);
        });
        press(again, 1);
      });
      // The script is armed before the button is pressed, because the picking starts as soon as
      // this dialog is gone.
      script_the_locate();
      clicks({{10, 10}, {10, 14}});
      press(calibration, kGetFromDrawing);
    });
    pick_entry(settings, kPrecision, 3);
    press(settings, kMakeDefault);
    press(settings, kCalibrate);
  });
  // Set to a nonzero value so that the last check can see the command clear it.
  XJMENU.popup_state = 1;
  measure_settings_command();
  // Four dialogs run but three titles are recorded, as the second calibration adds none.
  EXPECT_EQ(seen, (std::vector<std::string>{"Measurement Settings", "Calibration / Calculate Scale",
                                            "Measurement Settings"}));
  EXPECT_DOUBLE_EQ(measure_settings.scale, 2.5);
  EXPECT_EQ(measure_settings.length_metric, kMM);
  // M2 matched M, so choosing MM in the calibration has moved the area unit to MM2 as well.
  EXPECT_EQ(measure_settings.area_metric, kMM2);
  EXPECT_EQ(measure_settings.precision, 3);
  std::ifstream ini(tmp_.file("vtuser.ini"));
  std::stringstream written;
  written << ini.rdbuf();
  EXPECT_NE(written.str().find("Scale=2.500000\n"), std::string::npos) << written.str();
  EXPECT_NE(written.str().find("UnitsLenMetric=0\nUnitsLenImp=0\nUnitsAreaMetric=0\n"), std::string::npos)
      << written.str();
  EXPECT_EQ(calibration_state().marked_points, 0);
  // Both point markers are erased by the end, and the view matches the earlier copy pixel for
  // pixel.
  EXPECT_TRUE(graphics_device.front == before) << "point markers left on the view";
  EXPECT_EQ(XJMENU.popup_state, 0);
}

TEST_F(MeasureSettingsCommandTest, EndingThePickingKeepsTheDistanceAndMarksNothing) {
  const QImage before = graphics_device.front.copy();
  // Ended at the first point, or at the second.
  for (int32_t points_before_end : {0, 1}) {
    next_dialog([&](QDialog* settings) {
      next_dialog([&](QDialog* calibration) {
        // Differs from the default of 1, so the next dialog shows whether the typed distance
        // survived the abandoned picking.
        type(calibration, kDrawingDistance, "3");
        next_dialog([&](QDialog* again) {
          EXPECT_EQ(text_of(again, kDrawingDistance), "3.0000") << points_before_end;
          EXPECT_EQ(calibration_state().marked_points, 0) << points_before_end;
          // Cancelling the calibration leads back to the settings dialog, so that one needs its
          // own callback to close it.
          next_dialog([&](QDialog* back) { press(back, 2); });
          press(again, 2);
        });
        script_the_locate();
        if (points_before_end == 1) clicks({{10, 10}});
        // The right button ends the picking: at the first point when nothing was clicked, at the
        // second after one click.
        click(kRight);
        press(calibration, kGetFromDrawing);
      });
      press(settings, kCalibrate);
    });
    measure_settings_command();
    EXPECT_DOUBLE_EQ(measure_settings.scale, 1.0);
    // Holds after a single pick as well, so a marker drawn for the first point has to be erased
    // when the picking is broken off.
    EXPECT_TRUE(graphics_device.front == before) << "point markers left on the view " << points_before_end;
  }
}

}  // namespace

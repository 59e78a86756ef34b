// Measure > Settings / Calibrate: the Measurement Settings dialog edits the
// scale (fixed, or the drawing's DIMLFAC), the units system, precision,
// length and area units and the unit label, with samples that follow every
// change, and can make them the user's defaults; its Calibrate button leads
// through the Calibration dialog, which works out a scale from a distance in
// the drawing, typed or picked with two points, and the real distance it
// stands for.
#include "inquiry/measure_settings_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <cstdio>
#include <memory>
#include <strings.h>

#include "documents/preference_dialogs.h"
#include "inquiry/inquiry_commands.h"
#include "inquiry/measure_settings.h"
#include "inquiry/point_report.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/engine_messages.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/upcalls.h"

namespace {

// Runs two modal dialogs in turn, driven by measure_settings_command. The settings dialog writes
// each choice straight into measure_settings, so that the samples can be formatted from it. Each
// dialog object is gone before the next opens, so whatever must pass between them travels in
// calibration, whose flags also tell the command what to do next. A calibrated scale goes back as
// text and becomes the measuring scale only when OK of the settings dialog accepts it.
constexpr int32_t kSettingsDialog = 5725, kCalibrationDialog = 5750;
constexpr int32_t kUseDimlfac = 5727, kFixedScale = 5728, kScaleEdit = 452, kScaleLabel = 451;
constexpr int32_t kDimlfacLabel = 473, kDimlfacValue = 435, kCalibrate = 5734, kAppendLabel = 5731;
constexpr int32_t kSystemCombo = 434, kFormatCombo = 431, kPrecisionCombo = 433, kLengthCombo = 578,
                  kAreaCombo = 579;
constexpr int32_t kMakeDefault = 5735, kStylesButton = 5738, kLengthSample = 589, kAreaSample = 588;
constexpr int32_t kDrawingDistance = 576, kRealDistance = 575, kUseScale = 573, kCalculatedScale = 574;
constexpr int32_t kGetFromDrawing = 5753;
constexpr int32_t kOutOfRange = 1261;
constexpr int32_t kMetric = 1, kImperial = 0;
constexpr int32_t kMostScaleText = 63;

// Outlives the dialogs; the command resets it at its start, except for the count of marked points.
CalibrationState calibration;

// A typed number, a decimal comma read as a point: true and the value when
// the text starts with one.
bool read_number(std::string text, double& value) {
  for (char& c : text)
    if (c == ',') c = '.';
  double v = 0;
  // Text after the number is ignored, so "12 mm" reads as 12 and "2,5" as 2.5. On failure value is
  // not touched, which callers use to keep an earlier number.
  if (std::sscanf(text.c_str(), "%lf", &v) != 1) return false;
  value = v;
  return true;
}

std::string fixed(const char* format, double value) {
  char text[64];
  // The format must take exactly one double; longer results are cut at 63 characters.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The first unit the list offers whose label is text (ignoring case): true
// and its index, or false.
bool find_offered_unit(int32_t table, const std::string& text, int32_t& unit) {
  // When nothing matches, unit keeps its value, so an empty list or an unknown label leaves the
  // setting alone.
  const OfferedUnits& list = offered_units(table);
  for (int32_t i = 0; i < list.count; ++i)
    if (strcasecmp(unit_label(table, list.units[i]).c_str(), text.c_str()) == 0) {
      unit = list.units[i];
      return true;
    }
  return false;
}

// Latin-1 matches the bytes of the unit labels: the superscript two is the single byte 0xB2 there,
// and UTF-8 text would not compare equal.
std::string combo_text(QComboBox* combo) { return combo->currentText().toLatin1().toStdString(); }

// The combo's label looked up in the system's length units: the found unit
// goes to metric or imperial; nothing found leaves both.
void find_length_unit(const std::string& text, int32_t system, int32_t& metric_unit, int32_t& imperial_unit) {
  // Only the unit of the given system can change; the other system's choice is kept for a later
  // switch.
  if (system == kMetric)
    find_offered_unit(kLengthMetric, text, metric_unit);
  else
    find_offered_unit(kLengthImperial, text, imperial_unit);
}

void find_area_unit(const std::string& text, int32_t system, int32_t& metric_unit, int32_t& imperial_unit) {
  if (system == kMetric)
    find_offered_unit(kAreaMetric, text, metric_unit);
  else
    find_offered_unit(kAreaImperial, text, imperial_unit);
}

// The labels of the units a list offers, the given unit selected (the first
// when it is not offered).
void fill_unit_combo(QComboBox* combo, int32_t table, int32_t unit) {
  combo->clear();
  const OfferedUnits& list = offered_units(table);
  int selected = 0;
  for (int32_t i = 0; i < list.count; ++i) {
    combo->addItem(QString::fromLatin1(unit_label(table, list.units[i]).c_str()));
    // The combo row is a place in the offered list, not a unit index: if the list offers units 2
    // and 0, unit 0 is row 1. That is why choices are later looked up by label.
    if (list.units[i] == unit) selected = i;
  }
  // An empty list leaves no selection, and the empty text then matches no unit.
  if (list.count > 0) combo->setCurrentIndex(selected);
}

void fill_unit_combos(QComboBox* length, QComboBox* area) {
  const MeasureSettings& s = measure_settings;
  if (measure_units_metric()) {
    fill_unit_combo(length, kLengthMetric, s.length_metric);
    fill_unit_combo(area, kAreaMetric, s.area_metric);
  } else {
    fill_unit_combo(length, kLengthImperial, s.length_imperial);
    fill_unit_combo(area, kAreaImperial, s.area_imperial);
  }
}

// The format combo of the system ("Architectural" only for imperial) with
// the format selected, and the precision samples of the format with the
// precision selected.
void fill_format_combos(QComboBox* format, QComboBox* precision) {
  const MeasureSettings& s = measure_settings;
  fill_units_type_combo(format);
  if (measure_units_metric()) {
    // With "Architectural" gone, row 0 means decimal under metric but architectural under
    // imperial. Code that reads this combo must therefore test the system first.
    format->removeItem(0);
    format->setCurrentIndex(0);
  } else {
    format->setCurrentIndex(s.format == 0 ? 0 : 1);
  }
  fill_precision_combo(precision, s.format);
  // Only the selection is held to the rows there are; s.precision keeps its value until OK or a
  // choice in a combo takes the row shown.
  precision->setCurrentIndex(s.precision < precision->count() ? s.precision : precision->count() - 1);
}

void show_measure_samples(QDialog* d) {
  // The second sample is the square of the first, 60 times 60, so the two lines show a side and
  // the area of its square.
  dlg_set_text(d, kLengthSample, format_length(60.0));
  dlg_set_text(d, kAreaSample, format_area(3600.0));
}

// The scale edit, its label and Calibrate go with the fixed scale; the
// DIMLFAC label and value with DIMLFAC.
void enable_scale_controls(QDialog* d) {
  // Any value other than 1 counts as the fixed scale, the same test that OK uses.
  const bool fixed_scale = measure_settings.use_dimlfac != 1;
  for (int32_t id : {kScaleEdit, kScaleLabel, kCalibrate})
    if (QWidget* w = dialog_item(d, id)) w->setEnabled(fixed_scale);
  for (int32_t id : {kDimlfacLabel, kDimlfacValue})
    if (QWidget* w = dialog_item(d, id)) w->setEnabled(!fixed_scale);
}

// Called before the dialog closes, while its controls can still be read. The units system needs no
// copy, because calibration does not change it and it stays in measure_settings.
void save_measure_dialog_state(QDialog* d, QComboBox* precision, QCheckBox* make_default) {
  const MeasureSettings& s = measure_settings;
  CalibrationState& c = calibration;
  c.format = s.format;
  c.precision = precision->currentIndex() >= 0 ? precision->currentIndex() : s.precision;
  c.append_label = s.append_label;
  c.use_dimlfac = s.use_dimlfac;
  c.length_metric = s.length_metric;
  c.length_imperial = s.length_imperial;
  c.area_metric = s.area_metric;
  c.area_imperial = s.area_imperial;
  // Kept as typed, without a check, so that an unfinished entry comes back unchanged if the
  // calibration is cancelled.
  c.scale_text = dlg_get_text(d, kScaleEdit).substr(0, kMostScaleText);
  c.make_default = make_default->isChecked() ? 1 : 0;
}

// This is how a unit chosen in the calibration dialog reaches measure_settings: that dialog
// changes only the copies in calibration. The scale is not among them, as its text goes to the
// edit field and is checked by OK.
void restore_measure_dialog_state() {
  MeasureSettings& s = measure_settings;
  const CalibrationState& c = calibration;
  s.format = c.format;
  s.precision = c.precision;
  s.append_label = c.append_label;
  s.use_dimlfac = c.use_dimlfac;
  s.length_metric = c.length_metric;
  s.length_imperial = c.length_imperial;
  s.area_metric = c.area_metric;
  s.area_imperial = c.area_imperial;
}

void write_measure_defaults() {
  const MeasureSettings& s = measure_settings;
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Measurement");
  // With DIMLFAC in use the scale field was not checked or taken, so the scale already in the
  // user's file is left alone.
  if (s.use_dimlfac != 1) ini_write_double("Scale", s.scale);
  ini_write_int("UnitsSystem", s.units_system);
  ini_write_int("Format", s.format);
  ini_write_int("UnitsTypeImp", s.units_type_imp);
  ini_write_int("UnitsPrecision", s.precision);
  ini_write_int("AppendUnitsLabel", s.append_label);
  ini_write_int("UnitsLenMetric", s.length_metric);
  ini_write_int("UnitsLenImp", s.length_imperial);
  ini_write_int("UnitsAreaMetric", s.area_metric);
  ini_write_int("UnitsAreaImp", s.area_imperial);
}

// The values Cancel puts back.
struct SettingsBefore {
  // The initialisers read measure_settings when the object is created, so the place of its
  // declaration decides which values are put back.
  int32_t use_dimlfac = measure_settings.use_dimlfac;
  double scale = measure_settings.scale;
  int32_t append_label = measure_settings.append_label, format = measure_settings.format;
  int32_t precision = measure_settings.precision, system = measure_settings.units_system;
  void put_back() const {
    MeasureSettings& s = measure_settings;
    s.use_dimlfac = use_dimlfac;
    s.scale = scale;
    s.append_label = append_label;
    s.format = format;
    s.precision = precision;
    s.units_system = system;
  }
};

void set_control_texts(QDialog* d, int32_t dialog, int32_t first, int32_t last) {
  d->setWindowTitle(QString::fromLatin1(res_text(dialog)));
  // A control and its text share one number, so the range may have gaps: an id without a control
  // or without a string is passed over.
  for (int32_t id = first; id <= last; ++id)
    if (dialog_item(d, id) != nullptr && find_res_string(id) != nullptr) dlg_set_text(d, id, res_text(id));
  dlg_set_button_texts(d, 1, 1, 0);
}

// Gives null both for a missing control and for one of another type, so callers have one test to
// make.
template <class W>
W* control(QDialog* d, int32_t id) {
  return qobject_cast<W*>(dialog_item(d, id));
}

// The calibrated scale as the calibration dialog shows it: six decimals
// below 0.001, else four.
void show_calibrated_scale(QDialog* d) {
  CalibrationState& c = calibration;
  // A drawing distance of 2.5 that stands for 100 gives 40. The divisor cannot be zero: it starts
  // at 1.0, and typed or picked distances of 1e-6 or less are not taken.
  const double scale = c.real_distance / c.drawing_distance;
  const std::string text = fixed(scale < 0.001 ? "%0.6lf" : "%0.4lf", scale);
  // OK reads the scale back from this field, so the accepted value has the decimals shown: 1 over
  // 3 becomes 0.3333, and 1 over 5000 shows as 0.000200.
  dlg_set_text(d, kUseScale, text);
  dlg_set_text(d, kCalculatedScale, text);
}

// Refers to the copy in calibration, not to measure_settings, so a change takes effect only when
// the settings dialog opens again.
int32_t& kept_length_unit() { return measure_units_metric() ? calibration.length_metric : calibration.length_imperial; }
int32_t& kept_area_unit() { return measure_units_metric() ? calibration.area_metric : calibration.area_imperial; }

// A new length unit of the calibration: the area unit that went with the
// old one (the same index up to 2, or length 3 with area 4) follows it.
void take_calibrated_length_unit(int32_t unit) {
  int32_t& length = kept_length_unit();
  int32_t& area = kept_area_unit();
  // Must be worked out before length is overwritten. Area index 3 is hectares or acres, which have
  // no matching length unit, so length 3 (km or miles) pairs with area 4.
  const bool matched = (length >= 0 && length <= 2 && area == length) || (length == 3 && area == 4);
  // From length 2 with area 2, a new unit 3 moves the area to 4; from length 1 with area 3 there
  // was no match, and the area stays 3.
  if (matched && unit >= 0 && unit <= 3) area = unit == 3 ? 4 : unit;
  length = unit;
}

void remove_point_markers() {
  REMOVE_PT_HILITES(calibration.marked_points);
  // Zeroed so that the next call does not ask for the same markers again.
  calibration.marked_points = 0;
}

}  // namespace

CalibrationState& calibration_state() { return calibration; }

// Returns 1 for OK and for Calibrate alike, and 2 for Cancel, a closed window or a dialog that
// could not be set up. The command tells Calibrate from OK by calibrate_requested, not by the
// result.
int32_t measure_settings_dlg(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kSettingsDialog, owner));
  if (!dialog) return 2;
  QDialog* d = dialog.get();
  set_control_texts(d, kSettingsDialog, 5726, 5738);
  const SettingsBefore before;
  CalibrationState& c = calibration;
  auto* make_default = control<QCheckBox>(d, kMakeDefault);
  auto* system = control<QComboBox>(d, kSystemCombo);
  auto* format = control<QComboBox>(d, kFormatCombo);
  auto* precision = control<QComboBox>(d, kPrecisionCombo);
  auto* length = control<QComboBox>(d, kLengthCombo);
  auto* area = control<QComboBox>(d, kAreaCombo);
  auto* append = control<QCheckBox>(d, kAppendLabel);
  auto* use_dimlfac = control<QRadioButton>(d, kUseDimlfac);
  auto* fixed_scale = control<QRadioButton>(d, kFixedScale);
  // Tested once here, so the handlers below can use these pointers without a check. The buttons
  // are optional and are tested where they are connected.
  if (!make_default || !system || !format || !precision || !length || !area || !append || !use_dimlfac ||
      !fixed_scale)
    return 2;
  MeasureSettings& s = measure_settings;
  // Comes before any control is filled, since the controls are filled from measure_settings.
  if (c.back_from_calibration == 1) restore_measure_dialog_state();
  make_default->setChecked(c.back_from_calibration == 1 && c.make_default != 0);

  (s.use_dimlfac == 1 ? use_dimlfac : fixed_scale)->setChecked(true);
  enable_scale_controls(d);
  append->setChecked(s.append_label != 0);
  fill_unit_combos(length, area);
  // After a calibration this is the text it accepted, or the text saved before it if it was
  // cancelled.
  dlg_set_text(d, kScaleEdit, c.back_from_calibration == 1 ? c.scale_text : fixed("%0.4lf", s.scale));
  dlg_set_text(d, kDimlfacValue, fixed("%0.4lf", get_dimlfac()));
  fill_units_system_combo(system);
  // Row 0 is imperial and row 1 metric; the handler of this combo relies on the same order.
  system->setCurrentIndex(measure_units_metric() ? 1 : 0);
  fill_format_combos(format, precision);
  show_measure_samples(d);

  // The handlers use clicked and activated, which setting a control from code does not emit. So
  // they can refill combos without setting each other off.
  QObject::connect(use_dimlfac, &QRadioButton::clicked, d, [d] {
    measure_settings.use_dimlfac = 1;
    enable_scale_controls(d);
  });
  QObject::connect(fixed_scale, &QRadioButton::clicked, d, [d] {
    measure_settings.use_dimlfac = 0;
    enable_scale_controls(d);
  });
  QObject::connect(append, &QCheckBox::clicked, d, [d] {
    MeasureSettings& m = measure_settings;
    // Flips the stored value instead of reading the box; the two agree because the box was set
    // from this value when the dialog was filled.
    m.append_label = m.append_label != 0 ? 0 : 1;
    show_measure_samples(d);
  });
  QObject::connect(system, &QComboBox::activated, d, [=](int index) {
    MeasureSettings& m = measure_settings;
    const int32_t chosen = index == 1 ? kMetric : kImperial;
    if (chosen == (measure_units_metric() ? kMetric : kImperial)) return;
    // Must change before the refills, which choose their tables and formats by the system in
    // force.
    m.units_system = chosen;
    // Metric offers no architectural format, so an architectural setting must not survive the
    // switch.
    if (chosen == kMetric) m.format = 1;
    fill_format_combos(format, precision);
    fill_unit_combos(length, area);
    show_measure_samples(d);
  });
  QObject::connect(format, &QComboBox::activated, d, [=](int index) {
    if (measure_units_metric()) return;
    MeasureSettings& m = measure_settings;
    m.format = index == 0 ? 0 : 1;
    // Taken before the refill replaces the rows. The number carries over with a new meaning: 3
    // decimals become 3 fraction bits, that is eighths.
    if (precision->currentIndex() >= 0) m.precision = precision->currentIndex();
    fill_format_combos(format, precision);
    show_measure_samples(d);
  });
  QObject::connect(precision, &QComboBox::activated, d, [d](int index) {
    // The row number is itself the precision, so the samples must be listed from 0 upwards without
    // gaps.
    measure_settings.precision = index;
    show_measure_samples(d);
  });
  QObject::connect(length, &QComboBox::activated, d, [d, length] {
    MeasureSettings& m = measure_settings;
    find_length_unit(combo_text(length), m.units_system, m.length_metric, m.length_imperial);
    show_measure_samples(d);
  });
  QObject::connect(area, &QComboBox::activated, d, [d, area] {
    MeasureSettings& m = measure_settings;
    find_area_unit(combo_text(area), m.units_system, m.area_metric, m.area_imperial);
    show_measure_samples(d);
  });
  if (auto* calibrate = control<QAbstractButton>(d, kCalibrate))
    QObject::connect(calibrate, &QAbstractButton::clicked, d, [d, precision, make_default] {
      // State is saved first, because the controls are gone once the dialog has closed. Ending
      // with 1 rather than 2 keeps the edits from being put back.
      save_measure_dialog_state(d, precision, make_default);
      calibration.calibrate_requested = 1;
      d->done(1);
    });
  if (auto* styles = control<QAbstractButton>(d, kStylesButton))
    QObject::connect(styles, &QAbstractButton::clicked, d, [] { measure_styles_dialog(); });
  if (auto* ok = control<QAbstractButton>(d, 1))
    QObject::connect(ok, &QAbstractButton::clicked, d, [=] {
      MeasureSettings& m = measure_settings;
      // A fixed scale that does not read or lies out of range is refused
      // before anything is taken.
      double scale = 0;
      if (m.use_dimlfac != 1) {
        // The negated form also refuses NaN, which fails every comparison. Nothing has been taken
        // yet at this point, and the dialog stays open for a correction.
        if (!read_number(dlg_get_text(d, kScaleEdit), scale) || !(scale > kLeastMeasureScale && scale < kMostMeasureScale)) {
          dlg_status_beep(d, res_text(kOutOfRange));
          if (QWidget* edit = dialog_item(d, kScaleEdit)) edit->setFocus();
          return;
        }
        m.scale = scale;
      }
      // Skipped under metric, where row 0 would be misread as architectural.
      if (!measure_units_metric() && format->currentIndex() >= 0) m.format = format->currentIndex() == 0 ? 0 : 1;
      if (precision->currentIndex() >= 0) m.precision = precision->currentIndex();
      find_length_unit(combo_text(length), m.units_system, m.length_metric, m.length_imperial);
      find_area_unit(combo_text(area), m.units_system, m.area_metric, m.area_imperial);
      // Written last, when the scale, format, precision and units have all been taken.
      if (make_default->isChecked()) write_measure_defaults();
      d->done(1);
    });
  if (auto* cancel = control<QAbstractButton>(d, 2))
    QObject::connect(cancel, &QAbstractButton::clicked, d, [d] { d->done(2); });
  // Closing the window is a Cancel.
  const int32_t result = d->exec() == 1 ? 1 : 2;
  if (result == 2) before.put_back();
  return result;
}

int32_t calibration_dlg(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kCalibrationDialog, owner));
  if (!dialog) {
    // Without this, a dialog that cannot be created after a pick would leave the flag set, and the
    // command's inner loop would ask for points again and again.
    calibration.get_from_drawing = 0;
    return 2;
  }
  QDialog* d = dialog.get();
  set_control_texts(d, kCalibrationDialog, 5751, 5755);
  auto* drawing = control<QLineEdit>(d, kDrawingDistance);
  auto* real = control<QLineEdit>(d, kRealDistance);
  auto* length = control<QComboBox>(d, kLengthCombo);
  if (!drawing || !real || !length) return 2;
  CalibrationState& c = calibration;
  // A set flag means the dialog reopens after a pick, so the distance is kept; otherwise it starts
  // at 1.0.
  if (c.get_from_drawing == 0) c.drawing_distance = 1.0;
  // Cleared at once, so that only a new press of the button asks for another pick; OK and Cancel
  // then both end the inner loop.
  c.get_from_drawing = 0;
  dlg_set_text(d, kDrawingDistance, fixed("%0.4lf", c.drawing_distance));
  double kept = 0;
  // With the drawing distance at 1.0, the real distance equals the scale, so a scale text of 25
  // opens as 1 to 25 and shows 25.0000. Text that does not read, or a zero, falls back to the
  // scale in force.
  if (read_number(c.scale_text, kept) && std::fabs(kept) > 1e-10 && std::fabs(kept) < 1e10) {
    c.real_distance = kept;
    dlg_set_text(d, kRealDistance, c.scale_text);
  } else {
    c.real_distance = measure_settings.scale;
    dlg_set_text(d, kRealDistance, fixed("%0.4lf", c.real_distance));
  }
  show_calibrated_scale(d);
  fill_unit_combo(length, measure_units_metric() ? kLengthMetric : kLengthImperial, kept_length_unit());

  QObject::connect(drawing, &QLineEdit::textEdited, d, [d](const QString& text) {
    double v = 0;
    // An empty or zero entry, common while typing, leaves the last good distance in place, so the
    // scale shown stays finite.
    if (read_number(text.toLatin1().toStdString(), v) && std::fabs(v) > 1e-6) calibration.drawing_distance = v;
    show_calibrated_scale(d);
  });
  QObject::connect(real, &QLineEdit::textEdited, d, [d](const QString& text) {
    double v = 0;
    if (read_number(text.toLatin1().toStdString(), v) && std::fabs(v) > 1e-6) calibration.real_distance = v;
    show_calibrated_scale(d);
  });
  if (auto* get = control<QAbstractButton>(d, kGetFromDrawing))
    QObject::connect(get, &QAbstractButton::clicked, d, [d] {
      // The dialog has to close before points can be picked; the command sees the flag, takes the
      // distance and opens the dialog again.
      calibration.get_from_drawing = 1;
      d->done(1);
    });
  if (auto* ok = control<QAbstractButton>(d, 1))
    QObject::connect(ok, &QAbstractButton::clicked, d, [d, length] {
      std::string text = dlg_get_text(d, kUseScale).substr(0, kMostScaleText);
      // Replaced here as well as in read_number, because the text itself is kept and shown in the
      // settings dialog.
      for (char& ch : text)
        if (ch == ',') ch = '.';
      double v = 0;
      // A wide check only; the limits for a measuring scale are applied by OK of the settings
      // dialog, where this text goes next.
      if (!read_number(text, v) || !(std::fabs(v) > 1e-10 && std::fabs(v) < 1e10)) {
        dlg_status_beep(d, res_text(kOutOfRange));
        return;
      }
      calibration.scale_text = text;
      int32_t unit = kept_length_unit();
      // The unit is passed on only when the label is found, so an empty combo changes neither the
      // length nor the area unit.
      if (find_offered_unit(measure_units_metric() ? kLengthMetric : kLengthImperial, combo_text(length), unit))
        take_calibrated_length_unit(unit);
      d->done(1);
    });
  if (auto* cancel = control<QAbstractButton>(d, 2))
    QObject::connect(cancel, &QAbstractButton::clicked, d, [d] { d->done(2); });
  // OK and the button for a pick both give 1; get_from_drawing tells them apart.
  return d->exec() == 1 ? 1 : 2;
}

void measure_settings_command() {
  // Comes first because the dialogs fill their combos from the labels and lists it reads.
  load_measure_settings_c();
  CalibrationState& c = calibration;
  // Carried over the reset, so that markers still counted from an earlier run can be removed.
  const int32_t marked = c.marked_points;
  c = CalibrationState{};
  c.marked_points = marked;
  // Settings and calibration alternate until the settings dialog ends without Calibrate. A
  // cancelled calibration also leads back to the settings dialog.
  for (;;) {
    measure_settings_dlg(frame_window());
    if (c.calibrate_requested == 0) break;
    remove_point_markers();
    for (;;) {
      calibration_dlg(frame_window());
      if (c.get_from_drawing == 0) break;
      remove_point_markers();
      // The distance stays as it was when either locate was ended.
      double d = -1.0;
      int32_t status = 0;
      GET_DIST(d, status);
      // The start value of -1 fails this test, so a call that reports success without setting a
      // distance changes nothing.
      if (status == 0 && d >= 0.0) {
        // Too small a distance is not taken, since it becomes the divisor of the scale. The
        // markers are counted all the same, because both points were picked.
        if (std::fabs(d) > 1e-6 && std::fabs(d) < 1e10) c.drawing_distance = d;
        c.marked_points = 2;
      }
    }
    // The settings dialog only ever sets this flag, so without the reset its OK would lead into
    // calibration again.
    c.calibrate_requested = 0;
    c.back_from_calibration = 1;
  }
  // Removes the markers of the last pick, which stay visible while the dialogs show its distance.
  remove_point_markers();
  RPOPTX();
}

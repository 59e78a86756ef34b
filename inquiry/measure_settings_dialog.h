#pragma once
// The Measurement Settings dialog (5725) and the Calibration dialog (5750);
// measure_settings_command, which alternates them from the Measure menu, is
// declared with the menu commands.
#include <cstdint>
#include <string>

class QWidget;

// What lives while measure_settings_command runs: the calibration's two
// distances, the scale text carried between the dialogs, the settings
// dialog's choices kept while the calibration dialog runs, the three
// requests and the number of point markers the last picking left.
struct CalibrationState {
  double drawing_distance = 1.0;
  double real_distance = 0.0;
  std::string scale_text;
  int32_t format = 1, precision = 2, append_label = 0, use_dimlfac = 0;
  int32_t length_metric = 0, length_imperial = 0, area_metric = 0, area_imperial = 0;
  int32_t make_default = 0;
  int32_t calibrate_requested = 0, get_from_drawing = 0, back_from_calibration = 0;
  int32_t marked_points = 0;
};
CalibrationState& calibration_state();

// Each runs its dialog over owner: 1 after OK (and after Calibrate or Get
// from Drawing, which set their request), 2 after Cancel.
int32_t measure_settings_dlg(QWidget* owner);
int32_t calibration_dlg(QWidget* owner);

// Measured values as text in the chosen units, and the two measurement
// texts: a dimension's centred text and the label of a path or an area,
// staged as one line and handed to the mark-up text blocks.
#include <string>

#include "documents/value_format.h"
#include "dwgread/entity_props.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "graphics/upcalls.h"
#include "inquiry/measure_settings.h"
#include "inquiry/upcalls.h"

namespace {

constexpr int32_t kMeasureLineWeight = 53;
constexpr int32_t kKindDimension = 1, kKindPath = 2, kKindArea = 3;
constexpr size_t kTextSize = 255;  // the text buffer holds 256 characters

int32_t length_unit() { return measure_units_metric() ? measure_settings.length_metric : measure_settings.length_imperial; }
int32_t area_unit() { return measure_units_metric() ? measure_settings.area_metric : measure_settings.area_imperial; }

double area_factor(int32_t index) {
  static constexpr double kMetric[] = {1e-06, 0.0001, 1.0, 10000.0, 1000000.0};
  static constexpr double kImperial[] = {0.0007716049382716049, 0.1111111111111111, 1.0, 4839.96253307, 3097600.0};
  if (index < 0 || index > 4) index = 0;
  return measure_units_metric() ? kMetric[index] : kImperial[index];
}

double measure_factor() { return measure_settings.use_dimlfac == 1 ? get_dimlfac() : measure_settings.scale; }

// Clears the staged text and makes the dimension text pen, line weight 53
// and the mark-up layer the next entity's properties.
void begin_measure_text() {
  clear_staged_text();
  select_dim_text_pen();
  int32_t weight = kMeasureLineWeight;
  set_entity_lineweight(weight);
  use_markup_layer();
}

void stage_line(std::string text, int32_t horizontal, int32_t vertical) {
  if (text.size() > kTextSize) text.resize(kTextSize);
  set_staged_text_string(text.c_str());
  set_staged_text_points(0, 0, 0, 0, 0, 0);
  set_staged_text_justify(horizontal, vertical);
  double height = 0;
  measure_text_size(height);
  set_staged_text_size(height, 1.0);
}

}  // namespace

std::string format_length(double value) {
  const MeasureSettings& s = measure_settings;
  if (s.format == 0) return format_feet_inch(value, s.precision);
  if (s.format != 1) return "";
  std::string text = format_real(value, 1, s.precision);
  if (s.append_label == 1) text += " " + length_unit_label();
  return text;
}

std::string format_area(double value) {
  const MeasureSettings& s = measure_settings;
  std::string text = format_real(convert_area_units(value), 1, s.precision);
  if (s.append_label == 1) text += " " + area_unit_label();
  return text;
}

double convert_area_units(double area) {
  // The square of the length unit: km and mile become km² and square mile.
  const int32_t length = length_unit();
  const int32_t square = length == 3 ? 4 : length;
  const int32_t target = area_unit();
  if (square == target) return area;
  return area * area_factor(square) / area_factor(target);
}

const std::string& length_unit_label() { return unit_label(measure_units_metric() ? kLengthMetric : kLengthImperial, length_unit()); }
const std::string& area_unit_label() { return unit_label(measure_units_metric() ? kAreaMetric : kAreaImperial, area_unit()); }

void add_dimension_text(double& dist, int32_t& symbol, double& x, double& y, int32_t&, double& angle, int32_t& key) {
  begin_measure_text();
  set_dimension_text_flag(1);
  stage_line(format_length(measure_factor() * dist), 1, 2);
  int32_t status = 0, kind = kKindDimension, centred = 1;
  ADD_MARKUP_TEXT_BLOCK(status, symbol, kind, centred, x, y, angle, key);
  set_dimension_text_flag(0);
}

void add_measure_label(double& value, int32_t& symbol, int32_t& iarea, int32_t& key) {
  begin_measure_text();
  double factor = measure_factor();
  if (iarea == 1) factor *= factor;
  stage_line(iarea == 1 ? format_area(factor * value) : format_length(factor * value), 0, 3);
  int32_t status = 0, kind = iarea == 1 ? kKindArea : kKindPath, centred = 0;
  double x = 0, y = 0, angle = 0;
  ADD_MARKUP_TEXT_BLOCK(status, symbol, kind, centred, x, y, angle, key);
}

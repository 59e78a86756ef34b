/*
 * Supplies the scale list and the arithmetic behind the print scale. Label and factor are looked
 * up by the same index in one table, and the fit, the offsets and the table all express a scale as
 * drawing units per paper unit, so a result of one can be passed to another. The functions keep no
 * state; the last two change their arguments in place.
 */
#include "print/scale_choices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// An entry's position is its choice index, so Custom and Fit to page must stay at 0 and 1. Their
// factor 0 means that no fixed scale belongs to them.
struct ScaleChoice {
  const char* label;
  double factor;
};

// Ratios are paper : drawing; an architectural scale puts a fraction of an
// inch of paper for a foot of drawing, so its factor is 12 over the fraction.
constexpr ScaleChoice kScaleTable[kScaleChoices] = {
    {"Custom", 0.0},           {"Fit to page", 0.0},     {"1:1", 1.0},           {"1:2", 2.0},
    {"1:4", 4.0},              {"1:8", 8.0},             {"1:10", 10.0},         {"1:16", 16.0},
    {"1:20", 20.0},            {"1:30", 30.0},           {"1:40", 40.0},         {"1:50", 50.0},
    {"1:100", 100.0},          {"2:1", 0.5},             {"4:1", 0.25},          {"8:1", 0.125},
    {"10:1", 0.1},             {"100:1", 0.01},          {"1/128\" = 1.0'", 1536.0}, {"1/64\" = 1.0'", 768.0},
    {"1/32\" = 1.0'", 384.0},  {"1/16\" = 1.0'", 192.0}, {"3/32\" = 1.0'", 128.0}, {"1/8\" = 1.0'", 96.0},
    {"3/16\" = 1.0'", 64.0},   {"1/4\" = 1.0'", 48.0},   {"3/8\" = 1.0'", 32.0},  {"1/2\" = 1.0'", 24.0},
    {"3/4\" = 1.0'", 16.0},    {"1\" = 1.0'", 12.0},     {"3\" = 1.0'", 4.0},     {"6\" = 1.0'", 2.0},
};

// Serves both as the smallest usable custom value, which keeps the division by the paper value
// away from zero, and as the tolerance for a paper value equal to 1.
constexpr double kLeastScaleValue = 1e-6;
// The float constant is widened, so it differs slightly from the double 25.4.
const double kScaleInch = double(25.4f);

}  // namespace

std::string scale_choice_label(int32_t index) {
  return index >= 0 && index < kScaleChoices ? kScaleTable[index].label : "";
}

double scale_choice_factor(int32_t index) { return index >= 0 && index < kScaleChoices ? kScaleTable[index].factor : 0.0; }

std::string scale_value_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4lf", value);
  std::string s = text;
  // Zeros are stripped only behind a decimal point: "50.0000" becomes "50." and then "50", while a
  // text without a point keeps its zeros.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

std::string scale_ratio_text(double paper_units, double drawing_units) {
  return "( " + scale_value_text(paper_units) + "  :  " + scale_value_text(drawing_units) + " )";
}

// Page counts below 1 count as 1, and a side without printable length contributes 0. A range of
// 420 by 297 on one page of 210 by 297 needs 2 and 1, so the result is 2; with two pages across it
// is 1.
double fit_to_area_scale(const double range[4], int32_t across, int32_t down, double width, double height) {
  const double a = std::max(across, 1) * width, d = std::max(down, 1) * height;
  const double sx = a > 0.0 ? std::fabs(range[2] - range[0]) / a : 0.0;
  const double sy = d > 0.0 ? std::fabs(range[3] - range[1]) / d : 0.0;
  return sx > sy ? sx : sy;
}

void centred_offsets(const double range[4], double scale, double width, double height, double& offset_x,
                     double& offset_y) {
  // A scale that is zero, negative or not a number leaves both offsets as the caller had them.
  // Otherwise a range 100 wide at scale 2 takes 50 of a width of 210 and gets the offset 80; a
  // range too large for the area gets a negative one.
  if (!(scale > 0.0)) return;
  offset_x = (width - std::fabs(range[2] - range[0]) / scale) / 2;
  offset_y = (height - std::fabs(range[3] - range[1]) / scale) / 2;
}

void convert_custom_scale(int32_t to_inches, double& paper_units, double& drawing_units, int32_t& choice) {
  // With 2 : 100 and a change to inches, the drawing value becomes 50 and then about 1270, against
  // a paper value of 1. If either value is too small, both are reset and no conversion is applied.
  if (paper_units >= kLeastScaleValue && drawing_units >= kLeastScaleValue) {
    if (std::fabs(paper_units - 1.0) > kLeastScaleValue) {
      drawing_units /= paper_units;
      paper_units = 1.0;
    }
    drawing_units = to_inches != 0 ? drawing_units * kScaleInch : drawing_units / kScaleInch;
  } else {
    paper_units = drawing_units = 1.0;
  }
  if (choice != kFitScaleChoice) choice = kCustomScaleChoice;
}

#pragma once
// What both print options dialogs show of the print scale: the list of 32
// scales (Custom, Fit to page, ratios and architectural scales), the custom
// values as text, the fit to the printable area, the offsets that centre
// the range on the paper, and the custom values when the paper units change.
#include <cstdint>
#include <string>

inline constexpr int32_t kScaleChoices = 32;
inline constexpr int32_t kCustomScaleChoice = 0, kFitScaleChoice = 1;

// The list entry's label ("Custom", "Fit to page", "1:50", 1/8" = 1.0' ...).
std::string scale_choice_label(int32_t index);
// Its factor in drawing units per paper unit; 0 for Custom, Fit to page and
// an index outside the list.
double scale_choice_factor(int32_t index);
// A custom value as "%.4lf" without trailing zeros ("50", "0.125").
std::string scale_value_text(double value);
// The ratio shown beside Fit to page: "( paper  :  drawing )".
std::string scale_ratio_text(double paper_units, double drawing_units);
// The scale that fits the range (x1, y1, x2, y2) on across × down pages of
// the printable area width × height: the larger of the two sides' needs.
double fit_to_area_scale(const double range[4], int32_t across, int32_t down, double width, double height);
// The offsets that centre the range on the printable area at the scale
// (drawing units per paper unit).
void centred_offsets(const double range[4], double scale, double width, double height, double& offset_x,
                     double& offset_y);
// The custom values when the paper units become inches (to_inches 1) or
// millimetres: a paper value other than 1 is folded into the drawing value,
// which is converted; values below 1e-6 become 1 : 1. A choice other than
// Fit to page becomes Custom.
void convert_custom_scale(int32_t to_inches, double& paper_units, double& drawing_units, int32_t& choice);

#pragma once
// The arithmetic of the Save Image settings: the image size that a drawing
// area gives at a resolution and scale (scaled fit), the other side of a
// fixed width or height, margins between inches, millimetres and pixels, the
// placement of a raster document's own image in the saved image, and the
// texts that the options dialogs show.
#include <cstdint>
#include <string>

#include "display/upcalls.h"

// The area of the image in drawing units, as the save-image range gives it;
// rotated: the view is turned by a quarter, so width and height exchange.
struct FitArea {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  int32_t rotated = 0;
  double width() const { return rotated != 0 ? y2 - y1 : x2 - x1; }
  double height() const { return rotated != 0 ? x2 - x1 : y2 - y1; }
};

// The integer part of v + 0.5.
int32_t fit_round(double v);
// Scaled fit: the drawing length at the scale and resolution plus both
// margins (millimetre units, or a raster document, divide by 25.4). false
// (sizes untouched) for an empty area.
bool fit_scaled_size(const SaveImageSettings& s, const FitArea& area, bool raster_document, int32_t& width,
                     int32_t& height);
// Fixed width: the height that keeps the area's proportions inside the
// margins; fixed height: the width. The other size itself for an empty area.
int32_t fit_height_for_width(const SaveImageSettings& s, const FitArea& area, int32_t width);
int32_t fit_width_for_height(const SaveImageSettings& s, const FitArea& area, int32_t height);
// Whether the current size is the one the fit type gives (type 2 always).
bool fit_holds(const SaveImageSettings& s, const FitArea& area, bool raster_document);

// Margin units: 0 inches, 1 mm, 2 pixels.
int32_t margin_pixels_from(double value, int32_t unit, int32_t dpi);
double margin_value_from(int32_t pixels, int32_t unit, int32_t dpi);
// The margin value in a new unit (from the pixels when the old unit was pixels).
double convert_margin_value(double value, int32_t pixels, int32_t from_unit, int32_t to_unit, int32_t dpi);

// Where the base raster image of a raster document lies in the saved image
// (fit type 2): its insertion point bx, by (mm), its pixel size bw x bh, the
// image's size and the view's rotation in degrees.
void base_raster_offsets(const FitArea& area, int32_t range, double bx, double by, int32_t bw, int32_t bh,
                         int32_t width, int32_t height, int32_t dpi, int32_t rotation, int32_t& x, int32_t& y);

// Texts: a pixel length in inches ("%.2lf" and the inch sign) or mm
// ("%.2lf mm"); an area corner or length (no decimals beyond 100000); a
// selection or scaled length of the calculator with its unit.
std::string pixels_as_length(int32_t pixels, int32_t dpi, int32_t drawing_units);
std::string corner_text(double x, double y);
std::string length_text(double v);
std::string calculator_length_text(double v, int32_t drawing_units);

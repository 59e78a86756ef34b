// The Save Image arithmetic: fit rules, margin units, base raster placement
// and the dialogs' texts.
#include "documents/image_fit.h"

#include <cmath>
#include <cstdio>

namespace {

// Turns drawing lengths into pixel sizes, and pixels back into lengths, for saved images.
// Millimetres are divided by 25.4 and multiplied by the resolution; sizes are then rounded by
// fit_round, while base_raster_offsets truncates. Margins stay out of the scaling and are added
// for both sides afterwards. fit_holds reruns the fit functions to test the stored size. Nothing
// here keeps state, so results depend on the arguments alone.
constexpr double kImageMmPerInch = 25.4;

double units_factor(const SaveImageSettings& s, bool raster_document) {
  return s.drawing_units == 1 || raster_document ? 1.0 / kImageMmPerInch : 1.0;
}

std::string printf_text(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// Without trailing zeros after the decimal point (and without a bare point).
std::string trimmed(std::string text) {
  // Whole numbers leave here, or "100" would lose its zeros and become "1".
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

int32_t fit_round(double v) { return static_cast<int32_t>(v + 0.5); }

bool fit_scaled_size(const SaveImageSettings& s, const FitArea& area, bool raster_document, int32_t& width,
                     int32_t& height) {
  const double w = area.width(), h = area.height();
  // Written as !(w > 0.0) so that a NaN is refused along with zero and negative sizes.
  if (!(w > 0.0) || !(h > 0.0)) return false;
  const double f = units_factor(s, raster_document);
  // A 254 mm width at 300 dpi, scale 1 and a margin of 10 gives 254 / 25.4 * 300 + 20 = 3020
  // pixels.
  width = fit_round(s.dpi * w * f * s.scale) + 2 * s.margin_pixels;
  height = fit_round(s.dpi * h * f * s.scale) + 2 * s.margin_pixels;
  return true;
}

int32_t fit_height_for_width(const SaveImageSettings& s, const FitArea& area, int32_t width) {
  const double w = area.width(), h = area.height();
  if (!(w > 0.0) || s.dpi <= 0) return s.height;
  const double dpi = s.dpi, m2 = 2.0 * s.margin_pixels;
  // The resolution cancels out: an area of 200 by 100 with width 1020 and margin 10 gives (1020 -
  // 20) / 200 * 100 + 20 = 520.
  return fit_round(dpi * ((width / dpi - m2 / dpi) / w * h)) + 2 * s.margin_pixels;
}

int32_t fit_width_for_height(const SaveImageSettings& s, const FitArea& area, int32_t height) {
  const double w = area.width(), h = area.height();
  if (!(h > 0.0)) return s.width;
  return fit_round((height - 2.0 * s.margin_pixels) * w / h) + 2 * s.margin_pixels;
}

// Under type 1 an area without width counts as fitting, because fit_height_for_width hands back
// s.height itself; scaled fit reports false for it.
bool fit_holds(const SaveImageSettings& s, const FitArea& area, bool raster_document) {
  if (s.fit_type == 2) return true;
  if (s.fit_type == 1) return fit_height_for_width(s, area, s.width) == s.height;
  int32_t w = 0, h = 0;
  return fit_scaled_size(s, area, raster_document, w, h) && w == s.width && h == s.height;
}

int32_t margin_pixels_from(double value, int32_t unit, int32_t dpi) {
  if (unit == 0) return fit_round(dpi * value);
  if (unit == 1) return fit_round(dpi * value / kImageMmPerInch);
  return fit_round(value);
}

double margin_value_from(int32_t pixels, int32_t unit, int32_t dpi) {
  if (dpi <= 0) return 0.0;
  return unit == 0 ? static_cast<double>(pixels) / dpi : pixels * kImageMmPerInch / dpi;
}

// Inches and millimetres convert directly, without whole pixels between: 5 mm at 300 dpi would
// become 59 pixels and return as 4.995 mm. Going from pixels to another unit, the pixels argument
// counts and value is ignored.
double convert_margin_value(double value, int32_t pixels, int32_t from_unit, int32_t to_unit, int32_t dpi) {
  if (from_unit == to_unit) return value;
  if (to_unit == 2) return margin_pixels_from(value, from_unit, dpi);
  if (from_unit == 2) return margin_value_from(pixels, to_unit, dpi);
  return to_unit == 1 ? value * kImageMmPerInch : value / kImageMmPerInch;
}

void base_raster_offsets(const FitArea& area, int32_t range, double bx, double by, int32_t bw, int32_t bh,
                         int32_t width, int32_t height, int32_t dpi, int32_t rotation, int32_t& x, int32_t& y) {
  x = y = 0;
  if (range == 0 && width == bw && height == bh) return;
  const double d = dpi;
  const auto trunc = [](double v) { return static_cast<int32_t>(v); };
  // At 90 and 270 degrees the base image lies on its side, so bw runs along the saved image's
  // height and drawing y supplies x. Unrotated at 100 dpi, an insertion point 50.8 mm right of
  // area.x1 gives x = 200. An angle without its own case is treated as unrotated.
  switch (rotation) {
    case 90: {
      const double dx = (by - area.y1) / kImageMmPerInch, dy = (bx - area.x1) / kImageMmPerInch;
      x = width - bh - trunc(d * dx);
      y = trunc(d * dy);
      break;
    }
    case 180: {
      const double dx = (bx - area.x1) / kImageMmPerInch, dy = (by - area.y1) / kImageMmPerInch;
      x = trunc(-d * dx) + width - bw;
      y = trunc(-d * dy) + height - bh;
      break;
    }
    case 270: {
      const double dx = (area.y1 - by) / kImageMmPerInch, dy = (area.x1 - bx) / kImageMmPerInch;
      x = -trunc(d * dx);
      y = trunc(d * dy) + height - bw;
      break;
    }
    default: {
      const double dx = (bx - area.x1) / kImageMmPerInch, dy = (by - area.y1) / kImageMmPerInch;
      x = trunc(d * dx);
      y = trunc(d * dy);
      break;
    }
  }
}

std::string pixels_as_length(int32_t pixels, int32_t dpi, int32_t drawing_units) {
  if (dpi <= 0) return "";
  const double inches = static_cast<double>(pixels) / dpi;
  return drawing_units == 1 ? printf_text("%.2lf mm", inches * kImageMmPerInch) : printf_text("%.2lf\"", inches);
}

std::string corner_text(double x, double y) {
  const bool large = std::fabs(x) > 100000.0 || std::fabs(y) > 100000.0;
  char text[96];
  std::snprintf(text, sizeof text, large ? "%.0lf, %.0lf" : "%.2lf, %.2lf", x, y);
  return text;
}

std::string length_text(double v) { return printf_text(std::fabs(v) > 100000.0 ? "%.0lf" : "%.2lf", v); }

// Smaller lengths keep more decimals before trimming: 12.5 is printed as "12.50" and shown as
// "12.5".
std::string calculator_length_text(double v, int32_t drawing_units) {
  const char* format = v > 10000.0 ? "%.01lf" : v > 10.0 ? "%.02lf" : "%.03lf";
  return trimmed(printf_text(format, v)) + (drawing_units == 1 ? " mm" : "\"");
}

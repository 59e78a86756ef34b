/*
 * Turns numbers into text and reads a pair back. format_value picks feet and inches or decimals
 * from units and mode and hands the value to format_feet_inch or format_real; format_coordinate
 * feeds it the current preferences and leaves the text in string slot 4. parse_two_reals takes its
 * input from slot 1 and does not understand feet and inches.
 */
#include "documents/value_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "documents/preferences.h"
#include "runtime/string_slots.h"

namespace {
// Precision indices beyond the dialog's lists are held to the last entry.
constexpr int32_t kMaxFractionBits = 8, kMaxDecimals = 12;

std::string strip_leading_blanks(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return text;
}
}  // namespace

UnitsPreference units_preference() {
  return {viewer_prefs.units_type, viewer_prefs.units_precision, viewer_prefs.arch_coords};
}

std::string format_feet_inch(double x, int32_t bits) {
  bits = std::clamp(bits, 0, kMaxFractionBits);
  long long d = 1LL << bits;
  // Half of the finest fraction, added before each truncation so that rounding carries upwards:
  // 11.99 with 4 bits gives (11.99 + 0.03125) / 12, so 1 foot, and the slightly negative rest
  // truncates to 0 inches and 0/16.
  const double e = 0.5 / double(d);
  double g = std::fabs(x);
  if (!std::isfinite(g)) g = 0;
  const long long feet = static_cast<long long>((g + e) / 12.0);
  g -= double(feet) * 12.0;
  const long long inches = static_cast<long long>(e + g);
  long long num = 0;
  if (bits >= 1) {
    num = static_cast<long long>(double(d) * (g - double(inches)) + 0.5);
    while (num > 0 && num % 2 == 0) {
      num /= 2;
      d /= 2;
    }
  }
  const char sign = x >= 0 ? ' ' : '-';
  char text[96];
  if (bits != 0 && num != 0)
    std::snprintf(text, sizeof text, "%c%lld'-%lld %lld/%lld\"", sign, feet, inches, num, d);
  else
    std::snprintf(text, sizeof text, "%c%lld'-%lld\"", sign, feet, inches);
  return text;
}

std::string format_real(double value, int32_t strip, int32_t decimals) {
  char format[32];
  std::snprintf(format, sizeof format, "%%16.%dlf", std::clamp(decimals, 0, kMaxDecimals));
  // The 16 columns are a minimum width; the largest double needs 309 digits, plus sign, point and
  // 12 decimals, which still fits.
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return strip == 1 ? strip_leading_blanks(text) : std::string(text);
}

std::string format_point(double x, double y, double z, int32_t three_d, int32_t decimals) {
  std::string text = format_real(x, 1, decimals) + "," + format_real(y, 1, decimals);
  if (three_d != 0) text += "," + format_real(z, 1, decimals);
  return text;
}

std::string format_value(double value, int32_t mode, int32_t strip, const UnitsPreference& units) {
  // Unknown units types (only reachable by editing the ini file) are decimal.
  const bool architectural = units.type == 0 && mode != kFormatDecimal &&
                             !(mode == kFormatCoordinate && units.arch_coords == 0);
  return architectural ? format_feet_inch(value, units.precision) : format_real(value, strip, units.precision);
}

void format_coordinate(double& value, int32_t& mode, int32_t& strip) {
  put_cstring(4, format_value(value, mode, strip, units_preference()).c_str());
}

int32_t parse_two_reals(double& x, double& y) {
  // Read into locals so that x and y keep their values when fewer than two numbers are found.
  double a = 0, b = 0;
  if (std::sscanf(get_cstring(1).c_str(), "%lf,%lf", &a, &b) != 2) return 0;
  x = a;
  y = b;
  return 1;
}

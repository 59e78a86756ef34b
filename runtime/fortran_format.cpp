/*
 * Builds a numeric field in two steps: the value is written at its natural length, then a shared
 * helper pads it on the left or replaces it with asterisks. NaN and infinities skip the number
 * formatting but obey the same width rule. No state is kept between calls.
 */
#include "runtime/fortran_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// "1234" becomes "  1234" in width 6 and "***" in width 3; a width of 0 or less gives an empty
// text.
std::string fit(const std::string& s, int width) {
  if (width <= 0) return {};
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

// The texts the engine's output writes for values that are not numbers.
bool special(double value, std::string& out) {
  if (std::isnan(value)) {
    out = "NaN";
    return true;
  }
  if (std::isinf(value)) {
    out = value < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  return false;
}
}  // namespace

std::string int_field(int32_t value, int width) { return fit(std::to_string(value), width); }

std::string fixed_field(double value, int width, int decimals) {
  std::string s;
  if (!special(value, s)) {
    // Holds the largest double: a sign, 309 digits, the point and up to 88 decimals.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    s = buf;
  }
  return fit(s, width);
}

std::string exp_field(double value, int width, int decimals) {
  std::string s;
  if (!special(value, s)) {
    if (decimals < 1) decimals = 1;
    int exponent = 0;
    // Zero keeps these digits and exponent 0: with 4 decimals, 0.0000E+00.
    std::string digits(static_cast<size_t>(decimals), '0');
    if (value != 0.0) {
      // d.ddd…e±x rounded to the wanted digits, then read as 0.dddd × 10^(x+1).
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*e", decimals - 1, std::fabs(value));
      std::string m(buf);
      size_t e = m.find('e');
      // 12345678 with 4 decimals prints as 1.235e+07, so the digits are 1235 and the exponent 7 +
      // 1, giving 0.1235E+08.
      exponent = std::atoi(m.c_str() + e + 1) + 1;
      digits.clear();
      for (size_t i = 0; i < e; ++i)
        if (m[i] != '.') digits += m[i];
    }
    char ebuf[16];
    int mag = std::abs(exponent);
    if (mag <= 99)
      std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exponent < 0 ? '-' : '+', mag);
    else  // three exponent digits take the place of the letter
      std::snprintf(ebuf, sizeof ebuf, "%c%03d", exponent < 0 ? '-' : '+', mag);
    s = std::string(std::signbit(value) && value != 0.0 ? "-" : "") + "0." + digits + ebuf;
  }
  return fit(s, width);
}

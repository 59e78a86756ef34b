#include "dwgkit/utilities.h"

#include <cmath>
#include <cstdio>

#include "dwgkit/dxf_tags.h"

namespace dwgkit {
namespace {

constexpr int64_t kJulian1990 = 2447893;  // 1 January 1990

void days_to_calendar(int64_t jdn, CalendarDate& d) {
  // Gregorian calendar from the julian day number (Fliegel and Van Flandern).
  int64_t l = jdn + 68569;
  int64_t n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  int64_t j = 80 * l / 2447;
  d.day = int32_t(l - 2447 * j / 80);
  l = j / 11;
  d.month = int32_t(j + 2 - 12 * l);
  d.year = int32_t(100 * (n - 49) + i + l);
}

}  // namespace

CalendarDate julian_to_calendar(double julian) {
  CalendarDate d;
  // Dates before the julian epoch, empty dates and absurd ones (beyond year
  // 9999) read as 1 January 1990.
  if (!(julian >= 1.0 && julian < 5373484.0)) julian = double(kJulian1990);
  double whole = std::floor(julian);
  days_to_calendar(int64_t(whole), d);
  int64_t ms = int64_t(std::llround((julian - whole) * 86400000.0));
  if (ms >= 86400000) ms = 86399999;
  d.hour = int32_t(ms / 3600000);
  d.minute = int32_t(ms / 60000 % 60);
  d.second = int32_t(ms / 1000 % 60);
  d.millisecond = int32_t(ms % 1000);
  return d;
}

double calendar_to_julian(const CalendarDate& date) {
  int64_t y = date.year, m = date.month, d = date.day;
  int64_t a = (m - 14) / 12;
  int64_t jdn = (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
  double ms = ((date.hour * 60.0 + date.minute) * 60.0 + date.second) * 1000.0 + date.millisecond;
  return double(jdn) + ms / 86400000.0;
}

bool handle_from_hex(std::string_view text, Handle& handle) {
  uint64_t h = 0;
  bool ok = parse_hex_handle(text, h);
  handle = ok ? h : 0;
  return ok;
}

void handle_to_bytes(Handle handle, uint8_t bytes[8]) {
  for (int i = 7; i >= 0; --i) {
    bytes[i] = uint8_t(handle & 0xFF);
    handle >>= 8;
  }
}

std::string handle_to_hex(Handle handle) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(handle));
  return buf;
}

bool arc_from_chord(double x1, double y1, double x2, double y2, double included, double& cx, double& cy,
                    double& radius) {
  double dx = x2 - x1, dy = y2 - y1;
  double chord = std::hypot(dx, dy);
  double half = included / 2;
  double s = std::sin(half);
  if (chord < 1e-10 || std::fabs(s) < 1e-12) return false;
  radius = chord / (2 * std::fabs(s));
  // The centre lies on the chord's perpendicular bisector, to the left of the
  // direction start -> end for a counter-clockwise arc under half a turn.
  double along = std::cos(half) / (2 * s);  // distance from the midpoint in chord lengths
  cx = (x1 + x2) / 2 - dy * along;
  cy = (y1 + y2) / 2 + dx * along;
  return true;
}

}  // namespace dwgkit

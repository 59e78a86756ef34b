#pragma once
// Small utilities of the drawing kit: julian dates, handles as text and
// bytes, and the arc through two points with an included angle.
#include <cstdint>
#include <string>
#include <string_view>

#include "dwgkit/group.h"
#include "dwgkit/record.h"

namespace dwgkit {

// A calendar date and time of day.
struct CalendarDate {
  int32_t year = 1990, month = 1, day = 1;
  int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Julian dates as drawings keep them: the julian day number plus the fraction
// of the day from midnight. An empty date (0, or any date before the julian
// epoch) reads as 1 January 1990.
CalendarDate julian_to_calendar(double julian);
double calendar_to_julian(const CalendarDate& date);

// A handle from hexadecimal text, right-aligned and zero-filled to 8 bytes
// ("1F" gives 00 00 00 00 00 00 00 1F); false (handle 0) for text that is no
// handle (not hex, or longer than 16 digits).
bool handle_from_hex(std::string_view text, Handle& handle);
// The 8 bytes of a handle, most significant first.
void handle_to_bytes(Handle handle, uint8_t bytes[8]);
// "1F" (upper case, no leading zeros; "0" for the null handle).
std::string handle_to_hex(Handle handle);

// The circle through start and end whose arc from start to end spans the
// signed included angle (radians, positive counter-clockwise). False when the
// points coincide or the angle is 0 or a whole turn (no such arc).
bool arc_from_chord(double x1, double y1, double x2, double y2, double included, double& cx, double& cy,
                    double& radius);

}  // namespace dwgkit

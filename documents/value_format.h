#pragma once
// Numbers as text under the user's units preference: decimal with a chosen
// number of decimals, or architectural feet and inches with binary
// fractions. The inquiry reports, the vertex export and the entry dialogs
// format through these routines.
#include <cstdint>
#include <string>

// The units preference ("Units" of the user ini: "Type" 0 architectural,
// 1 decimal; "Precision": fraction bits 0..8 or decimals 0..12;
// "ArchCoords": coordinates in feet and inches too), as loaded at start-up.
struct UnitsPreference {
  int32_t type = 1;
  int32_t precision = 4;
  int32_t arch_coords = 0;
};
UnitsPreference units_preference();

// How a value is meant: a distance, a coordinate or always decimal.
inline constexpr int32_t kFormatDistance = 0, kFormatCoordinate = 1, kFormatDecimal = 2;

// Feet and inches of a value in inches: a sign character (blank or "-"),
// feet, "'-", inches, with bits > 0 and a fraction left a blank and the
// fraction over 2^bits reduced by halving, then the inch sign.
std::string format_feet_inch(double inches, int32_t bits);
// The value right-aligned in 16 characters with the given decimals; strip 1
// removes the leading blanks.
std::string format_real(double value, int32_t strip, int32_t decimals);
// "x,y" or, with three_d, "x,y,z": each part stripped, with the decimals.
std::string format_point(double x, double y, double z, int32_t three_d, int32_t decimals);
// A value formatted for its mode under the given units.
std::string format_value(double value, int32_t mode, int32_t strip, const UnitsPreference& units);

// Engine side: the value formatted under the user's units into string slot 4
// (a text over 128 characters continues in slot 5).
void format_coordinate(double& value, int32_t& mode, int32_t& strip);
// 1 when string slot 1 reads as two numbers "x,y" (then in x and y).
int32_t parse_two_reals(double& x, double& y);

#pragma once
// Right-aligned numeric fields in the engine's fixed-width output forms: an
// integer in w characters ("Iw"), a fixed-point real with d decimals ("Fw.d")
// and the exponent form with d significant digits ("Ew.d", as 0.1235E+08).
// A value that does not fit fills the field with asterisks, as the engine's
// formatted output always did; nothing is ever written past the field.
#include <cstdint>
#include <string>

std::string int_field(int32_t value, int width);
std::string fixed_field(double value, int width, int decimals);
std::string exp_field(double value, int width, int decimals);

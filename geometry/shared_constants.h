#pragma once
// Constants and a helper that several geometry sources share (one definition
// each, so the sources also compile together as one unit).
#include <numbers>

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// -1 for a negative value, else 1.
inline double sign_of(double v) { return v < 0.0 ? -1.0 : 1.0; }

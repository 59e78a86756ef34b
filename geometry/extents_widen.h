#pragma once
// Widening an extents box (xmax, xmin, ymax, ymin, zmax, zmin) by a point,
// inline for the loops that widen by many points (a reference's box corners,
// every point drawn).
//
// Each bound becomes what the C library's fmax / fmin of (value, bound) give,
// bit for bit: that is the order in which the compiled calls these replace
// passed them (the compiler may swap the operands of std::fmax, so the order
// is spelled out here rather than left to it). When neither is a NaN the
// library keeps the value only when it is strictly larger (smaller), else the
// bound, so of +0 and -0 the bound stays. With a NaN it follows the library's
// rules: a quiet NaN gives way to the other operand, a signalling one comes
// back quieted, and of two NaNs the value's comes back quieted.
#include <cstdint>
#include <cstring>

namespace extents_widen_detail {

constexpr uint64_t kQuietBit = uint64_t{1} << 51;

inline uint64_t bits_of(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline double quieted(double v) {
  const uint64_t b = bits_of(v) | kQuietBit;
  double q;
  std::memcpy(&q, &b, sizeof q);
  return q;
}

// The library's result of fmax or fmin of (a, b) when either is a NaN.
[[gnu::noinline, gnu::cold]] inline double with_nan(double a, double b) {
  const bool a_nan = a != a, b_nan = b != b;
  if (a_nan && b_nan) return quieted(a);
  if (a_nan) return (bits_of(a) & kQuietBit) != 0 ? b : quieted(a);
  return (bits_of(b) & kQuietBit) != 0 ? a : quieted(b);
}

}  // namespace extents_widen_detail

// fmax(v, bound) of the C library.
inline double widened_max(double bound, double v) {
  if (__builtin_isunordered(v, bound)) [[unlikely]]
    return extents_widen_detail::with_nan(v, bound);
  return v > bound ? v : bound;
}

// fmin(v, bound) of the C library.
inline double widened_min(double bound, double v) {
  if (__builtin_isunordered(v, bound)) [[unlikely]]
    return extents_widen_detail::with_nan(v, bound);
  return v < bound ? v : bound;
}

inline void widen_extents_2d(double* ext2, double x, double y) {
  ext2[0] = widened_max(ext2[0], x);
  ext2[1] = widened_min(ext2[1], x);
  ext2[2] = widened_max(ext2[2], y);
  ext2[3] = widened_min(ext2[3], y);
}

inline void widen_extents(double* ext, double x, double y, double z) {
  widen_extents_2d(ext, x, y);
  ext[4] = widened_max(ext[4], z);
  ext[5] = widened_min(ext[5], z);
}

#include "geometry/extents_widen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double from_bits(uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// The C library's routines called as the replaced code called them, fmax of
// (value, bound); through pointers the compiler cannot see into, so it can
// neither swap the operands nor fold the calls.
double (*volatile library_fmax)(double, double) = &::fmax;
double (*volatile library_fmin)(double, double) = &::fmin;
double lib_max(double bound, double v) { return library_fmax(v, bound); }
double lib_min(double bound, double v) { return library_fmin(v, bound); }

// Values where a comparison could differ from the library: signed zeros,
// infinities, quiet and signalling NaNs of either sign and payload, the
// smallest subnormal, the unset bounds the engine starts boxes with, and
// plain values equal to some of them.
std::vector<double> special_values() {
  return {0.0,
          -0.0,
          1.0,
          -1.0,
          1.5,
          std::numeric_limits<double>::denorm_min(),
          -std::numeric_limits<double>::denorm_min(),
          std::numeric_limits<double>::max(),
          std::numeric_limits<double>::lowest(),
          std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(),
          -std::numeric_limits<double>::quiet_NaN(),
          from_bits(0x7FF8000000000123ULL),  // quiet NaN with a payload
          from_bits(0x7FF0000000000001ULL),  // signalling NaN
          from_bits(0xFFF0000000000456ULL),  // negative signalling NaN
          1e20,
          -1e20,
          1e120,
          -1e120};
}

// Every pair of the table, each way round: each inline bound gives the
// library's bits.
TEST(ExtentsWidenTest, BoundsAreTheLibrarysBitForBit) {
  const std::vector<double> values = special_values();
  for (double bound : values) {
    for (double v : values) {
      EXPECT_EQ(bits(widened_max(bound, v)), bits(lib_max(bound, v))) << std::hex << bits(bound) << " " << bits(v);
      EXPECT_EQ(bits(widened_min(bound, v)), bits(lib_min(bound, v))) << std::hex << bits(bound) << " " << bits(v);
    }
  }
}

// A box widened point by point ends as the library's bounds would leave it,
// from an unset box and from one holding each special value.
TEST(ExtentsWidenTest, BoxWidensAsTheLibraryWould) {
  const std::vector<double> values = special_values();
  const double unset[6] = {-1e20, 1e20, -1e20, 1e20, -1e120, 1e120};
  std::vector<const double*> starts = {unset};
  std::vector<std::vector<double>> filled;
  for (double v : values) filled.push_back(std::vector<double>(6, v));
  for (const auto& f : filled) starts.push_back(f.data());
  for (const double* start : starts) {
    double box[6], want[6], box2[4], want2[4];
    std::memcpy(box, start, sizeof box);
    std::memcpy(want, start, sizeof want);
    std::memcpy(box2, start, sizeof box2);
    std::memcpy(want2, start, sizeof want2);
    for (size_t k = 0; k < values.size(); ++k) {
      const double x = values[k], y = values[(k + 3) % values.size()], z = values[(k + 7) % values.size()];
      widen_extents(box, x, y, z);
      widen_extents_2d(box2, x, y);
      want[0] = lib_max(want[0], x);
      want[1] = lib_min(want[1], x);
      want[2] = lib_max(want[2], y);
      want[3] = lib_min(want[3], y);
      want[4] = lib_max(want[4], z);
      want[5] = lib_min(want[5], z);
      for (int i = 0; i < 4; ++i) want2[i] = want[i];
      for (int i = 0; i < 6; ++i) ASSERT_EQ(bits(box[i]), bits(want[i])) << "bound " << i << " after point " << k;
      for (int i = 0; i < 4; ++i) ASSERT_EQ(bits(box2[i]), bits(want2[i])) << "2-D bound " << i << " after point " << k;
    }
  }
}

}  // namespace

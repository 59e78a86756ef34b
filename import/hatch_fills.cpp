// The fill word, hatch angle and scale of a plane: solid fills by their
// density, hatch patterns by number with their base direction.
#include <cmath>
#include <cstdint>

#include "database/entity_records.h"
#include "geometry/half_words.h"
#include "import/hatches.h"

namespace {

// Patterns above this number are kept whole in the low half of the fill word.
constexpr int32_t kHighestPlainPattern = 1000;
constexpr int32_t kFullTurn = 3600;  // tenths of a degree

// The lowest fill percentage of each fill option 1..15.
constexpr int32_t kFillThresholds[15] = {100, 88, 75, 62, 50, 38, 25, 18, 12, 6, 1, 0, 0, 0, -1};

// The base direction (degrees) of the patterns, by pattern number modulo 8.
constexpr int32_t kBaseAngles[8] = {0, 30, 45, 60, 90, 120, 135, 150};

int32_t base_angle(int32_t pattern) {
  const int32_t index = pattern % 8;  // negative numbers have no base direction
  return index >= 0 ? kBaseAngles[index] : 0;
}

// round(10 x degrees) (halves away from zero) plus 10 x base, brought to 3600
// or below as subtracting whole turns would; a value that is no number gives 0.
int32_t tenths_of_degree(double degrees, int32_t base) {
  double tenths = std::round(10.0 * degrees) + 10.0 * base;
  if (!std::isfinite(tenths)) return 0;
  if (tenths > kFullTurn) tenths -= kFullTurn * std::ceil((tenths - kFullTurn) / kFullTurn);
  if (tenths < INT32_MIN) tenths = INT32_MIN;
  return static_cast<int32_t>(tenths);
}

}  // namespace

void FILL_PERCENT_TO_FLOPT(int32_t& percent, int32_t& option) {
  option = 0;
  for (int32_t i = 0; i < 15; ++i) {
    if (kFillThresholds[i] <= percent) {
      option = i + 1;
      return;
    }
  }
}

void SET_HATCH_PAT(int32_t& pattern, double& angle, int32_t& percent, int32_t& option) {
  PlaneRecord& r = XJPLAN.rec;
  option = 0;
  int32_t pattern_word = 0, tenths = 0;
  if (pattern == kSolidFillPattern) {
    FILL_PERCENT_TO_FLOPT(percent, option);
    r.set_dbl(plane_word::kPatternScale, 1.0);
  } else if (pattern <= kHighestPlainPattern) {
    pattern_word = pattern;
    tenths = tenths_of_degree(angle, base_angle(pattern));
  } else {
    option = pattern;
    tenths = tenths_of_degree(angle, 0);
  }
  r.word(plane_word::kHatch) = tenths;
  int32_t word = 0;
  PACK(word, option, pattern_word);
  r.word(plane_word::kFill) = word;
}

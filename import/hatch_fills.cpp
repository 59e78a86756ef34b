// The fill word, hatch angle and scale of a plane: solid fills by their
// density, hatch patterns by number with their base direction.
#include <cmath>
#include <cstdint>

#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "geometry/half_words.h"
#include "geometry/planar_predicates.h"
#include "import/extra_data.h"
#include "import/hatches.h"

namespace {

// Patterns above this number are kept whole in the low half of the fill word.
constexpr int32_t kHighestPlainPattern = 1000;
constexpr int32_t kFullTurn = 3600;  // tenths of a degree

// The pattern a hatch scale from the extended data draws with.
constexpr int32_t kScaledHatchPattern = 2;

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

void apply_xdata_hatch_scale(int32_t n) {
  int32_t pattern = kScaledHatchPattern, percent = 0, option = 0;
  double angle = 0.0;
  SET_HATCH_PAT(pattern, angle, percent, option);
  XJPLAN.rec.set_dbl(plane_word::kPatternScale, xdata_plane_marks.hatch_scale);
  PSTPLA(n);
  xdata_plane_marks.hatch_scale_set = 0;
}

void REMOVE_EMPTY_HATCH(int32_t& plane, int32_t& kept) {
  GSTPLA(plane);
  const PlaneRecord& r = XJPLAN.rec;
  // Extents: xmax, xmin, ymax, ymin.
  double xmin = r.dbl(plane_word::kExtents + 2), ymin = r.dbl(plane_word::kExtents + 6);
  double xmax = r.dbl(plane_word::kExtents), ymax = r.dbl(plane_word::kExtents + 4);
  const double* d = XJCONT.extents;
  double dxmin = d[1], dymin = d[3], dxmax = d[0], dymax = d[2];
  box_overlap_ref(xmin, ymin, xmax, ymax, dxmin, dymin, dxmax, dymax, kept);
  if (kept != 0) return;
  int32_t remove = 2;  // unlinked from its points, removed for good
  PLADL1(plane, remove);
}

void STORE_CIR_EXTENTS_TO_PLA(int32_t& word) {
  if (word < 1 || word > XJCONT.highest[kCircle - 1]) return;
  int32_t circle = word;
  GSTCIR(circle);
  const CircleRecord& c = XJCIRC.rec;
  if (c.word(circle_word::kCentre) <= 0) return;  // removed or inactive
  // The circle's extents were set when it was built: xmax, xmin, ymax, ymin.
  double xmax = c.dbl(circle_word::kExtents), xmin = c.dbl(circle_word::kExtents + 2);
  double ymax = c.dbl(circle_word::kExtents + 4), ymin = c.dbl(circle_word::kExtents + 6);
  if (xmax < xmin || ymax < ymin) return;  // never set
  double ext[6], zero = 0.0;
  PlaneRecord& r = XJPLAN.rec;
  for (int32_t i = 0; i < 6; ++i) ext[i] = r.dbl(plane_word::kExtents + 2 * i);
  CHKXYM(ext, xmax, ymax, zero);
  CHKXYM(ext, xmin, ymin, zero);
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
}

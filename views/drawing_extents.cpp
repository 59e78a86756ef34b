// The drawing's extents for zooming, in view-plane coordinates: the active
// points (those whose users are all inactive left out) and the stored extents
// of the active circles, curves, planes and symbols. Lines count by their end
// points.
#include <cstdint>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "import/upcalls.h"
#include "text/text_entities.h"
#include "views/upcalls.h"
#include "views/zoom.h"

namespace {

constexpr double kNeverComputed = static_cast<double>(-1e13f);
constexpr double kLargestStored = static_cast<double>(9.9e13f);

// The tests of one walk: the plain ones, or the page-aware ones.
struct ActiveTests {
  bool page_aware;  // the points' test: page_point_out, else point_counts_in_extents
  bool (*circle)(int32_t&);
  bool (*curve)(int32_t&);
  bool (*plane)(int32_t&);
  bool (*symbol)(int32_t&, int32_t&, int32_t&);
};

template <class Record>
void widen_by_stored(RangeWalkExtents& run, const Record& rec, int32_t first_word) {
  double stored[6];
  for (int32_t i = 0; i < 6; ++i) stored[i] = rec.dbl(first_word + 2 * i);
  if (stored[0] < kNeverComputed) return;
  run.add_box(stored);
}

// On a page, a point stays out when it is inactive or off the page, or when
// its users are all absent or a circle it defines comes first among them
// (CKPTLK_1 gives 1).
bool page_point_out(int32_t p) {
  int32_t n = p, unused = 0;
  if (G_PTINAC_MU(n)) return true;
  CKPTLK_1(n, unused);
  return unused == 1;
}

// Widens by every point that counts, in the points' order.
template <class Counts>
void widen_by_points(Counts counts, RangeWalkExtents& run) {
  const int32_t highest = XJCONT.highest[kPoint - 1];
  for (int32_t p = 1; p <= highest; ++p) {
    if (!counts(p)) continue;
    int32_t n = p;
    double xyz[3];
    GETXYZ(n, xyz);
    run.add(xyz[0], xyz[1], xyz[2]);
  }
}

void walk(double* ext, const ActiveTests& t, int32_t base_symbol) {
  SETMAX(XJCONT.extents);
  SETMAX(ext);
  ext[4] = ext[5] = 0.0;
  RangeWalkExtents run(ext);
  if (t.page_aware)
    widen_by_points([](int32_t p) { return !page_point_out(p); }, run);
  else
    widen_by_points([last = LastUserTest{}](int32_t p) mutable { return point_counts_in_extents(p, &last); }, run);
  for (int32_t c = 1; c <= XJCONT.highest[kCircle - 1]; ++c) {
    int32_t n = c;
    if (!t.circle(n)) widen_by_stored(run, XJCIRC.rec, circle_word::kExtents);
  }
  for (int32_t c = 1; c <= XJCONT.highest[kCurve - 1]; ++c) {
    int32_t n = c;
    if (!t.curve(n)) widen_by_stored(run, XJCURV.rec, curve_word::kExtents);
  }
  for (int32_t c = 1; c <= XJCONT.highest[kPlane - 1]; ++c) {
    int32_t n = c;
    if (!t.plane(n)) widen_by_stored(run, XJPLAN.rec, plane_word::kExtents);
  }
  for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s) {
    int32_t n = s, every_kind = 15, mode = 1;
    GSTSTR(n);
    if (XJTEXT.rec.word(symbol_word::kCode) < 1) continue;
    // The base image or PDF page counts whatever page is current.
    const bool absent = s == base_symbol ? G_SY_INACT(every_kind, n, mode) : t.symbol(every_kind, n, mode);
    if (absent) continue;
    GSTSTR(n);
    const double xmax = XJTEXT.rec.dbl(symbol_word::kExtents);
    if (xmax >= kNeverComputed && xmax <= kLargestStored) {
      widen_by_stored(run, XJTEXT.rec, symbol_word::kExtents);
    } else if (IS_REFSYM() == 0) {
      double x = XJTEXT.rec.dbl(symbol_word::kInsertion), y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2),
             z = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
      run.add(x, y, z);
    }
  }
  run.finish();
}

}  // namespace

void RECKRA(double* ext) {
  const ActiveTests plain{false, G_CI_INACT, G_CU_INACT, G_PL_INACT, G_SY_INACT};
  walk(ext, plain, 0);
}

void RECKRA_MU(double* ext) {
  const ActiveTests page{true, G_CI_INACT_MU, G_CU_INACT_MU, G_PL_INACT_MU, G_SY_INACT_MU};
  walk(ext, page, ID_BASE_PDF_OR_IMAGE());
}

void CALC_RANGE(double* ext) {
  int32_t page = 1, layouts = 0;
  if (INQ_CUR_DRWG_PAGES(page, layouts) > 1)
    RECKRA_MU(ext);
  else
    RECKRA(ext);
}

int32_t ID_BASE_PDF_OR_IMAGE() {
  int32_t symbol = 0, page = 0;
  GET_BASE_BITMAP(symbol, page);
  if (symbol != 0) return symbol;
  int32_t value = 0, orientation = 0;
  GET_BASE_PDF(symbol, value, orientation);
  return symbol;
}

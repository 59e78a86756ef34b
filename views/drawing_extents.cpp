// The drawing's extents for zooming, in view-plane coordinates: the active
// points (those whose users are all inactive left out) and the stored extents
// of the active circles, curves, planes and symbols. Lines count by their end
// points.
#include <cstdint>
#include <cstring>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/record_stores.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "geometry/pick_tests.h"
#include "geometry/view_matrices.h"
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

// Everything the plain walk reads, and what it writes only in part: each
// store with its write count, the points' counts, the counters and limits,
// the view, the layers' states, the working records (the walk loads
// records into them, and skips the load of a circle or curve already
// there, so their content at the start can matter), the corners the 3-D
// box projection leaves and the out-of-limit mark (set, never cleared).
// Filled byte for byte, padding zeroed, so that two states compare with
// memcmp.
struct PlainWalkState {
  parray_header* stores[store_word::kCount];
  uint64_t store_writes[store_word::kCount];
  parray_header* point_pages;
  uint64_t point_page_writes;
  uint64_t point_writes;
  int32_t highest[7];
  int32_t range_box_on;
  double coord_limit;
  double range_box[6];
  XjLimtBlock limits;
  XjNextBlock cells;
  XjM11Block view;
  int32_t layer_states[kLayerSlots];
  XjCircBlock circle;
  XjCurvBlock curve;
  XjPlanBlock plane;
  XjTextBlock symbol;
  XjLlayBlock attributes;
  double corners[8][3];
  int32_t out_of_limit;

  void take() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    for (int32_t w = 1; w <= store_word::kCount; ++w) {
      stores[w - 1] = XJPTRS[w];
      store_writes[w - 1] = XJPTRS[w] ? XJPTRS[w]->writes : 0;
    }
    point_pages = pnt_store.paged;
    point_page_writes = pnt_store.paged ? pnt_store.paged->writes : 0;
    point_writes = pnt_store.writes;
    std::memcpy(highest, XJCONT.highest, sizeof highest);
    range_box_on = XJCONT.range_box_on;
    coord_limit = XJCONT.coord_limit;
    std::memcpy(range_box, XJCONT.range_box, sizeof range_box);
    std::memcpy(static_cast<void*>(&limits), &XJLIMT, sizeof limits);
    std::memcpy(static_cast<void*>(&cells), &XJNEXT, sizeof cells);
    std::memcpy(static_cast<void*>(&view), &XJM11, sizeof view);
    std::memcpy(layer_states, XJLAY0.state_array, sizeof layer_states);
    take_working_state();
  }
  // The part the walk leaves changed.
  void take_working_state() {
    std::memcpy(static_cast<void*>(&circle), &XJCIRC, sizeof circle);
    std::memcpy(static_cast<void*>(&curve), &XJCURV, sizeof curve);
    std::memcpy(static_cast<void*>(&plane), &XJPLAN, sizeof plane);
    std::memcpy(static_cast<void*>(&symbol), &XJTEXT, sizeof symbol);
    std::memcpy(static_cast<void*>(&attributes), &XJLLAY, sizeof attributes);
    std::memcpy(corners, pick_corners, sizeof corners);
    out_of_limit = out_of_limit_flag();
  }
  void put_working_state() const {
    std::memcpy(static_cast<void*>(&XJCIRC), &circle, sizeof circle);
    std::memcpy(static_cast<void*>(&XJCURV), &curve, sizeof curve);
    std::memcpy(static_cast<void*>(&XJPLAN), &plane, sizeof plane);
    std::memcpy(static_cast<void*>(&XJTEXT), &symbol, sizeof symbol);
    std::memcpy(static_cast<void*>(&XJLLAY), &attributes, sizeof attributes);
    std::memcpy(pick_corners, corners, sizeof corners);
    out_of_limit_flag() = out_of_limit;
  }
  bool operator==(const PlainWalkState& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// The last plain walk: the state it started from, and what it gave and left.
// The walk reads nothing but that state and writes nothing but its answer,
// the drawing's extents and the working state, so a walk starting from the
// same state gives and leaves the same, bit for bit. (The image save walks
// the drawing once for the read's first view and again for the image, with
// nothing changed in between.)
struct PlainWalkMemo {
  bool kept = false;
  PlainWalkState before, after;
  double ext[6] = {};
  double drawing_extents[6] = {};
  int32_t reused = 0;
};
PlainWalkMemo plain_walk_memo;
PlainWalkState plain_walk_now;

// Block references' names are read for the symbols' test in mark-up text
// moves: that state is not kept, so such a walk is never kept.
bool walk_reads_block_names() { return markup_layer_only_mode() != 0 && markup_text_move_switch() != 0; }

}  // namespace

void RECKRA(double* ext) {
  const ActiveTests plain{false, G_CI_INACT, G_CU_INACT, G_PL_INACT, G_SY_INACT};
  PlainWalkMemo& m = plain_walk_memo;
  if (walk_reads_block_names()) {
    m.kept = false;
    walk(ext, plain, 0);
    return;
  }
  plain_walk_now.take();
  if (m.kept && plain_walk_now == m.before) {
    std::memcpy(ext, m.ext, sizeof m.ext);
    std::memcpy(XJCONT.extents, m.drawing_extents, sizeof m.drawing_extents);
    m.after.put_working_state();
    m.reused += 1;
    return;
  }
  walk(ext, plain, 0);
  m.before = plain_walk_now;
  m.after = plain_walk_now;
  m.after.take_working_state();
  std::memcpy(m.ext, ext, sizeof m.ext);
  std::memcpy(m.drawing_extents, XJCONT.extents, sizeof m.drawing_extents);
  m.kept = true;
}

int32_t plain_range_walks_reused() { return plain_walk_memo.reused; }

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

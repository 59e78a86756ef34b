#include "database/condense.h"

#include <cmath>
#include <cstdlib>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/link_cells.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "runtime/engine_messages.h"

namespace {

// Message shown once the points are renumbered: "Points condensed".
constexpr int32_t kPointsCondensedMessage = 1109;
// A text lower than this has nothing to show.
constexpr double kSmallestTextHeight = 1e-20;

struct Range {
  int32_t first;
  int32_t last;
};

Range range_of(int32_t kind) { return {XJCONT.block_start[kind - 1], XJCONT.highest[kind - 1]}; }

// Gives every kept entity of the range the next new number, in old-number
// order, and writes 0 for the others; returns the number kept.
template <class Keep, class Put>
int32_t renumber(Range r, Keep keep, Put put) {
  int32_t kept = 0;
  for (int32_t n = r.first; n <= r.last; ++n) {
    int32_t v = keep(n) ? ++kept : 0;
    put(n, v);
  }
  return kept;
}

// With the visible-only switch on, entities that their state test reports
// inactive or on a layer that is off are left out.
bool skipped(bool visible_only, bool absent) { return visible_only && absent; }

bool point_kept(int32_t p, bool visible_only) {
  if (G_PTINAC(p)) return false;
  if (!visible_only) return true;
  int32_t use = 0;
  CKPTLK(p, use);
  return use == 2 || use == 3;
}

bool line_kept(int32_t l, bool visible_only) {
  if (skipped(visible_only, G_LN_INACT(l))) return false;
  int32_t p1 = 0, p2 = 0;
  GETLNP(l, p1, p2);
  if (p1 < 1) return false;
  int32_t a = std::abs(p1), b = std::abs(p2);
  int32_t n1 = std::abs(NEWPT(a)), n2 = std::abs(NEWPT(b));
  return n1 != 0 && n2 != 0 && n1 != n2;
}

bool curve_kept(int32_t n, bool visible_only) {
  if (skipped(visible_only, G_CU_INACT(n))) return false;
  GSTCUR(n);
  return XJCURV.rec.word(curve_word::kPen) != kRemovedStatus;
}

bool is_text_code(int32_t code) {
  int32_t a = std::abs(code);
  return a < 990 || a > 999;
}

// A text with no height, no string or an empty string shows nothing.
bool text_is_empty(SymbolRecord& rec) {
  if (std::fabs(rec.dbl(symbol_word::kSize1)) < kSmallestTextHeight) return true;
  int32_t& ref = rec.word(symbol_word::kTextRef);
  if (ref == 0 || rec.word(symbol_word::kTextPage) < 1) return true;
  int32_t len = 0, pos = 0;
  UPLPST(ref, len, pos);
  return len < 1;
}

// Decides whether symbol n is kept; an empty text is removed for good.
bool symbol_kept(int32_t n, bool visible_only) {
  int32_t mask = 15, mode = 1;
  if (skipped(visible_only, G_SY_INACT(mask, n, mode))) return false;
  GSTSTR(n);
  int32_t code = XJTEXT.rec.word(symbol_word::kCode);
  if (code == 0) return false;
  if (!is_text_code(code)) return true;
  if (!text_is_empty(XJTEXT.rec)) return true;
  SYMDEC(n);
  return false;
}

bool circle_kept(int32_t n, bool visible_only) {
  if (skipped(visible_only, G_CI_INACT(n))) return false;
  GSTCIR(n);
  return XJCIRC.rec.word(circle_word::kCentre) != 0;
}

bool plane_kept(int32_t n, bool visible_only) {
  if (skipped(visible_only, G_PL_INACT(n))) return false;
  GSTPLA(n);
  return XJPLAN.rec.word(plane_word::kPen) != kRemovedStatus;
}

void set_kept(int32_t kind, int32_t kept) { XJCONT.highest[kind - 1] = kept; }

void condense() {
  const bool visible_only = import_visible_only_switch() != 0;

  // Points first: the lines keep only end points that have new numbers.
  int32_t kept = renumber(
      range_of(kPoint), [&](int32_t p) { return point_kept(p, visible_only); },
      [](int32_t n, int32_t v) { PNEWPT(n, v); });
  if (import_in_dxf_switch() == 0) {
    int32_t id = kPointsCondensedMessage;
    C_PRNTZ(id);
  }
  set_kept(kPoint, kept);
  XJCONT.count[kPoint - 1] = kept;

  kept = renumber(
      range_of(kLine), [&](int32_t l) { return line_kept(l, visible_only); },
      [](int32_t n, int32_t v) { PNEWLN(n, v); });
  set_kept(kLine, kept);
  XJCONT.count[kLine - 1] = kept;

  kept = renumber(
      range_of(kCurve), [&](int32_t n) { return curve_kept(n, visible_only); },
      [](int32_t n, int32_t v) { PNEWCU(n, v); });
  set_kept(kCurve, kept);

  kept = renumber(
      range_of(kSymbol), [&](int32_t n) { return symbol_kept(n, visible_only); },
      [](int32_t n, int32_t v) {
        PNEWST(n, v);
        if (v > 0) PNEWS1(v, n);
      });
  set_kept(kSymbol, kept);

  kept = renumber(
      range_of(kCircle), [&](int32_t n) { return circle_kept(n, visible_only); },
      [](int32_t n, int32_t v) { PNEWCR(n, v); });
  set_kept(kCircle, kept);

  kept = renumber(
      range_of(kPlane), [&](int32_t n) { return plane_kept(n, visible_only); },
      [](int32_t n, int32_t v) { PNEWPL(n, v); });
  set_kept(kPlane, kept);
}

}  // namespace

void GCONDN_DO() { condense(); }

void GCONDN0() { condense(); }

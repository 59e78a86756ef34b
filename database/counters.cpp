/*
 * Hands out entity numbers and keeps the per-kind counts, the draw order and the bookkeeping of an
 * addition. The per-kind allocators go through ATTINC, which raises the counters and appends
 * non-point entities to the draw order. The removal routines write a removed value into a record
 * already loaded in its buffer. LASTDU and CHANGB record where an addition starts, and ENTS_RANGE
 * reads the resulting number range. All of it works on global blocks, so the order of calls
 * matters.
 */
#include "database/counters.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/plane_patterns.h"
#include "database/record_stores.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "runtime/engine_trace.h"
#include "runtime/int_stacks.h"

XjContBlock XJCONT;
XjOffBlock XJOFF;
XjLimtBlock XJLIMT;
DrwOrderBlock DRWORDER;
XjLastBlock XJLAST;
XjNextBlock XJNEXT;
NShiftBlock NSHIFT;

int32_t G_DRAW_ORDER() { return DRWORDER.explicit_order; }

static_assert(std::is_standard_layout_v<XjContBlock>);
// LASTDU copies these words straight across several members, so the block must keep a standard
// layout and be long enough behind the counts.
static_assert(sizeof(XjContBlock) - offsetof(XjContBlock, count) >= kXjContSavedWords * sizeof(int32_t),
              "LASTDU saves 64 words of XJCONT from the live counts on");

namespace {

// Block-start numbers saved by CHANGB (1).
int32_t saved_block_start[7];

bool valid_kind(int32_t kind) { return kind >= 1 && kind <= 7; }

}  // namespace

void ATTINC(int32_t& kind, int32_t& ierr, int32_t& n) {
  ierr = 0;
  int32_t k = kind;
  if (!valid_kind(k)) {
    ierr = 1;
    return;
  }
  int32_t& highest = XJCONT.highest[k - 1];
  int32_t& count = XJCONT.count[k - 1];
  int32_t limit = XJLIMT.limit[k - 1];
  // Both counters must be below the limit, because removing a point lowers the live count but not
  // the highest number. With limit 2, highest 2 and count 1, the call is refused.
  if (highest < limit && count < limit) {
    highest += 1;
    count += 1;
    n = highest;
    // Entities of kinds 2 to 6 join the draw order; points never do (and the
    // draw-order entries are not entered into themselves).
    if (k > kPoint && k < kDrawOrder) {
      // The total has to rise first: STO_DRAW_ORDER writes at the position the count gives, so the
      // first entry lands at 1.
      XJCONT.highest[kDrawOrder - 1] += 1;
      XJCONT.count[kDrawOrder - 1] += 1;
      int32_t number = n;
      STO_DRAW_ORDER(k, number);
    }
    return;
  }
  FixedText<19> text("limits exceeded NP=");
  // Traces the highest number even when it was the live count that reached the limit.
  WRT_SI(text, highest);
  ierr = 1;
}

void PTSINC(int32_t& ierr, int32_t& n) {
  int32_t kind = kPoint;
  ATTINC(kind, ierr, n);
}
void LININC(int32_t& ierr, int32_t& n) {
  int32_t kind = kLine;
  ATTINC(kind, ierr, n);
}
void CURINC(int32_t& ierr, int32_t& n) {
  int32_t kind = kCurve;
  ATTINC(kind, ierr, n);
}
void CIRINC(int32_t& ierr, int32_t& n) {
  int32_t kind = kCircle;
  ATTINC(kind, ierr, n);
}
void SYMINC(int32_t& ierr, int32_t& n) {
  int32_t kind = kSymbol;
  ATTINC(kind, ierr, n);
}
void PLAINC(int32_t& ierr, int32_t& n) {
  int32_t kind = kPlane;
  ATTINC(kind, ierr, n);
  // A number given out again (after a read dropped its planes) starts
  // without the pattern lines of the plane it was before.
  if (ierr == 0) forget_plane_pattern(n);
}

// Does not advance the total itself. Called without raising it first, it would overwrite the last
// entry.
void STO_DRAW_ORDER(int32_t& kind, int32_t& n) {
  if (kind < kPoint || kind > kPlane) return;
  DRWORDER.count[kind - 1] += 1;
  int32_t id = IGET_DBASE_ID(kind, n);
  checked_ilist_put(store_word::kDrawOrder, XJCONT.count[kDrawOrder - 1], 6 * kMaxPerKind, id);
}

void PTSDEC() { XJCONT.count[kPoint - 1] -= 1; }

// Changes no counter and no record.
void LINDEC(int32_t&) {}

// Marks whatever curve is in the buffer and stores it as n, so n must be loaded first; otherwise
// another curve's values would land in its record.
void CURDEC(int32_t& n) {
  XJCURV.rec.word(curve_word::kPen) = kRemovedStatus;
  PSTCUR(n);
}

// A removed circle is told by centre point 0, not by a status value. As with curves, the record
// must be loaded beforehand.
void CIRDEC(int32_t& n) {
  XJCIRC.rec.word(circle_word::kCentre) = 0;
  PSTCIR(n);
}

void SYMDEC(int32_t& n) {
  XJTEXT.rec.word(symbol_word::kCode) = 0;
  PSTSTR(n);
}

void PLADEC(int32_t& n) {
  XJPLAN.rec.word(plane_word::kPen) = kRemovedStatus;
  PSTPLA(n);
}

void CHANGB(int32_t& mode) {
  if (mode == 1) {
    for (int32_t k = 0; k < 7; ++k) {
      saved_block_start[k] = XJCONT.block_start[k];
      // With highest number 3 the new addition starts at 4, a number not yet given out.
      XJCONT.block_start[k] = XJCONT.highest[k] + 1;
    }
  } else {
    for (int32_t k = 0; k < 7; ++k) XJCONT.block_start[k] = saved_block_start[k];
  }
}

// If nothing was added since the block start, first is one above last, for example 4 and 3, and a
// loop over the range does not run.
void ENTS_RANGE(int32_t& kind, int32_t& first, int32_t& last) {
  if (kind < kPoint || kind > kPlane) return;
  first = XJCONT.block_start[kind - 1];
  last = XJCONT.highest[kind - 1];
}

void LASTDU() {
  for (int32_t k = 0; k < 7; ++k) XJLAST.highest[k] = XJCONT.highest[k];
  XJNEXT.saved_cell = XJNEXT.next_cell;
  XJNEXT.saved_circle = XJCIRC.highest;
  XJNEXT.saved_curve = XJCURV.highest;
  XJNEXT.saved_symbol = XJTEXT.highest;
  XJNEXT.saved_plane = XJPLAN.highest;
  XJLAST.text_page = XJTEX1.page_loaded;
  XJLAST.fill_page = XJTEX1.fill_page;
  XJLAST.fill_pointer = XJTEX1.fill_pointer;

  // Pushes 1 + 64 + 7 + 5 = 77 integers. Whoever restores them must pop the groups in reverse
  // order, with the viewport last.
  int32_t viewport = IGETVP();
  ipush(viewport);
  int32_t words[kXjContSavedWords];
  std::memcpy(words, reinterpret_cast<const char*>(&XJCONT) + offsetof(XjContBlock, count), sizeof words);
  int32_t n = kXjContSavedWords;
  ipush_n(words, n);
  n = 7;
  ipush_n(XJNEXT.family_highest, n);
  int32_t saved[5] = {XJNEXT.saved_cell, XJNEXT.saved_circle, XJNEXT.saved_curve, XJNEXT.saved_symbol,
                      XJNEXT.saved_plane};
  n = 5;
  ipush_n(saved, n);
}

void GRANCK() {
  int32_t& inside = inside_window_flag();
  int32_t& no_clip = no_clipping_flag();
  // The drawing has no extents (xmax still unset); a single-precision constant.
  if (XJCONT.extents[0] < static_cast<double>(1e-13f)) {
    inside = 0;
    no_clip = 0;
    return;
  }
  // While a print range is drawn, the flags keep the values they had.
  if (print_range_switch() != 0) return;
  if (extents_inside_window(XJCONT.extents)) {
    inside = 1;
    // Coordinates beyond the limit stay out of the extents, so extents inside the window do not
    // prove that everything is; clipping then stays on.
    no_clip = out_of_limit_flag() != 0 ? 0 : 1;
  } else {
    inside = 0;
    no_clip = 0;
  }
}

// Looks at the highest numbers, not the live counts, so a drawing whose points were all removed
// still counts as having entities.
int32_t NOENTI() { return XJCONT.highest[kPoint - 1] < 1 && XJCONT.highest[kSymbol - 1] < 1 ? 1 : 0; }

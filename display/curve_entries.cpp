// A curve's vertex list turned into the entries of curve_point_buffer.
#include <cmath>
#include <cstdlib>

#include "database/compact_curves.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/link_cell_reads.h"
#include "database/link_cells.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "display/bulge_words.h"
#include "display/curves.h"
#include "geometry/half_words.h"
#include "runtime/engine_messages.h"
#include "runtime/paged_store.h"

XjCumdBlock XJCUMD;
XjTmp2Block XJTMP2;
XjBcurBlock XJBCUR;

namespace {

// Entries stored without a word; the next one shows the limit, later ones
// are refused.
constexpr int32_t kLastSilentEntry = kCurveEntries - 4;  // 47,996
constexpr int32_t kArcWordBase = 60000000;
constexpr int32_t kBulgeWords = 350000000;
constexpr int32_t kStraightBulge = 5000;  // |bulge| below 0.0005 draws straight
constexpr int32_t kNoPoint = 99999;
// The number an entry of a compact curve carries: it is on, and comes from
// no point of the store (a point read by it reads as the origin).
constexpr int32_t kCompactVertex = kMaxPerKind + 1;

void set_entry(int32_t i, double x, double y, double z, int32_t number) {
  XJTMP2.entry(i) = {x, y, z};
  XJTMP2.number(i) = number;
}

// STOREC's work, inline for the vertex loop (STOREC itself does it too).
inline void append_entry(int32_t& count, const double& x, const double& y, const double& z, int32_t& full) {
  if (count > kLastSilentEntry) {
    full = 1;
    return;
  }
  if (count == kLastSilentEntry) {
    int32_t message = 1114, limit = kCurveEntries;
    C_PRT1I(message, limit);
  }
  ++count;
  XJTMP2.entry(count) = {x, y, z};
  full = 0;
}

// GETPCV's work, inline for the vertex loop (GETPCV itself does it too).
inline void curve_point(int32_t& p, double& x, double& y, double& z) {
  pnt_get(p, x, y, z);
  if (XJLOCA.curve_in_use != 0) {
    curve_frame_product(XJLOCA.curve_inverse, x, y, z);
    z = 0.0;
  }
}

// Appends an entry with its point number; false when refused.
bool store(int32_t& count, double x, double y, double z, int32_t number) {
  int32_t full = 0;
  append_entry(count, x, y, z, full);
  if (full != 0) return false;
  XJTMP2.number(count) = number;
  return true;
}

bool store_point(int32_t& count, int32_t p) {
  double x = 0.0, y = 0.0, z = 0.0;
  curve_point(p, x, y, z);
  return store(count, x, y, z, p);
}

bool store_marker(int32_t& count, double marker) {
  return store(count, marker, -1e19, -1e19, 0);
}

// The two look-ahead entries behind the last; written directly, so that a
// curve that fills the buffer exactly shows no limit message for them.
void write_look_ahead(int32_t count) {
  for (int32_t i = count + 1; i <= count + 2 && i <= kCurveEntries + 2; ++i)
    if (i >= 1) set_entry(i, 0.0, 0.0, 0.0, 0);
}

int32_t curve_type_of_record() {
  int32_t word = XJCURV.rec.word(curve_word::kType), type = 0, second = 0;
  BREAKF(word, type, second);
  return type;
}

bool record_is_bezier_chain() {
  int32_t word = XJCURV.rec.word(curve_word::kType), type = 0, second = 0;
  BREAKF(word, type, second);
  return second == curve_word::kBezierChain;
}

bool has_frame(int32_t type) { return (type >= -1 && type <= 5) || type >= 11; }

// Identical consecutive entries are removed for fitted curves and polylines.
bool removes_repeats(int32_t type) { return type <= 1 || (type >= 6 && type <= 10); }

}  // namespace

void reset_curve_generation() {
  XjCumdBlock& m = XJCUMD;
  m.curve_draw = 1;
  m.curve_pen_down = 1;
  m.curve_convert = 0;
  m.curve_pick_test = 0;
  m.curve_pick_project = 0;
  m.curve_length = 0.0;
  m.curve_seg_length = 0.0;
  m.curve_prev_point[0] = m.curve_prev_point[1] = 0.0;
  m.curve_pick_hit = 0;
  m.curve_collect = 0;
  m.curve_collect_count = 0;
}

double curve_work_vertex_x(int32_t i) {
  if (i < 1 || i > kCurveEntries) return -1e19;
  return XJTMP2.entry(i).x;
}

int32_t curve_work_vertex_on(int32_t i) {
  if (i < 1 || i > kCurveEntries) return 0;
  return XJTMP2.number(i) != 0 ? 1 : 0;
}

void STOREC(int32_t& count, double& x, double& y, double& z, int32_t& full) { append_entry(count, x, y, z, full); }

void GETPCV(int32_t& p, double& x, double& y, double& z) { curve_point(p, x, y, z); }

void VTCUV(int32_t& n) {
  GSTCUR(n);
  double x = 0.0, y = 0.0, z = 0.0;
  int32_t cell = NSHIFT.curve_base + n, value = 0, next = 0;
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    LPTBRK(cell, value, next);
    if (value == 0) break;
    cell = next;
    int32_t p = value < 0 ? -value : value;
    if (G_PTINAC(p)) continue;
    pnt_get(p, x, y, z);
    break;
  }
  double a = XJCURV.rec.dbl(curve_word::kFrame), b = XJCURV.rec.dbl(curve_word::kFrame + 2),
         c = XJCURV.rec.dbl(curve_word::kFrame + 4);
  XJLOCA.curve_in_use = 0;
  TRANLA_FROM_ANGS(x, y, z, a, b, c, XJLOCA.curve_inverse, XJLOCA.curve_frame, XJLOCA.curve_in_use);
}

void CURTYP(int32_t& n, int32_t& type) {
  GSTCUR(n);
  type = curve_type_of_record();
}

void GET_CURVE_VERTEX(int32_t& k, double* xyz) {
  xyz[0] = xyz[1] = xyz[2] = 0.0;
  if (k < 1 || k > kCurveEntries) return;
  // An entry without a point (a marker, centre or computed point) reads as
  // the origin.
  int32_t p = std::abs(XJTMP2.number(k));
  if (p == 0) return;
  pnt_get(p, xyz[0], xyz[1], xyz[2]);
}

void CURPUP(int32_t& n, int32_t& count, int32_t& type) {
  int32_t c = std::abs(n);
  if (c < 1) {
    type = 0;
    return;
  }
  GSTCUR(c);
  type = curve_type_of_record();
  XJCUMD.bezier_chain = record_is_bezier_chain() ? 1 : 0;
  const bool framed = has_frame(type);
  if (framed)
    VTCUV(c);
  else
    XJLOCA.curve_in_use = 0;
  const bool skip_repeats = !framed;
  int32_t start = count;
  if (type == 1 && count < kLastSilentEntry) ++count;  // the wrap-around entry comes first

  int32_t prev = kNoPoint, arc_start = 0;
  bool arc_pending = false;
  int32_t cell = NSHIFT.curve_base + c, word = 0, next = 0;
  // A compact curve's entries are its stored vertices (its vertex list is
  // empty): a polyline, unframed, its repeated points already left out.
  const int32_t compact = compact_curve_size(c);
  for (int32_t i = 0; i < compact; ++i) {
    double x = 0.0, y = 0.0;
    compact_curve_vertex(c, i, x, y);
    if (!store(count, x, y, 0.0, kCompactVertex)) break;
  }
  if (compact > 0) cell = 0;
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    read_link_cell(cell, word, next);
    if (word == 0) break;
    cell = next;
    if (arc_pending) {
      arc_pending = false;
      int32_t end = std::abs(prev);
      if (word < kBulgeWords) {
        if (!store_marker(count, kMinorArcMarker) || !store_point(count, std::abs(word)) ||
            !store_point(count, end))
          break;
        continue;
      }
      int32_t d = word - kBulgeOffset;
      if (std::abs(d) < kStraightBulge) {
        if (!store_point(count, end)) break;
        continue;
      }
      int32_t from = std::abs(arc_start);
      double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, xc = 0, yc = 0, zc = 0;
      GETPCV(from, x1, y1, z1);
      GETPCV(end, x2, y2, z2);
      CALC_CENTER(x1, y1, z1, x2, y2, z2, xc, yc, zc, d);
      const double marker = std::abs(d) > 10000000 ? kMajorArcMarker : kMinorArcMarker;
      // The end as read above: its entry is what store_point() would read.
      if (!store_marker(count, marker) || !store(count, xc, yc, zc, 0) || !store(count, x2, y2, z2, end)) break;
      continue;
    }
    if (word > kArcWordBase) {
      arc_start = prev;
      prev = word - kArcWordBase;
      arc_pending = true;
      continue;
    }
    int32_t p = std::abs(word);
    if (point_inactive(p)) continue;
    if (skip_repeats && p == std::abs(prev)) continue;
    if ((word < 0) != (prev < 0)) {
      if (!store_marker(count, kBreakMarker)) {
        if (count > start) --count;
        break;
      }
    }
    prev = word;
    if (!store_point(count, p)) break;
  }

  if (type == 1 && count > start + 1) {
    // Last point, first .. last point, first point, second point.
    set_entry(start + 1, XJTMP2.entry(count).x, XJTMP2.entry(count).y, XJTMP2.entry(count).z, XJTMP2.number(count));
    int32_t j = start + 2;
    for (int32_t copies = 0; copies < 2 && j <= count; ++copies, ++j) {
      if (XJTMP2.entry(j).x == kBreakMarker) ++j;
      CurveEntry e = XJTMP2.entry(j);
      if (!store(count, e.x, e.y, e.z, XJTMP2.number(j))) break;
    }
  }
  write_look_ahead(count);
  CUREDU(start, count, c);
  write_look_ahead(count);
}

void CUREDU(int32_t& start, int32_t& count, int32_t& n) {
  if (removes_repeats(curve_type_of_record())) {
    int32_t kept = start;
    for (int32_t i = start + 1; i <= count; ++i) {
      const CurveEntry e = XJTMP2.entry(i);
      if (i > start + 1) {
        const CurveEntry& p = XJTMP2.entry(i - 1);
        if (e.x == p.x && e.y == p.y && e.z == p.z) continue;
      }
      ++kept;
      if (kept != i) set_entry(kept, e.x, e.y, e.z, XJTMP2.number(i));
    }
    count = kept;
  }
  PSTCUR(n);
}

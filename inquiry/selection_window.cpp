// The selection window tests of the range selection, the text search and the
// explode of block references: an entity against the selection list, the
// whole drawing or the window (a rectangle, optionally refined by a polygon).
#include "inquiry/selection_window.h"

#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/link_cells.h"
#include "database/selection_range.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "geometry/pick_tests.h"
#include "geometry/point_transforms.h"
#include "runtime/paged_store.h"

namespace {

constexpr int32_t kInactive = -1, kInside = 0, kOutside = 1, kCrossing = 2;
// A symbol whose stored x max lies below this has no extents (single precision -1.0e13).
constexpr double kNoExtents = double(-1.0e13f);
constexpr double kOnVertex = 1e-8;

bool is_symbol_kind(int32_t kind) { return kind == 5 || kind == 15 || kind == 75 || kind == -5; }

bool inactive(int32_t kind, int32_t n) {
  switch (kind) {
    case 2: return G_LN_INACT(n);
    case 3: return G_CU_INACT(n);
    case 6: return G_PL_INACT(n);
    default: {
      int32_t mask = kind == -5 ? 2 : 15, mode = 0;
      return G_SY_INACT(mask, n, mode);
    }
  }
}

int32_t entity_id(int32_t kind, int32_t n) {
  switch (kind) {
    case 2: return n;
    case 3: return kCurveIdBase + n;
    case 6: return kPlaneIdBase + n;
    default: return kSymbolIdBase + n;
  }
}

// List membership, searched from where the last search found its entity, so
// that a walk in list order finds each entity at once.
bool in_selection_list(int32_t kind, int32_t n) {
  XjRangBlock& r = XJRANG;
  const int32_t count = r.selection_count;
  if (count <= 0) return false;
  const int32_t id = entity_id(kind, n);
  int32_t start = r.resume_index;
  if (start < 1 || start > count) start = 1;
  for (int32_t step = 0; step < count; ++step) {
    int32_t i = (start - 1 + step) % count + 1;
    if (ilist_get(r.selection_list, i) != id) continue;
    r.last_entity = n;
    r.last_kind = kind;
    r.resume_index = i % count + 1;
    return true;
  }
  return false;
}

// The point (u, v) against the polygon of vertices 1..N: an odd number of
// edges crossed to its right is inside.
int32_t outside_polygon(double u, double v) {
  const XjRangBlock& r = XJRANG;
  const int32_t last = std::min(r.corner_count, kSelectionPolygonSize);
  int32_t crossings = 0;
  for (int32_t i = 1; i < last; ++i) {
    const double* a = r.corner[i - 1];
    const double* b = r.corner[i];
    if (a[0] <= kPolygonSeparator || b[0] <= kPolygonSeparator) continue;
    if (std::fabs(a[0] - u) < kOnVertex && std::fabs(a[1] - v) < kOnVertex) return kOutside;
    if ((a[0] < u && b[0] < u) || a[1] == b[1]) continue;
    const bool counts = (a[1] > v && v >= b[1]) || (a[1] == v && v < b[1]) || (a[1] < v && v < b[1]);
    if (!counts) continue;
    const double xi = (b[0] - a[0]) / (b[1] - a[1]) * (v - a[1]) + a[0];
    if (u <= xi) ++crossings;
  }
  return crossings % 2 == 1 ? kInside : kOutside;
}

int32_t outside_window(double u, double v) {
  const double* w = XJRANG.extents;
  if (XJRANG.corner_count <= 0) return u > w[0] || u < w[1] || v > w[2] || v < w[3] ? kOutside : kInside;
  return outside_polygon(u, v);
}

int32_t line_test(int32_t n) {
  int32_t p1 = 0, p2 = 0;
  GETLNP(n, p1, p2);
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  pnt_get(p1, x1, y1, z1);
  pnt_get(p2, x2, y2, z2);
  double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
  SCRPTY(x1, y1, z1, u1, v1);
  SCRPTY(x2, y2, z2, u2, v2);
  const double* w = XJRANG.extents;
  if ((u1 < w[1] && u2 < w[1]) || (u1 > w[0] && u2 > w[0]) || (v1 < w[3] && v2 < w[3]) || (v1 > w[2] && v2 > w[2]))
    return kOutside;
  const int32_t out = OUTSI3(x1, y1, z1) + OUTSI3(x2, y2, z2);
  return out == 0 ? kInside : out == 2 ? kOutside : kCrossing;
}

// A curve inside the window's bounds against the polygon: its vertices, each
// point once (bulge words, inactive points and repeats skipped).
int32_t curve_vertices_test(int32_t n) {
  int32_t cell = NSHIFT.curve_base + n, value = 0, next = 0, previous = 0;
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    LPTBRK(cell, value, next);
    if (value == 0) break;
    cell = next;
    int32_t p = value;
    if (G_PTINAC(p) || p == previous) continue;
    previous = p;
    double x = 0, y = 0, z = 0;
    pnt_get(p, x, y, z);
    if (OUTSI3(x, y, z) != 0) return kCrossing;
  }
  return kInside;
}

// The six stored extents of a record, from its first extents word.
template <class Record>
void read_extents(const Record& rec, int32_t first, double* box) {
  for (int32_t i = 0; i < 6; ++i) box[i] = rec.dbl(first + 2 * i);
}

int32_t extents_test(int32_t kind, int32_t n) {
  double box[6] = {};
  if (kind == 3) {
    GSTCUR(n);
    read_extents(XJCURV.rec, curve_word::kExtents, box);
  } else if (kind == 6) {
    GSTPLA(n);
    read_extents(XJPLAN.rec, plane_word::kExtents, box);
  } else {
    GSTSTR(n);
    if (XJTEXT.rec.dbl(symbol_word::kExtents) < kNoExtents) {
      double x = XJTEXT.rec.dbl(symbol_word::kInsertion), y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2),
             z = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
      return OUTSI3(x, y, z);
    }
    read_extents(XJTEXT.rec, symbol_word::kExtents, box);
  }
  double e[4] = {};
  SCRMAX(box, e);
  const double* w = XJRANG.extents;
  if (e[0] < w[1] || e[1] > w[0] || e[2] < w[3] || e[3] > w[2]) return kOutside;
  if (e[0] > w[0] || e[1] < w[1] || e[2] > w[2] || e[3] < w[3]) return kCrossing;
  if (XJRANG.corner_count <= 0) return kInside;
  if (kind == 3) return curve_vertices_test(n);
  const double corners[4][2] = {{e[0], e[2]}, {e[1], e[3]}, {e[0], e[3]}, {e[1], e[2]}};
  for (const auto& c : corners) {
    double u = c[0], v = c[1];
    if (OUTSI2(u, v) != 0) return kCrossing;
  }
  return kInside;
}

int32_t window_test(int32_t kind, int32_t n) { return kind == 2 ? line_test(n) : extents_test(kind, n); }

}  // namespace

int32_t KENTOT(int32_t& kind, int32_t& n) {
  if (kind != 2 && kind != 3 && kind != 6 && !is_symbol_kind(kind)) return kOutside;
  if (inactive(kind, n)) return kInactive;
  if (XJRANG.whole_drawing != 0 && XJRANG.selection_count <= 0) return kInside;
  if (XJRANG.selection_count >= 0) return in_selection_list(kind, n) ? kInside : kOutside;
  return window_test(kind, n);
}

int32_t KENTOT_X(int32_t& kind, int32_t& n) {
  if (kind != 2 && kind != 3 && kind != 6 && !is_symbol_kind(kind)) return kOutside;
  if (inactive(kind, n)) return kInactive;
  if (XJRANG.whole_drawing != 0 && XJRANG.selection_count <= 0) return kInside;
  return window_test(kind, n);
}

int32_t OUTSI2(double& u, double& v) {
  if (XJRANG.whole_drawing != 0) return kInside;
  return outside_window(u, v);
}

int32_t OUTSI3(double& x, double& y, double& z) {
  if (XJRANG.selection_count >= 0) return kOutside;
  if (XJRANG.whole_drawing != 0) return kInside;
  double u = 0, v = 0;
  SCRPTY(x, y, z, u, v);
  return outside_window(u, v);
}

void SET_WHOLDR(int32_t& flag) {
  XJRANG.whole_drawing = flag;
  if (flag != 0) XJRANG.selection_count = 0;
}

// A cleared drawing has no selection list: the window decides again.
void reset_selection_window_state() { XJRANG.selection_count = -1; }

int32_t selection_list_count() { return XJRANG.selection_count > 0 ? XJRANG.selection_count : 0; }

int32_t selection_list_entry(int32_t i) {
  if (i < 1 || i > selection_list_count()) return 0;
  return ilist_get(XJRANG.selection_list, i);
}

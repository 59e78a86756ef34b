#include "database/compact_curves.h"

#include <climits>
#include <cmath>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cell_reads.h"
#include "database/link_cells.h"
#include "runtime/paged_store.h"

namespace {

constexpr int32_t kPolylineType = 6;
// The latest points an addition's merge looks back to (DXF_ADDPNT: the
// highest point and the two before it).
constexpr int32_t kKeptPoints = 3;

// Where a compact curve's vertices are: first and count in the pair store
// (unit > 0, coordinates k x unit) or in the store of doubles (unit 0).
struct CurveSpan {
  int32_t first = 0;
  int32_t count = 0;
  double unit = 0.0;
};
static_assert(sizeof(CurveSpan) == 16);

struct CompactStore {
  parray_header* spans = nullptr;  // CurveSpan by curve number
  parray_header* pairs = nullptr;  // (k x, k y) pairs
  parray_header* reals = nullptr;  // (x, y) doubles
  int32_t next_pair = 0;
  int32_t next_real = 0;
};
CompactStore store;

parray_header* make_store(int32_t element_size, int32_t per_page) {
  parray_header* h = nullptr;
  int32_t status = 0;
  parray_create(h, element_size, per_page, status);
  return h;
}

// k with k x unit == v exactly (a zero keeps its sign), or false.
bool multiple_of(double v, double unit, int32_t& k) {
  if (!(unit > 0.0) || !std::isfinite(v)) return false;
  const double q = std::nearbyint(v / unit);
  if (!(q >= INT_MIN && q <= INT_MAX)) return false;
  k = static_cast<int32_t>(q);
  const double back = static_cast<double>(k) * unit;
  return back == v && std::signbit(back) == std::signbit(v);
}

CurveSpan span_of(int32_t n) {
  CurveSpan s;
  if (store.spans == nullptr || n < 1) return s;
  parray_get(store.spans, n, &s);
  return s;
}

// The cell of point p's user list that holds id, or 0.
int32_t user_cell(int32_t p, int32_t id) {
  int32_t cell = p, value = 0, next = 0;
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    LPTBRK(cell, value, next);
    if (value == 0) return 0;
    if (value == id) return cell;
    cell = next;
  }
  return 0;
}

}  // namespace

DatabaseMark database_mark() {
  DatabaseMark m;
  m.points = XJCONT.highest[kPoint - 1];
  m.lines = XJCONT.highest[kLine - 1];
  m.circles = XJCONT.highest[kCircle - 1];
  m.curves = XJCONT.highest[kCurve - 1];
  m.planes = XJCONT.highest[kPlane - 1];
  m.symbols = XJCONT.highest[kSymbol - 1];
  m.next_cell = XJNEXT.next_cell;
  return m;
}

bool compact_added_curve(const DatabaseMark& before, double unit) {
  const DatabaseMark now = database_mark();
  if (now.curves != before.curves + 1 || now.lines != before.lines || now.circles != before.circles ||
      now.planes != before.planes || now.symbols != before.symbols || now.next_cell < before.next_cell)
    return false;
  // Only a curve that made more points than it keeps gains anything.
  const int32_t made = now.points - before.points;
  if (made <= kKeptPoints) return false;
  int32_t n = now.curves;
  GSTCUR(n);
  if (XJCURV.rec.word(curve_word::kType) != kPolylineType) return false;

  // The vertex list: its points, and the entries the vertex walk would make
  // of them (a point repeated straight after itself is left out).
  static std::vector<int32_t> words;
  static std::vector<double> xy;
  words.clear();
  xy.clear();
  const int32_t head = NSHIFT.curve_base + n;
  int32_t cell = head, word = 0, next = 0, prev = 0;
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    read_link_cell(cell, word, next);
    if (word == 0) break;
    if (word < 0 || word > now.points || point_inactive(word)) return false;
    words.push_back(word);
    cell = next;
    if (word == prev) continue;
    prev = word;
    double x = 0, y = 0, z = 0;
    pnt_get(word, x, y, z);
    if (z != 0.0) return false;
    xy.push_back(x);
    xy.push_back(y);
  }
  if (word != 0) return false;  // a list that did not end
  const int32_t count = static_cast<int32_t>(xy.size() / 2);
  bool whole = unit > 0.0;
  for (size_t i = 0; whole && i < xy.size(); ++i) {
    int32_t k = 0;
    whole = multiple_of(xy[i], unit, k);
  }
  int32_t& next_free = whole ? store.next_pair : store.next_real;
  if (count < 1 || next_free > INT_MAX - count) return false;

  // The vertices into the compact store.
  if (store.spans == nullptr) {
    store.spans = make_store(sizeof(CurveSpan), 256);
    store.pairs = make_store(8, 512);
    store.reals = make_store(16, 256);
    if (store.spans == nullptr || store.pairs == nullptr || store.reals == nullptr) {
      clear_compact_curves();
      return false;
    }
  }
  CurveSpan span{next_free, count, whole ? unit : 0.0};
  for (int32_t i = 0; i < count; ++i) {
    int32_t at = next_free + i;
    if (whole) {
      int32_t k[2] = {0, 0};
      multiple_of(xy[2 * i], unit, k[0]);
      multiple_of(xy[2 * i + 1], unit, k[1]);
      ipair_put(store.pairs, at, k);
    } else {
      parray_put(store.reals, at, &xy[2 * i]);
    }
  }
  next_free += count;
  parray_put(store.spans, n, &span);

  // The user lists as they were before the curve: earlier points it shares
  // end where they ended, its own points have none.
  const int32_t id = kCurveIdBase + n;
  int32_t zero = 0;
  for (int32_t p : words) {
    if (p > before.points) continue;
    int32_t at = user_cell(p, id);
    if (at == 0) continue;
    int32_t value = 0, link = 0;
    LPTBRK(at, value, link);
    int32_t kept_link = link < before.next_cell ? link : 0;
    LPTPCK(at, zero, kept_link);
  }
  for (int32_t p = before.points + 1; p <= now.points; ++p) {
    int32_t q = p;
    LPTPCK(q, zero, zero);
  }
  // The cells the curve took (its vertex list, its points' user lists) are
  // cleared and given back.
  for (int32_t c = before.next_cell; c < now.next_cell; ++c) {
    int32_t k = c;
    LPTPCK(k, zero, zero);
  }
  int32_t first_cell = head;
  LPTPCK(first_cell, zero, zero);
  XJNEXT.next_cell = before.next_cell;

  // Its last points stay, moved down after the earlier ones.
  const int32_t moved_from = now.points - kKeptPoints;
  for (int32_t k = 1; k <= kKeptPoints; ++k) {
    int32_t from = moved_from + k, to = before.points + k;
    double x = 0, y = 0, z = 0;
    pnt_get(from, x, y, z);
    pnt_put(to, x, y, z);
  }
  XJCONT.highest[kPoint - 1] = before.points + kKeptPoints;
  XJCONT.count[kPoint - 1] -= made - kKeptPoints;

  // The points that stay list the curve again, in the order it made them.
  for (int32_t p : words) {
    int32_t q = p;
    if (p > before.points) {
      if (p <= moved_from) continue;
      q = before.points + (p - moved_from);
    }
    GSETCU(q, n);
  }
  return true;
}

int32_t compact_curve_size(int32_t n) { return store.spans == nullptr ? 0 : span_of(n).count; }

void compact_curve_vertex(int32_t n, int32_t i, double& x, double& y) {
  const CurveSpan s = span_of(n);
  x = y = 0.0;
  if (i < 0 || i >= s.count) return;
  int32_t at = s.first + i;
  if (s.unit > 0.0) {
    int32_t k[2] = {0, 0};
    ipair_get(store.pairs, at, k);
    x = static_cast<double>(k[0]) * s.unit;
    y = static_cast<double>(k[1]) * s.unit;
  } else {
    double v[2] = {0, 0};
    parray_get(store.reals, at, v);
    x = v[0];
    y = v[1];
  }
}

void expand_compact_curves() {
  if (store.spans == nullptr) return;
  for (int32_t n = 1; n <= XJCONT.highest[kCurve - 1]; ++n) {
    const int32_t size = compact_curve_size(n);
    int32_t cell = NSHIFT.curve_base + n;
    for (int32_t i = 0; i < size; ++i) {
      double x = 0, y = 0, z = 0;
      compact_curve_vertex(n, i, x, y);
      int32_t p = 0, ierr = 0;
      GSETP0(x, y, z, p, ierr);
      if (ierr != 0) break;
      int32_t curve = n;
      GSETCU(p, curve);
      LPTSTO(p, cell);
    }
  }
  clear_compact_curves();
}

void clear_compact_curves() {
  parray_free(store.spans);
  parray_free(store.pairs);
  parray_free(store.reals);
  store.next_pair = store.next_real = 0;
}

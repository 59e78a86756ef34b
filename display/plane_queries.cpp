// The plane queries: measuring a plane, listing its vertices and the
// point-in-polygon test on the shared point buffer.
#include "display/plane_queries.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "display/bulge_words.h"
#include "display/plane_boundary.h"
#include "geometry/shared_constants.h"
#include "runtime/paged_store.h"
#include "runtime/trace.h"
#include "text/upcalls.h"

namespace {


// Each PLAVER call refills these lists from the start, so whoever reads them through plaver_words
// or plaver_vertices must take what it needs before the next call, including the one inside
// INQPL1.
int32_t g_words[kPlaverMaxWords];
int32_t g_vertices[kPlaverMaxVertices];

// An x of -1e18 or less marks a gap between runs of points, not a position.
bool separator(const double* e) { return e[0] <= -1e18; }

// The centroid of a boundary without area: the mean of its distinct
// vertices, in plane coordinates.
void mean_of_vertices(int32_t vertices, double& x, double& y) {
  x = y = 0.0;
  if (vertices == 0) return;
  for (int32_t i = 0; i < vertices; ++i) {
    int32_t p = g_vertices[i];
    double px = 0.0, py = 0.0, pz = 0.0, ext[6];
    SETMAX(ext);
    GETPCP(p, px, py, pz, ext);
    x += px;
    y += py;
  }
  x /= vertices;
  y /= vertices;
}

}  // namespace

const int32_t* plaver_words() { return g_words; }
const int32_t* plaver_vertices() { return g_vertices; }

// Walks the plane's word list: a positive word is a vertex, a negative one a vertex whose next
// word describes its edge. Mode 0 closes the words and lists each vertex once; any other mode
// keeps repeats. A negative n asks for circle centres too.
void PLAVER(int32_t& n, int32_t& words, int32_t& vertices, int32_t& mode) {
  int32_t p = std::abs(n), prev = 0, first = 0;
  words = 0;
  vertices = 0;
  GSTPLA(p);
  bool stored = false, overflow = false;
  auto append_word = [&](int32_t w) {
    if (words >= kPlaverMaxWords) {
      overflow = true;
      return;
    }
    g_words[words++] = w;
  };
  int32_t cell = NSHIFT.plane_base + p, w = 0, next = 0;
  // The step limit ends the walk even if damaged links form a loop.
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0 && !overflow; --steps) {
    LPTBRK(cell, w, next);
    cell = next;
    if (w == 0) break;
    if (!stored) first = w;
    int32_t edge = 0;
    const bool has_edge = w < 0;
    // The edge word is taken before the vertex can be skipped; otherwise the next step would read
    // it as a vertex.
    if (has_edge && cell != 0) {
      LPTBRK(cell, edge, next);
      cell = next;
    }
    int32_t v = std::abs(w);
    if (G_PTINAC(v) || w == prev) continue;
    prev = v;
    stored = true;
    append_word(w);
    if (has_edge) append_word(edge);
  }
  // Words a, b, c become a, b, c, a, while a list a, b, c, a stays as it is.
  if (mode == 0 && stored && prev != first) append_word(first);

  std::unordered_set<int32_t> seen;
  for (int32_t i = 0; i < words; ++i) {
    const int32_t vw = g_words[i];
    if (vertices >= kPlaverMaxVertices) {
      overflow = true;
      break;
    }
    if (mode != 0 || seen.insert(std::abs(vw)).second) g_vertices[vertices++] = std::abs(vw);
    if (vw >= 0 || i + 1 >= words) continue;
    int32_t e = g_words[++i];
    if (n < 0 && NOT_BULGE(e) == 1 && e > 0 && vertices < kPlaverMaxVertices) {
      int32_t circle = e, centre = 0, s = 0, t = 0, u = 0, zero = 0;
      double ratio = 1.0;
      XJCPTS(circle, centre, s, t, u, zero, ratio);
      if (centre != 0) g_vertices[vertices++] = centre;
    }
  }
  if (overflow) ctrace_printf("PLAVER: plane %d has more vertices than the lists hold; the rest left out\n", p);
}

void INQPL1(int32_t& n, double& area, int32_t& vertices, double& perimeter, double& sx, double& sy, double& ixx,
            double& iyy, double& cx, double& cy, double& cz, double& unit, double& volume, int32_t& status) {
  // The float conversion fixes the exact value, so a caller testing for it must convert -1e20 the
  // same way.
  area = static_cast<double>(static_cast<float>(-1e20));
  unit = 1.0;
  status = 0;
  GSTPLA(n);
  if (XJPLAN.rec.word(plane_word::kPen) == kRemovedStatus) {
    status = 1;
    return;
  }
  int32_t words = 0, mode = 0;
  // Runs before VTPLA can end the measuring, so vertices is set for a plane on a line too; it also
  // leaves in g_vertices what mean_of_vertices reads.
  PLAVER(n, words, vertices, mode);
  area = perimeter = sx = sy = ixx = iyy = volume = 0.0;
  cx = cy = cz = 0.0;
  VTPLA(n, status);
  if (status != 0) return;
  int32_t walk_mode = kWalkForArea, m = 0, spare = 0;
  XJWP_2(n, walk_mode, m, spare);
  const double* buffer = shared_point_buffer();
  for (int32_t k = 2; k <= m; ++k) {
    const double* a = buffer + 3 * (k - 2);
    const double* b = buffer + 3 * (k - 1);
    if (separator(a) || separator(b)) continue;
    const double x1 = a[0] / unit, y1 = a[1] / unit, x2 = b[0] / unit, y2 = b[1] / unit;
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) <= 1e-20 && std::fabs(dy) <= 1e-20) continue;
    // Each edge adds the signed strip between itself and the x axis, split into a triangle and a
    // rectangle. In the unit square run counter-clockwise, the top edge from (1, 1) to (0, 1) has
    // dx = -1, tri = 0 and rect = -1: it adds -1 to area and -0.5 to sx, and the other edges add
    // nothing to either.
    const double tri = dx * dy / 2.0, rect = dx * y1;
    perimeter += std::sqrt(dx * dx + dy * dy);
    area += dx * (y1 + y2) / 2.0;
    const double sx_term = (2.0 * y1 + y2) * tri / 3.0 + rect * y1 / 2.0;
    sx += sx_term;
    sy += tri * (2.0 * x2 + x1) / 3.0 + rect * (x1 + x2) / 2.0;
    const double ym = dy / 3.0 + y1, xm = 2.0 * dx / 3.0 + x1, xh = (x1 + x2) / 2.0;
    ixx += dy * tri * dy / 18.0 + ym * ym * tri + rect * y1 * y1 / 3.0;
    iyy += dx * tri * dx / 18.0 + dx * dx * rect / 12.0 + rect * xh * xh + tri * xm * xm;
    volume += kTwoPi * sx_term;
  }
  perimeter *= unit;
  double xbar = 0.0, ybar = 0.0;
  if (area != 0.0) {
    ybar = sx / area;
    xbar = sy / area;
    // Moves the moments to the centroid's axes: for that square, ixx = -1/3 less -1 * 0.5 * 0.5
    // gives -1/12.
    ixx -= area * ybar * ybar;
    iyy -= area * xbar * xbar;
  } else {
    mean_of_vertices(vertices, xbar, ybar);
    ixx = iyy = 0.0;
  }
  cx = xbar;
  cy = ybar;
  cz = 0.0;
  PLAGLO(cx, cy, cz);
  volume = std::fabs(unit * unit * unit * volume);
}

// The polygon is closed in the buffer (its first point repeated at the end);
// a horizontal ray towards +x counts the edges with exactly one end above the
// point (an end at the point's height counts as below), so horizontal edges
// never count, and a point on a left edge lies outside, on a right edge
// inside.
int32_t PTIN(int32_t& n, double& x, double& y, int32_t& crossings) {
  crossings = 0;
  const double* buffer = shared_point_buffer();
  auto X = [buffer](int32_t i) { return buffer[3 * (i - 1)]; };
  auto Y = [buffer](int32_t i) { return buffer[3 * (i - 1) + 1]; };
  const int32_t last = n < kSharedPointEntries ? n : kSharedPointEntries;
  int32_t i = 1;
  while (i < last) {
    // Edges wholly left of the point cannot meet the ray, so runs of them are passed over; the
    // edge that leads back to x or beyond is still tested below.
    if (X(i) < x && X(i + 1) < x) {
      ++i;
      while (i < last && X(i + 1) < x) ++i;
      if (i >= last) break;
    }
    if ((Y(i) > y) != (Y(i + 1) > y)) {
      const double xc = X(i) + (X(i + 1) - X(i)) / (Y(i + 1) - Y(i)) * (y - Y(i));
      if (x <= xc) ++crossings;
    }
    ++i;
  }
  return crossings % 2;
}

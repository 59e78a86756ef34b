// The polygon boolean sweep. The plane is cut into horizontal scan beams at
// every vertex y. Within a beam the edges of both inputs are held in an active
// edge list ordered by x; coinciding edges are grouped into bundles; at each
// scan line and at each crossing of two edges inside a beam, the class of the
// point (which of its four quadrants lie inside the result) decides whether an
// output contour starts, grows at one end, or closes as an external contour or
// a hole.
//
// Cost: sorting the scan lines, the local minima and each beam's crossings is
// n log n; each scan line walks the edges active on it, so the sweep stays
// n log n for drawings' outlines, where few edges cross any one scan line.
// Output contours that join are tracked by union-find, so closing a contour
// never walks the whole output list.
#include "geometry/polygon_sweep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {

constexpr double kTolerance = 2.220446049250313e-16;

constexpr int kClip = 0;
constexpr int kSubject = 1;
constexpr int kAbove = 0;
constexpr int kBelow = 1;

enum BundleState { kAlone = 0, kHead = 1, kTail = 2 };

// Vertex classes: tr + 2 tl + 4 br + 8 bl.
enum VertexClass {
  kExternalMax = 1,
  kExternalLeft = 2,
  kExternalRight = 4,
  kRightEdge = 5,
  kInternalMaxMin = 6,
  kInternalMin = 7,
  kExternalMin = 8,
  kExternalMaxMin = 9,
  kLeftEdge = 10,
  kInternalLeft = 11,
  kInternalRight = 13,
  kInternalMax = 14,
};

// Horizontal-edge state per input: none, bottom horizontal, top horizontal;
// next state by current state and (exists - 1) * 2 + parity.
constexpr int kNextHorizontalState[3][6] = {
    {1, 2, 2, 1, 0, 0},
    {0, 0, 0, 0, 2, 2},
    {0, 0, 0, 0, 1, 1},
};

struct OutVertex {
  double x;
  double y;
  OutVertex* next;
};

struct OutContour {
  int32_t active;  // 1 in use; the vertex count after counting; 0 joined or dropped
  int32_t hole;
  OutVertex* left;
  OutVertex* right;
  OutContour* next;   // output list, most recently started first
  OutContour* proxy;  // the contour that holds the vertex chain (union-find parent)
};

struct Point {
  double x;
  double y;
};

struct Edge {
  Point bottom;
  Point top;
  double xb;
  double xt;
  double dx;
  int type;
  int bundle[2][2];  // [above, below] x [clip, subject]
  int side[2];       // [clip, subject]
  int state[2];      // [above, below]
  OutContour* out[2];
  Edge* prev;
  Edge* next;
  Edge* pred;
  Edge* succ;
};

// A sort key that orders every double, NaN last, so sorting never meets an
// inconsistent comparison.
double key(double v) { return std::isnan(v) ? HUGE_VAL : v; }

class Sweep {
 public:
  explicit Sweep(int32_t op) : op_(op) {}

  void build_bounds(poly_polygon& polygon, int type);
  bool has_bounds() const { return !bounds_.empty(); }
  void run();
  void write_result(poly_polygon& result);

 private:
  struct Bound {
    Edge* first;
  };
  struct Crossing {
    Edge* e0;
    Edge* e1;
    double x;
    double height;
  };

  // Output contours.
  OutContour* find(OutContour* c) {
    OutContour* root = c;
    while (root->proxy != root) root = root->proxy;
    while (c->proxy != root) {
      OutContour* next = c->proxy;
      c->proxy = root;
      c = next;
    }
    return root;
  }
  OutVertex* new_vertex(double x, double y) {
    vertices_.push_back({x, y, nullptr});
    return &vertices_.back();
  }
  void start(Edge* edge, double x, double y);
  void prepend(OutContour* c, double x, double y);
  void append(OutContour* c, double x, double y);
  void close_hole(OutContour* p, OutContour* q);
  void close_outer(OutContour* p, OutContour* q);

  void insert_minimum_bounds(size_t first, size_t end);
  void bundle_above(double yb);
  void classify_scan_line(double yb);
  void remove_finished(double yb, double yt, bool has_next);
  void build_crossings(double dy);
  void process_crossings(double yb);
  void swap_bundles(Edge* e0, Edge* e1);
  void prepare_next_beam(double yt);

  int32_t op_;
  std::vector<std::vector<Edge>> edge_arrays_;
  std::vector<Bound> bounds_;
  std::vector<double> scan_lines_;
  Edge* active_ = nullptr;
  std::vector<Crossing> crossings_;
  std::deque<OutVertex> vertices_;
  std::deque<OutContour> contours_;
  OutContour* out_list_ = nullptr;
};

// True when the contour takes part: active, not marked by the pre-test, and
// with finite coordinates only (anything else cannot be swept).
bool takes_part(const poly_contour& c) {
  if (!(c.istatus & kPolyActive) || (c.istatus & kPolyNoContribution)) return false;
  for (int32_t i = 0; i < c.num_vertices; ++i) {
    if (!std::isfinite(c.vertex[i].x) || !std::isfinite(c.vertex[i].y)) return false;
  }
  return true;
}

int32_t vertex_count(const poly_contour& c) { return c.vertex ? std::max(c.num_vertices, 0) : 0; }

// True when vertex i of the contour does not lie inside a horizontal run.
bool kept_vertex(const poly_vertex* v, int32_t n, int32_t i) {
  const double y = v[i].y;
  return v[i == 0 ? n - 1 : i - 1].y != y || v[i + 1 == n ? 0 : i + 1].y != y;
}

// The number of vertices of the polygon that can end an edge; every edge of a
// bound starts at one of them.
size_t poly_count_kept_vertices(const poly_polygon& polygon) {
  size_t count = 0;
  for (int32_t c = 0; c < polygon.num_contours; ++c) {
    const poly_contour& contour = polygon.contour[c];
    const int32_t n = vertex_count(contour);
    if (n == 0 || !takes_part(contour)) continue;
    for (int32_t i = 0; i < n; ++i) count += kept_vertex(contour.vertex, n, i);
  }
  return count;
}

void Sweep::build_bounds(poly_polygon& polygon, int type) {
  // One edge array for the whole input, sized once: the bounds point into it.
  const size_t total = poly_count_kept_vertices(polygon);
  std::vector<Edge> edges;
  edges.reserve(total);
  scan_lines_.reserve(scan_lines_.size() + total);
  std::vector<Point> kept;
  std::vector<size_t> bound_starts;  // each bound's first edge in edges
  for (int32_t c = 0; c < polygon.num_contours; ++c) {
    const poly_contour& contour = polygon.contour[c];
    const int32_t n = vertex_count(contour);
    if (n == 0 || !takes_part(contour)) continue;
    const poly_vertex* v = contour.vertex;
    kept.clear();
    for (int32_t i = 0; i < n; ++i) {
      if (kept_vertex(v, n, i)) {
        kept.push_back({v[i].x, v[i].y});
        scan_lines_.push_back(v[i].y);
      }
    }
    const Point* k = kept.data();
    const int32_t m = static_cast<int32_t>(kept.size());
    auto next = [m](int32_t i) { return i + 1 == m ? 0 : i + 1; };
    auto prev = [m](int32_t i) { return i == 0 ? m - 1 : i - 1; };
    // Strictly rising bounds from each local minimum: forwards, then backwards.
    for (int pass = 0; pass < 2; ++pass) {
      for (int32_t min = 0; min < m; ++min) {
        const bool is_min = pass == 0 ? (k[prev(min)].y >= k[min].y && k[next(min)].y > k[min].y)
                                      : (k[prev(min)].y > k[min].y && k[next(min)].y >= k[min].y);
        if (!is_min) continue;
        bound_starts.push_back(edges.size());
        int32_t at = min;
        for (;;) {
          const int32_t to = pass == 0 ? next(at) : prev(at);
          if (!(k[to].y > k[at].y)) break;
          Edge e{};
          e.bottom = k[at];
          e.top = k[to];
          e.xb = e.bottom.x;
          e.dx = (e.top.x - e.bottom.x) / (e.top.y - e.bottom.y);
          e.type = type;
          e.side[kClip] = op_ == kPolyDifference ? 1 : 0;
          e.side[kSubject] = 0;
          edges.push_back(e);
          at = to;
        }
      }
    }
  }
  // Link the bounds once the array no longer moves.
  edge_arrays_.push_back(std::move(edges));
  std::vector<Edge>& array = edge_arrays_.back();
  for (size_t b = 0; b < bound_starts.size(); ++b) {
    const size_t first = bound_starts[b];
    const size_t end = b + 1 < bound_starts.size() ? bound_starts[b + 1] : array.size();
    for (size_t i = first; i < end; ++i) {
      array[i].succ = i + 1 < end ? &array[i + 1] : nullptr;
      array[i].pred = i > first ? &array[i - 1] : nullptr;
    }
    bounds_.push_back({&array[first]});
  }
}

void Sweep::start(Edge* edge, double x, double y) {
  contours_.push_back({1, 0, nullptr, nullptr, out_list_, nullptr});
  OutContour* c = &contours_.back();
  c->proxy = c;
  c->left = c->right = new_vertex(x, y);
  out_list_ = c;
  edge->out[kAbove] = c;
}

void Sweep::prepend(OutContour* c, double x, double y) {
  if (c == nullptr) return;
  OutContour* p = find(c);
  OutVertex* v = new_vertex(x, y);
  v->next = p->left;
  p->left = v;
}

void Sweep::append(OutContour* c, double x, double y) {
  if (c == nullptr) return;
  OutContour* p = find(c);
  OutVertex* v = new_vertex(x, y);
  p->right->next = v;
  p->right = v;
}

void Sweep::close_hole(OutContour* p, OutContour* q) {
  if (p == nullptr || q == nullptr) return;
  OutContour* pp = find(p);
  OutContour* qp = find(q);
  qp->hole = 1;
  if (pp == qp) return;
  // p's chain goes in front of q's.
  pp->right->next = qp->left;
  qp->left = pp->left;
  pp->active = 0;
  pp->proxy = qp;
}

void Sweep::close_outer(OutContour* p, OutContour* q) {
  if (p == nullptr || q == nullptr) return;
  OutContour* pp = find(p);
  OutContour* qp = find(q);
  qp->hole = 0;
  if (pp == qp) return;
  // p's chain goes behind q's.
  qp->right->next = pp->left;
  qp->right = pp->right;
  pp->active = 0;
  pp->proxy = qp;
}

void Sweep::insert_minimum_bounds(size_t first, size_t end) {
  // Each bound's first edge goes in front of the first active edge with a
  // greater (xb, dx); the bounds come in ascending order, so each search goes
  // on from where the previous one stopped.
  Edge* before = nullptr;
  for (size_t b = first; b < end; ++b) {
    Edge* e = bounds_[b].first;
    Edge* cur = before ? before->next : active_;
    while (cur && !(e->xb < cur->xb || (e->xb == cur->xb && e->dx < cur->dx))) {
      before = cur;
      cur = cur->next;
    }
    e->prev = before;
    e->next = cur;
    if (cur) cur->prev = e;
    if (before) {
      before->next = e;
    } else {
      active_ = e;
    }
    before = e;
  }
}

void Sweep::bundle_above(double yb) {
  Edge* e0 = active_;
  for (Edge* e = active_; e; e = e->next) {
    e->bundle[kAbove][e->type] = e->top.y != yb;
    e->bundle[kAbove][!e->type] = 0;
    e->state[kAbove] = kAlone;
    if (e == active_) continue;
    if (e->bundle[kAbove][e->type]) {
      if (std::fabs(e0->xb - e->xb) <= kTolerance && std::fabs(e0->dx - e->dx) <= kTolerance &&
          e0->top.y != yb) {
        e->bundle[kAbove][e->type] ^= e0->bundle[kAbove][e->type];
        e->bundle[kAbove][!e->type] = e0->bundle[kAbove][!e->type];
        e->state[kAbove] = kHead;
        e0->bundle[kAbove][kClip] = 0;
        e0->bundle[kAbove][kSubject] = 0;
        e0->state[kAbove] = kTail;
      }
      e0 = e;
    }
  }
}

void Sweep::classify_scan_line(double yb) {
  int parity[2] = {op_ == kPolyDifference ? 1 : 0, 0};
  int horizontal[2] = {0, 0};
  OutContour* current = nullptr;
  double last_x = -DBL_MAX;
  for (Edge* e = active_; e; e = e->next) {
    int exists[2];
    for (int t = 0; t < 2; ++t) exists[t] = e->bundle[kAbove][t] + 2 * e->bundle[kBelow][t];
    if (!exists[kClip] && !exists[kSubject]) continue;
    e->side[kClip] = parity[kClip];
    e->side[kSubject] = parity[kSubject];

    const int pC = parity[kClip], pS = parity[kSubject];
    const int hC = horizontal[kClip] != 0, hS = horizontal[kSubject] != 0;
    const int eC = exists[kClip] != 0, eS = exists[kSubject] != 0;
    const int aC = e->bundle[kAbove][kClip], aS = e->bundle[kAbove][kSubject];
    const int bC = e->bundle[kBelow][kClip], bS = e->bundle[kBelow][kSubject];
    int contributing = 0, br = 0, bl = 0, tr = 0, tl = 0;
    switch (op_) {
      case kPolyDifference:
      case kPolyIntersection:
        contributing = (eC && (pS || hS)) || (eS && (pC || hC)) || (eC && eS && pC == pS);
        br = pC && pS;
        bl = (pC ^ aC) && (pS ^ aS);
        tr = (pC ^ hC) && (pS ^ hS);
        tl = (pC ^ hC ^ bC) && (pS ^ hS ^ bS);
        break;
      case kPolyExclusiveOr:
        contributing = eC || eS;
        br = pC ^ pS;
        bl = (pC ^ aC) ^ (pS ^ aS);
        tr = (pC ^ hC) ^ (pS ^ hS);
        tl = (pC ^ hC ^ bC) ^ (pS ^ hS ^ bS);
        break;
      case kPolyUnion:
        contributing = (eC && (!pS || hS)) || (eS && (!pC || hC)) || (eC && eS && pC == pS);
        br = pC || pS;
        bl = (pC ^ aC) || (pS ^ aS);
        tr = (pC ^ hC) || (pS ^ hS);
        tl = (pC ^ hC ^ bC) || (pS ^ hS ^ bS);
        break;
      default:
        break;
    }
    parity[kClip] ^= aC;
    parity[kSubject] ^= aS;
    for (int t = 0; t < 2; ++t) {
      if (exists[t]) horizontal[t] = kNextHorizontalState[horizontal[t]][(exists[t] - 1) * 2 + parity[t]];
    }
    if (!contributing) continue;

    const double x = e->xb;
    const bool is_new = x != last_x;
    switch (tr + 2 * tl + 4 * br + 8 * bl) {
      case kExternalMax:
        if (is_new) {
          prepend(current, x, yb);
          last_x = x;
        }
        close_outer(current, e->out[kBelow]);
        current = nullptr;
        break;
      case kExternalLeft:
        prepend(e->out[kBelow], x, yb);
        last_x = x;
        current = e->out[kBelow];
        break;
      case kExternalRight:
        if (is_new) {
          append(current, x, yb);
          last_x = x;
        }
        e->out[kAbove] = current;
        current = nullptr;
        break;
      case kRightEdge:
        if (e->bottom.y == yb) append(e->out[kBelow], x, yb);
        e->out[kAbove] = e->out[kBelow];
        last_x = x;
        break;
      case kInternalMaxMin:
        if (is_new) {
          append(current, x, yb);
          last_x = x;
        }
        close_hole(current, e->out[kBelow]);
        e->out[kBelow] = nullptr;
        start(e, x, yb);
        current = e->out[kAbove];
        break;
      case kInternalMin:
      case kExternalMin:
        start(e, x, yb);
        last_x = x;
        current = e->out[kAbove];
        break;
      case kExternalMaxMin:
        if (is_new) {
          prepend(current, x, yb);
          last_x = x;
        }
        close_outer(current, e->out[kBelow]);
        e->out[kBelow] = nullptr;
        start(e, x, yb);
        current = e->out[kAbove];
        break;
      case kLeftEdge:
        if (e->bottom.y == yb) prepend(e->out[kBelow], x, yb);
        e->out[kAbove] = e->out[kBelow];
        last_x = x;
        break;
      case kInternalLeft:
        if (is_new) {
          prepend(current, x, yb);
          last_x = x;
        }
        e->out[kAbove] = current;
        current = nullptr;
        break;
      case kInternalRight:
        append(e->out[kBelow], x, yb);
        last_x = x;
        current = e->out[kBelow];
        e->out[kBelow] = nullptr;
        break;
      case kInternalMax:
        if (is_new) {
          append(current, x, yb);
          last_x = x;
        }
        close_hole(current, e->out[kBelow]);
        current = nullptr;
        e->out[kBelow] = nullptr;
        break;
      default:
        break;
    }
  }
}

void Sweep::remove_finished(double yb, double yt, bool has_next) {
  for (Edge* e = active_; e; e = e->next) {
    if (e->top.y == yb) {
      Edge* p = e->prev;
      Edge* n = e->next;
      if (p) {
        p->next = n;
      } else {
        active_ = n;
      }
      if (n) n->prev = p;
      // A bundle head that ends hands its output to the tail in front of it.
      if (e->state[kBelow] == kHead && p && p->state[kBelow] == kTail) {
        p->out[kBelow] = e->out[kBelow];
        p->state[kBelow] = kAlone;
        if (p->prev && p->prev->state[kBelow] == kTail) p->state[kBelow] = kHead;
      }
    } else if (has_next) {
      e->xt = e->top.y == yt ? e->top.x : e->bottom.x + e->dx * (yt - e->bottom.y);
    }
  }
}

void Sweep::build_crossings(double dy) {
  // Walking the active list from the left, each edge is filed into a list
  // sorted by x at the top of the beam (head = rightmost); every entry it
  // passes on its way is an edge it crosses inside the beam.
  struct Sorted {
    Edge* edge;
    double xb;
    double xt;
    double dx;
    int prev;  // the entry to the left, -1 none
  };
  crossings_.clear();
  std::vector<Sorted> sorted;
  size_t active_count = 0;
  for (Edge* e = active_; e; e = e->next) ++active_count;
  sorted.reserve(active_count);  // links below point into the array
  int head = -1;
  for (Edge* e = active_; e; e = e->next) {
    if (!(e->state[kAbove] == kHead || e->bundle[kAbove][kClip] || e->bundle[kAbove][kSubject])) continue;
    int* link = &head;
    for (;;) {
      if (*link < 0) {
        sorted.push_back({e, e->xb, e->xt, e->dx, -1});
        *link = static_cast<int>(sorted.size() - 1);
        break;
      }
      const Sorted s = sorted[static_cast<size_t>(*link)];
      const double den = (s.xt - s.xb) - (e->xt - e->xb);
      if (e->xt >= s.xt || e->dx == s.dx || std::fabs(den) <= kTolerance) {
        sorted.push_back({e, e->xb, e->xt, e->dx, *link});
        *link = static_cast<int>(sorted.size() - 1);
        break;
      }
      const double r = (e->xb - s.xb) / den;
      crossings_.push_back({s.edge, e, s.xb + r * (s.xt - s.xb), r * dy});
      link = &sorted[static_cast<size_t>(*link)].prev;
    }
  }
  std::stable_sort(crossings_.begin(), crossings_.end(),
                   [](const Crossing& a, const Crossing& b) { return key(a.height) < key(b.height); });
}

// True when e1's bundle directly follows e0 in the active list: only then can
// the two bundles change places.
bool adjacent(const Edge* e0, const Edge* e1) {
  const Edge* walk = e0->next;
  while (walk && walk != e1 && walk->state[kAbove] == kTail) walk = walk->next;
  return walk == e1;
}

void Sweep::process_crossings(double yb) {
  for (size_t i = 0; i < crossings_.size(); ++i) {
    // Where three or more edges cross at one point, rounding can order their
    // crossings so that the next pair is not yet side by side; a later
    // crossing whose pair is goes first (sorting the edges by adjacent swaps).
    if (!adjacent(crossings_[i].e0, crossings_[i].e1)) {
      for (size_t j = i + 1; j < crossings_.size(); ++j) {
        if (adjacent(crossings_[j].e0, crossings_[j].e1)) {
          std::swap(crossings_[i], crossings_[j]);
          break;
        }
      }
    }
    const Crossing& crossing = crossings_[i];
    Edge* e0 = crossing.e0;
    Edge* e1 = crossing.e1;
    const int a0C = e0->bundle[kAbove][kClip], a0S = e0->bundle[kAbove][kSubject];
    const int a1C = e1->bundle[kAbove][kClip], a1S = e1->bundle[kAbove][kSubject];
    if ((a0C || a0S) && (a1C || a1S)) {
      OutContour* p = e0->out[kAbove];
      OutContour* q = e1->out[kAbove];
      const double x = crossing.x;
      const double y = crossing.height + yb;
      int inside[2];
      for (int t = 0; t < 2; ++t) {
        const int f0 = e0->bundle[kAbove][t], f1 = e1->bundle[kAbove][t];
        inside[t] = (f0 && !e0->side[t]) || (f1 && e1->side[t]) || (!f0 && !f1 && e0->side[t] && e1->side[t]);
      }
      const int iC = inside[kClip], iS = inside[kSubject];
      int tr = 0, tl = 0, br = 0, bl = 0;
      switch (op_) {
        case kPolyDifference:
        case kPolyIntersection:
          tr = iC && iS;
          tl = (iC ^ a1C) && (iS ^ a1S);
          br = (iC ^ a0C) && (iS ^ a0S);
          bl = (iC ^ a1C ^ a0C) && (iS ^ a1S ^ a0S);
          break;
        case kPolyExclusiveOr:
          tr = iC ^ iS;
          tl = (iC ^ a1C) ^ (iS ^ a1S);
          br = (iC ^ a0C) ^ (iS ^ a0S);
          bl = (iC ^ a1C ^ a0C) ^ (iS ^ a1S ^ a0S);
          break;
        case kPolyUnion:
          tr = iC || iS;
          tl = (iC ^ a1C) || (iS ^ a1S);
          br = (iC ^ a0C) || (iS ^ a0S);
          bl = (iC ^ a1C ^ a0C) || (iS ^ a1S ^ a0S);
          break;
        default:
          break;
      }
      switch (tr + 2 * tl + 4 * br + 8 * bl) {
        case kExternalMax:
          if (p && q) {
            prepend(p, x, y);
            close_outer(p, q);
            e0->out[kAbove] = nullptr;
            e1->out[kAbove] = nullptr;
          }
          break;
        case kExternalLeft:
          if (q) {
            prepend(q, x, y);
            e0->out[kAbove] = q;
            e1->out[kAbove] = nullptr;
          }
          break;
        case kExternalRight:
          if (p) {
            append(p, x, y);
            e1->out[kAbove] = p;
            e0->out[kAbove] = nullptr;
          }
          break;
        case kInternalMaxMin:
          if (p && q) {
            append(p, x, y);
            close_hole(p, q);
            start(e0, x, y);
            e1->out[kAbove] = e0->out[kAbove];
          }
          break;
        case kInternalMin:
        case kExternalMin:
          start(e0, x, y);
          e1->out[kAbove] = e0->out[kAbove];
          break;
        case kExternalMaxMin:
          if (p && q) {
            prepend(p, x, y);
            close_outer(p, q);
            start(e0, x, y);
            e1->out[kAbove] = e0->out[kAbove];
          }
          break;
        case kInternalLeft:
          if (p) {
            prepend(p, x, y);
            e1->out[kAbove] = p;
            e0->out[kAbove] = nullptr;
          }
          break;
        case kInternalRight:
          if (q) {
            append(q, x, y);
            e0->out[kAbove] = q;
            e1->out[kAbove] = nullptr;
          }
          break;
        case kInternalMax:
          if (p && q) {
            append(p, x, y);
            close_hole(p, q);
            e0->out[kAbove] = nullptr;
            e1->out[kAbove] = nullptr;
          }
          break;
        default:
          break;
      }
    }
    // Each edge crosses to the other side of the other bundle.
    if (a0C) e1->side[kClip] = !e1->side[kClip];
    if (a1C) e0->side[kClip] = !e0->side[kClip];
    if (a0S) e1->side[kSubject] = !e1->side[kSubject];
    if (a1S) e0->side[kSubject] = !e0->side[kSubject];
    swap_bundles(e0, e1);
  }
}

void Sweep::swap_bundles(Edge* e0, Edge* e1) {
  // e0's bundle (e0 with the tails directly in front of it) and e1's bundle
  // (the tails from e0's successor up to e1, and e1) change places. Rounding
  // can pair edges that are not neighbours; the list is then left as it is
  // rather than broken.
  if (!adjacent(e0, e1)) return;

  Edge* prev = e0->prev;
  Edge* next = e1->next;
  if (next) next->prev = e0;
  if (e0->state[kAbove] == kHead) {
    do {
      prev = prev ? prev->prev : nullptr;
    } while (prev && prev->state[kAbove] == kTail);
  }
  if (prev) {
    prev->next->prev = e1;
    e1->next = prev->next;
    prev->next = e0->next;
  } else {
    active_->prev = e1;
    e1->next = active_;
    active_ = e0->next;
  }
  e0->next->prev = prev;
  e1->next->prev = e1;
  e0->next = next;
}

void Sweep::prepare_next_beam(double yt) {
  Edge* next = nullptr;
  for (Edge* e = active_; e; e = next) {
    next = e->next;
    Edge* succ = e->succ;
    if (e->top.y == yt && succ) {
      // The bound goes on with its next edge.
      succ->out[kBelow] = e->out[kAbove];
      succ->state[kBelow] = e->state[kAbove];
      succ->bundle[kBelow][kClip] = e->bundle[kAbove][kClip];
      succ->bundle[kBelow][kSubject] = e->bundle[kAbove][kSubject];
      Edge* prev = e->prev;
      if (prev) {
        prev->next = succ;
      } else {
        active_ = succ;
      }
      if (next) next->prev = succ;
      succ->prev = prev;
      succ->next = next;
    } else {
      e->out[kBelow] = e->out[kAbove];
      e->state[kBelow] = e->state[kAbove];
      e->bundle[kBelow][kClip] = e->bundle[kAbove][kClip];
      e->bundle[kBelow][kSubject] = e->bundle[kAbove][kSubject];
      e->xb = e->xt;
    }
    e->out[kAbove] = nullptr;
  }
}

void Sweep::run() {
  std::sort(scan_lines_.begin(), scan_lines_.end());
  scan_lines_.erase(std::unique(scan_lines_.begin(), scan_lines_.end()), scan_lines_.end());
  // Local minima ascending in y; bounds of one minimum by bottom x, then dx,
  // in the order they were found where those are equal.
  std::stable_sort(bounds_.begin(), bounds_.end(), [](const Bound& a, const Bound& b) {
    const Edge& ea = *a.first;
    const Edge& eb = *b.first;
    if (ea.bottom.y != eb.bottom.y) return ea.bottom.y < eb.bottom.y;
    if (ea.bottom.x != eb.bottom.x) return ea.bottom.x < eb.bottom.x;
    return key(ea.dx) < key(eb.dx);
  });

  size_t minimum = 0;
  for (size_t s = 0; s < scan_lines_.size(); ++s) {
    const double yb = scan_lines_[s];
    const bool has_next = s + 1 < scan_lines_.size();
    const double yt = has_next ? scan_lines_[s + 1] : yb;
    if (minimum < bounds_.size() && bounds_[minimum].first->bottom.y == yb) {
      size_t end = minimum;
      while (end < bounds_.size() && bounds_[end].first->bottom.y == yb) ++end;
      insert_minimum_bounds(minimum, end);
      minimum = end;
    }
    bundle_above(yb);
    classify_scan_line(yb);
    remove_finished(yb, yt, has_next);
    if (!has_next) break;
    build_crossings(yt - yb);
    process_crossings(yb);
    prepare_next_beam(yt);
  }
}

void Sweep::write_result(poly_polygon& result) {
  int32_t count = 0;
  for (OutContour* c = out_list_; c; c = c->next) {
    if (!c->active) continue;
    int32_t n = 0;
    for (OutVertex* v = c->proxy->left; v; v = v->next) ++n;
    c->active = n > 2 ? n : 0;
    if (n > 2) ++count;
  }
  poly_free(result);
  result.num_contours = count;
  result.num_active_contours = count > 0 ? -1 : 0;
  result.contour = poly_alloc_contours(count);
  int32_t i = 0;
  for (OutContour* c = out_list_; c; c = c->next) {
    if (!c->active) continue;
    poly_contour& out = result.contour[i++];
    out.flg_is_hole = c->proxy->hole;
    out.num_vertices = c->active;
    out.vertex = poly_alloc_vertices(c->active + 1);  // a spare slot for closing
    int32_t at = c->active - 1;
    for (OutVertex* v = c->proxy->left; v; v = v->next) out.vertex[at--] = {v->x, v->y};
  }
}

bool extents_overlap(const poly_extents& a, const poly_extents& b) {
  return !(a.xmax < b.xmin || a.xmin > b.xmax) && !(a.ymax < b.ymin || a.ymin > b.ymax);
}

bool pretest_active(const poly_contour& c) {
  return (c.istatus & kPolyActive) && !(c.istatus & kPolyNoContribution);
}

// Marks the contours that cannot contribute because their extents meet none of
// the other input's: clip contours always, subject contours for intersection.
void poly_overlap_pretest(int32_t op, poly_polygon& subject, poly_polygon& clip) {
  poly_compute_extents(subject);
  poly_compute_extents(clip);
  auto mark_lonely = [](poly_polygon& mine, const poly_polygon& others) {
    std::vector<int32_t> lonely;
    for (int32_t a = 0; a < mine.num_contours; ++a) {
      if (!pretest_active(mine.contour[a])) continue;
      bool overlap = false;
      for (int32_t b = 0; b < others.num_contours && !overlap; ++b) {
        overlap = pretest_active(others.contour[b]) &&
                  extents_overlap(mine.contour[a].extents, others.contour[b].extents);
      }
      if (!overlap) lonely.push_back(a);
    }
    return lonely;
  };
  const std::vector<int32_t> lonely_clip = mark_lonely(clip, subject);
  std::vector<int32_t> lonely_subject;
  if (op == kPolyIntersection) lonely_subject = mark_lonely(subject, clip);
  for (int32_t c : lonely_clip) clip.contour[c].istatus |= kPolyNoContribution;
  for (int32_t s : lonely_subject) subject.contour[s].istatus |= kPolyNoContribution;
}

void make_empty(poly_polygon& result) {
  poly_free(result);
  result.num_contours = 0;
  result.num_active_contours = 0;
}

}  // namespace

void poly_clip(int32_t op, poly_polygon& subject, poly_polygon& clip, poly_polygon& result) {
  const bool subject_empty = subject.num_active_contours == 0;
  const bool clip_empty = clip.num_active_contours == 0;
  if ((subject_empty && clip_empty) ||
      (subject_empty && (op == kPolyDifference || op == kPolyIntersection)) ||
      (clip_empty && op == kPolyIntersection)) {
    make_empty(result);
    return;
  }
  if ((op == kPolyDifference || op == kPolyIntersection) && subject.num_active_contours > 0 &&
      clip.num_active_contours > 0) {
    poly_overlap_pretest(op, subject, clip);
  }
  Sweep sweep(op);
  if (subject.num_active_contours > 0) sweep.build_bounds(subject, kSubject);
  if (clip.num_active_contours > 0) sweep.build_bounds(clip, kClip);
  if (!sweep.has_bounds()) {
    make_empty(result);
    return;
  }
  sweep.run();
  sweep.write_result(result);
}

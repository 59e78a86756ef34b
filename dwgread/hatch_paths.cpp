// The staged hatch handed to the import one boundary path at a time: the
// outer path first, then the others in table order. A solid hatch's edges
// are put in order (each elliptic edge's pieces as one group, turned round
// where that joins it to its neighbours); a pattern hatch's edges are
// chained into closed loops, small gaps bridged by straight connectors and
// separate loops introduced by a move marker.
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/hatch.h"

namespace {

constexpr double kChainTolerance = 1e-6;
constexpr size_t kMostChainsToBridge = 500;
constexpr int32_t kSkippedPathFlags = kPathTextBox | 32 | 256;

// Words of one path, stopping when fewer than 3 places remain.
class WordWriter {
 public:
  explicit WordWriter(int32_t* out) : out_(out) {}
  bool room() const { return count_ <= kHatchPathWords - 3; }
  void put(int32_t w) {
    if (count_ < kHatchPathWords) out_[count_++] = w;
  }
  // A point word after which the last point is known.
  void point(int32_t p, double x, double y) {
    if (!room()) return;
    put(p);
    last_ = p;
    lx_ = x;
    ly_ = y;
    written_ = true;
  }
  // A curved or moved segment ending at point p.
  void pair(int32_t p, int32_t w, double x, double y) {
    if (!room()) return;
    put(-p);
    put(w);
    last_ = p;
    lx_ = x;
    ly_ = y;
    written_ = true;
  }
  bool at(double x, double y) const {
    return written_ && std::fabs(x - lx_) <= kEqualTolerance && std::fabs(y - ly_) <= kEqualTolerance;
  }
  int32_t count() const { return count_; }

 private:
  int32_t* out_;
  int32_t count_ = 0;
  int32_t last_ = 0;
  double lx_ = 0, ly_ = 0;
  bool written_ = false;
};

// One edge as it is walked (turned round or not).
struct Step {
  const HatchEdge* e;
  bool reversed;
  int32_t start() const { return reversed ? e->end : e->start; }
  int32_t end() const { return reversed ? e->start : e->end; }
  double sx() const { return reversed ? e->ex : e->sx; }
  double sy() const { return reversed ? e->ey : e->sy; }
  double ex() const { return reversed ? e->sx : e->ex; }
  double ey() const { return reversed ? e->sy : e->ey; }
};

// Writes the steps: a move gives -end, -32000; a line its start where the
// last point differs, then its end; an arc or spline its start where the
// last point differs, then -end and the curve word (negated for splines).
void write_steps(const std::vector<Step>& steps, WordWriter& out) {
  int32_t loop_start = 0;
  double lx = 0, ly = 0;
  bool loop_open = false;
  auto close_loop = [&]() {
    if (loop_open && !out.at(lx, ly)) out.point(loop_start, lx, ly);
  };
  for (const Step& s : steps) {
    if (s.e->kind == kHatchMove) {
      close_loop();
      out.pair(s.end(), kHatchLoopMark, s.ex(), s.ey());
      loop_start = s.end();
      lx = s.ex();
      ly = s.ey();
      loop_open = true;
      continue;
    }
    if (!out.at(s.sx(), s.sy())) {
      out.point(s.start(), s.sx(), s.sy());
      if (!loop_open) {
        loop_start = s.start();
        lx = s.sx();
        ly = s.sy();
        loop_open = true;
      }
    }
    if (s.e->kind == kHatchArc) {
      out.pair(s.end(), s.e->curve, s.ex(), s.ey());
      staged_hatch.has_curves = 1;
    } else if (s.e->kind == kHatchSpline) {
      out.pair(s.end(), -s.e->curve, s.ex(), s.ey());
      staged_hatch.has_curves = 1;
    } else {
      out.point(s.end(), s.ex(), s.ey());
    }
  }
  close_loop();
}

// ---- Ordering (solid hatches) ----

struct Group {
  std::vector<Step> steps;
  double sx() const { return steps.front().sx(); }
  double sy() const { return steps.front().sy(); }
  double ex() const { return steps.back().ex(); }
  double ey() const { return steps.back().ey(); }
  void reverse() {
    std::reverse(steps.begin(), steps.end());
    for (Step& s : steps) s.reversed = !s.reversed;
  }
};

bool meets(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) <= kEqualTolerance && std::fabs(ay - by) <= kEqualTolerance;
}
double gap(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

void order_edges(const HatchPath& path, WordWriter& out) {
  std::vector<Group> groups;
  for (size_t i = 0; i < path.edges.size(); ++i) {
    const HatchEdge& e = path.edges[i];
    const bool continues = e.group != 0 && i > 0 && path.edges[i - 1].group == e.group;
    if (!continues) groups.emplace_back();
    groups.back().steps.push_back({&e, false});
  }
  if (groups.size() >= 2) {
    Group &a = groups[0], &b = groups[1];
    if (!meets(a.ex(), a.ey(), b.sx(), b.sy())) {
      const bool flip = meets(a.sx(), a.sy(), b.sx(), b.sy()) || meets(a.sx(), a.sy(), b.ex(), b.ey()) ||
                        std::min(gap(a.sx(), a.sy(), b.sx(), b.sy()), gap(a.sx(), a.sy(), b.ex(), b.ey())) <
                            std::min(gap(a.ex(), a.ey(), b.sx(), b.sy()), gap(a.ex(), a.ey(), b.ex(), b.ey()));
      if (flip) a.reverse();
    }
    for (size_t i = 1; i < groups.size(); ++i) {
      Group& g = groups[i];
      const double px = groups[i - 1].ex(), py = groups[i - 1].ey();
      if (meets(g.sx(), g.sy(), px, py)) continue;
      if (meets(g.ex(), g.ey(), px, py) || gap(g.ex(), g.ey(), px, py) < gap(g.sx(), g.sy(), px, py)) g.reverse();
    }
  }
  std::vector<Step> steps;
  for (const Group& g : groups) steps.insert(steps.end(), g.steps.begin(), g.steps.end());
  write_steps(steps, out);
}

// ---- Chaining (pattern hatches) ----

struct Chain {
  std::vector<Step> steps;
  bool closed = false;
  double sx() const { return steps.front().sx(); }
  double sy() const { return steps.front().sy(); }
  double ex() const { return steps.back().ex(); }
  double ey() const { return steps.back().ey(); }
  void reverse() {
    std::reverse(steps.begin(), steps.end());
    for (Step& s : steps) s.reversed = !s.reversed;
  }
};

class Chainer {
 public:
  explicit Chainer(const HatchPath& path) : path_(path) {
    double x1 = path.min_x, y1 = path.min_y, x2 = path.max_x, y2 = path.max_y;
    largest_gap_ = distance_2d(x1, y1, x2, y2) / 10.0;
  }

  std::vector<Step> run() {
    initial_chains();
    merge(kChainTolerance);
    // Gaps are closed between a bounded number of chains: a boundary of
    // more pieces than that is taken as its loops are.
    while (chains_.size() > 1 && chains_.size() <= kMostChainsToBridge) {
      size_t a = 0, b = 0;
      const double smallest = smallest_gap(a, b);
      if (!std::isfinite(smallest)) break;
      if (a == b) {
        close(chains_[a]);
        continue;
      }
      const double tolerance = std::min(smallest + kChainTolerance, largest_gap_);
      const size_t before = chains_.size();
      merge(tolerance);
      if (chains_.size() >= before) break;
    }
    for (Chain& c : chains_) close(c);
    std::vector<Step> steps = chains_.front().steps;
    for (size_t i = 1; i < chains_.size(); ++i) {
      const Step& from = steps.back();
      const Step& to = chains_[i].steps.front();
      steps.push_back({connector(kHatchMove, from.end(), from.ex(), from.ey(), to.start(), to.sx(), to.sy()), false});
      steps.insert(steps.end(), chains_[i].steps.begin(), chains_[i].steps.end());
    }
    return steps;
  }

 private:
  const HatchEdge* connector(uint8_t kind, int32_t start, double sx, double sy, int32_t end, double ex, double ey) {
    HatchEdge e;
    e.kind = kind;
    e.start = start;
    e.end = end;
    e.sx = sx;
    e.sy = sy;
    e.ex = ex;
    e.ey = ey;
    connectors_.push_back(e);
    return &connectors_.back();
  }

  bool chain_closed(const Chain& c, double tolerance) const {
    return c.closed || gap(c.sx(), c.sy(), c.ex(), c.ey()) <= tolerance;
  }

  // A chain closed with a straight connector where its ends differ.
  void close(Chain& c) {
    if (!meets(c.sx(), c.sy(), c.ex(), c.ey())) {
      const Step& last = c.steps.back();
      const Step& first = c.steps.front();
      c.steps.push_back(
          {connector(kHatchLine, last.end(), last.ex(), last.ey(), first.start(), first.sx(), first.sy()), false});
    }
    c.closed = true;
  }

  void initial_chains() {
    const std::vector<HatchEdge>& edges = path_.edges;
    std::vector<uint8_t> used(edges.size(), 0);
    for (size_t i = 0; i < edges.size(); ++i) {
      if (used[i] != 0) continue;
      used[i] = 1;
      Chain c;
      c.steps.push_back({&edges[i], false});
      for (size_t j = i + 1; j < edges.size() && used[j] == 0; ++j) {
        const double to_start = gap(edges[j].sx, edges[j].sy, c.ex(), c.ey());
        const double to_end = gap(edges[j].ex, edges[j].ey, c.ex(), c.ey());
        if (std::min(to_start, to_end) > kChainTolerance) break;
        used[j] = 1;
        c.steps.push_back({&edges[j], to_end < to_start});
      }
      chains_.push_back(std::move(c));
    }
  }

  // Joins the first pair of open chains whose ends meet within the
  // tolerance, again and again, bridging a gap above 1e-6 by a connector.
  // Each pass joins every chain with the later ones it meets (looking again
  // from the start of the later ones after each join); passes repeat while
  // anything was joined.
  void merge(double tolerance) {
    for (bool joined = true; joined && chains_.size() > 1;) {
      joined = false;
      for (size_t a = 0; a < chains_.size(); ++a) {
        for (size_t b = a + 1; b < chains_.size() && !chain_closed(chains_[a], kChainTolerance);) {
          if (!chain_closed(chains_[b], kChainTolerance) && join(a, b, tolerance)) {
            joined = true;
            b = a + 1;
          } else {
            ++b;
          }
        }
      }
    }
  }

  bool join(size_t ia, size_t ib, double tolerance) {
    Chain &a = chains_[ia], &b = chains_[ib];
    const double d[4] = {gap(a.ex(), a.ey(), b.sx(), b.sy()), gap(a.ex(), a.ey(), b.ex(), b.ey()),
                         gap(a.sx(), a.sy(), b.ex(), b.ey()), gap(a.sx(), a.sy(), b.sx(), b.sy())};
    const int32_t k = int32_t(std::min_element(d, d + 4) - d);
    if (!(d[k] <= tolerance)) return false;
    if (k == 1) b.reverse();
    if (k == 2) std::swap(a.steps, b.steps);
    if (k == 3) a.reverse();
    if (d[k] > kChainTolerance) {
      const Step& last = a.steps.back();
      const Step& first = b.steps.front();
      a.steps.push_back(
          {connector(kHatchLine, last.end(), last.ex(), last.ey(), first.start(), first.sx(), first.sy()), false});
    }
    a.steps.insert(a.steps.end(), b.steps.begin(), b.steps.end());
    chains_.erase(chains_.begin() + std::ptrdiff_t(ib));
    return true;
  }

  // The smallest gap of at least 1e-6 between the ends of two open chains
  // (a != b) or the two ends of one (a == b); infinity when there is none.
  double smallest_gap(size_t& a, size_t& b) const {
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](double d, size_t i, size_t j) {
      if (d >= kChainTolerance && d < best) {
        best = d;
        a = i;
        b = j;
      }
    };
    for (size_t i = 0; i < chains_.size(); ++i) {
      const Chain& c = chains_[i];
      if (c.closed) continue;
      consider(gap(c.sx(), c.sy(), c.ex(), c.ey()), i, i);
      for (size_t j = i + 1; j < chains_.size(); ++j) {
        const Chain& o = chains_[j];
        if (o.closed) continue;
        consider(gap(c.ex(), c.ey(), o.sx(), o.sy()), i, j);
        consider(gap(c.ex(), c.ey(), o.ex(), o.ey()), i, j);
        consider(gap(c.sx(), c.sy(), o.ex(), o.ey()), i, j);
        consider(gap(c.sx(), c.sy(), o.sx(), o.sy()), i, j);
      }
    }
    return best;
  }

  const HatchPath& path_;
  double largest_gap_ = 0;
  std::vector<Chain> chains_;
  std::deque<HatchEdge> connectors_;
};

bool delivered(const HatchPath& p, int32_t index, int32_t outer) {
  return index != outer && (p.flags & kSkippedPathFlags) == 0;
}

}  // namespace

void dxfin_get_hatch_path(int32_t* words, int32_t& count, int32_t& kind, int32_t& more) {
  StagedHatch& h = staged_hatch;
  count = 0;
  kind = 0;
  const int32_t n = int32_t(h.paths.size());
  if (n == 0) {
    reset_staged_hatch();
    more = 0;
    clear_entity_xdata_flags();
    return;
  }
  int32_t current = -1;
  if (more == -1) {
    h.outer = 0;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t f = h.paths[size_t(i)].flags;
      if ((f & kPathExternal) != 0 && (f & kPathTextBox) == 0) {
        h.outer = i;
        break;
      }
    }
    h.next = 0;
    current = h.outer;
  } else {
    while (h.next < n && !delivered(h.paths[size_t(h.next)], h.next, h.outer)) ++h.next;
    if (h.next < n) current = h.next++;
  }
  more = 0;
  for (int32_t i = h.next; i < n; ++i)
    if (delivered(h.paths[size_t(i)], i, h.outer)) more = 1;
  if (current >= 0) {
    const HatchPath& path = h.paths[size_t(current)];
    WordWriter out(words);
    if (!path.edges.empty() && path.edges.front().kind == kHatchPolyWord) {
      for (const HatchEdge& e : path.edges) {
        if (!out.room()) break;
        out.put(e.start);
      }
    } else if (h.solid != 0) {
      order_edges(path, out);
    } else if (!path.edges.empty()) {
      Chainer chainer(path);
      write_steps(chainer.run(), out);
    }
    count = out.count();
  }
  kind = more != 0 ? -1 : 2 * h.has_curves;
  if (h.clip_under_solid != 0) kind += 4;
}

void dxfin_hatch_done() {
  reset_staged_hatch();
  clear_entity_xdata_flags();
}

void dxfin_get_hatch_symbol(double* angles, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                            int32_t& flags, int32_t& pattern, int32_t& second_value, double& angle,
                            double& half_spacing, int32_t& fill) {
  const StagedHatch& h = staged_hatch;
  for (int32_t i = 0; i < 3; ++i) angles[i] = staged_entity.ocs_angles[i];
  get_entity_props(layer, pen, linetype, lineweight);
  flags = staged_entity.xdata_flags;
  clear_entity_xdata_flags();
  double spacing = h.spacing;
  if (h.pattern >= 0) {
    const int32_t p = h.pattern % 40;
    if (p >= 25 && p <= 32) spacing /= 3.0;
    if (p >= 33) spacing /= 6.0;
  }
  pattern = h.pattern;
  second_value = h.second_value;
  angle = h.angle;
  half_spacing = spacing / 2.0;
  // A spacing in drawing units is kept as a negative scale, which the
  // display draws at the drawing's scale instead of the screen's.
  if (h.drawing_units != 0) half_spacing = -half_spacing;
  fill = h.fill;
}

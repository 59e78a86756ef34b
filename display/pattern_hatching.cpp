// A hatch drawn from the pattern lines its drawing stores: each family is a
// set of parallel lines through base + k x offset (k any whole number) along
// the family's direction, each line dashed from its own point base + k x
// offset on. The boundary is turned so that the family's direction is the x
// axis; each line is cut at the boundary's edges (even-odd, as a fill is) and
// its dashes are drawn inside the pieces.
#include <algorithm>
#include <cmath>

#include "database/local_frames.h"
#include "display/hatching.h"
#include "display/plane_boundary.h"
#include "geometry/upcalls.h"
#include "graphics/kernel.h"
#include "runtime/trace.h"
#include "text/character_strokes.h"
#include "text/upcalls.h"

namespace {

constexpr double kLeastLineSpacingPixels = 2.0;
constexpr double kLeastDashCyclePixels = 2.0;
constexpr double kMostPatternLines = 1e6;  // per family; far beyond any screen's rows
constexpr size_t kMostCrossings = 10000;
constexpr double kMostCyclesPerPiece = 1e5;

struct FamilyEdge {
  double x0, y0, x1, y1;  // lower end first
};

// A family in the plane frame, turned so that its lines run along x: line k
// lies at y = y0 + k x spacing, its dashes start at x = x0 + k x shift.
struct TurnedFamily {
  double c = 1, s = 0;  // the direction
  double x0 = 0, y0 = 0, spacing = 0, shift = 0;
  double stretch = 1;  // plane-frame length of a unit of the stored direction
};

void to_plane(const double* world, double out[3]) {
  out[0] = world[0];
  out[1] = world[1];
  out[2] = world[2];
  PLALOC(out[0], out[1], out[2]);
}

// False when the family has no direction in the plane or no spacing.
bool turned_family(const PatternFamily& f, TurnedFamily& t) {
  double b[3], u[3], o[3];
  const double along[3] = {f.base[0] + f.direction[0], f.base[1] + f.direction[1], f.base[2] + f.direction[2]};
  const double next[3] = {f.base[0] + f.offset[0], f.base[1] + f.offset[1], f.base[2] + f.offset[2]};
  to_plane(f.base, b);
  to_plane(along, u);
  to_plane(next, o);
  const double ux = u[0] - b[0], uy = u[1] - b[1], ox = o[0] - b[0], oy = o[1] - b[1];
  t.stretch = std::hypot(ux, uy);
  if (!(t.stretch > 1e-12)) return false;
  t.c = ux / t.stretch;
  t.s = uy / t.stretch;
  t.x0 = b[0] * t.c + b[1] * t.s;
  t.y0 = -b[0] * t.s + b[1] * t.c;
  t.shift = ox * t.c + oy * t.s;
  t.spacing = -ox * t.s + oy * t.c;
  if (t.spacing < 0.0) {
    t.spacing = -t.spacing;
    t.shift = -t.shift;
  }
  return t.spacing > 0.0 && std::isfinite(t.spacing);
}

// A piece from x = a to b on the turned line at y, drawn continuous.
void draw_turned_piece(const TurnedFamily& t, double a, double b, double y) {
  double ax = a * t.c - y * t.s, ay = a * t.s + y * t.c;
  double bx = b * t.c - y * t.s, by = b * t.s + y * t.c;
  if (XJCLIP.vertices != 0) {
    int32_t new_line = 1;
    DRWLNS(ax, ay, bx, by, new_line);
    return;
  }
  double az = 0.0, bz = 0.0;
  PLAGLO(ax, ay, az);
  PLAGLO(bx, by, bz);
  MOVEA3(ax, ay, az);
  DRAWA0(bx, by, bz);
}

// The dashes of the line that starts its cycle at x = origin, inside the
// piece from a to b (a < b); a dot is drawn a pixel long.
void draw_dashes(const TurnedFamily& t, const std::vector<double>& dashes, double cycle, double origin, double a,
                 double b, double y, double pixel) {
  double r = std::fmod(a - origin, cycle);
  if (r < 0.0) r += cycle;
  double at = a - r;
  for (size_t i = 0; at < b; i = (i + 1) % dashes.size()) {
    const double d = dashes[i] * t.stretch;
    if (d > 0.0) {
      const double from = std::max(at, a), to = std::min(at + d, b);
      if (from < to) draw_turned_piece(t, from, to, y);
    } else if (d == 0.0 && at >= a) {
      draw_turned_piece(t, at, std::min(at + pixel, b), y);
    }
    at += std::fabs(d);
  }
}

void hatch_family_lines(const PatternFamily& f, const std::vector<double>& pts, double pixel) {
  TurnedFamily t;
  if (!turned_family(f, t)) return;
  std::vector<FamilyEdge> edges;
  const size_t n = pts.size() / 2;
  edges.reserve(n);
  double ymin = 0.0, ymax = 0.0, px = 0.0, py = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double x = pts[2 * i] * t.c + pts[2 * i + 1] * t.s, y = -pts[2 * i] * t.s + pts[2 * i + 1] * t.c;
    if (i > 0 && y != py) {
      edges.push_back(py < y ? FamilyEdge{px, py, x, y} : FamilyEdge{x, y, px, py});
      ymin = edges.size() == 1 ? edges.back().y0 : std::min(ymin, edges.back().y0);
      ymax = edges.size() == 1 ? edges.back().y1 : std::max(ymax, edges.back().y1);
    }
    px = x;
    py = y;
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const FamilyEdge& a, const FamilyEdge& b) { return a.y0 < b.y0; });

  // Every m-th line when the lines lie closer than the least spacing; the
  // lines kept are whole multiples of m, so they stay put while the view
  // pans.
  const double m = std::max(1.0, std::ceil(kLeastLineSpacingPixels * pixel / t.spacing));
  const double step = m * t.spacing;
  const double first = std::ceil((ymin - t.y0) / step), last = std::floor((ymax - t.y0) / step);
  if (!(last - first <= kMostPatternLines)) {
    ctrace_printf("hatch: a pattern family of %g lines is left out\n", last - first);
    return;
  }
  double cycle = 0.0;
  for (double d : f.dashes) cycle += std::fabs(d) * t.stretch;
  const bool whole = f.dashes.empty() || !(cycle >= kLeastDashCyclePixels * pixel);

  std::vector<const FamilyEdge*> active;
  std::vector<double> xs;
  size_t next_edge = 0;
  for (double j = first; j <= last; ++j) {
    const double k = j * m, y = t.y0 + k * t.spacing;
    while (next_edge < edges.size() && edges[next_edge].y0 < y) active.push_back(&edges[next_edge++]);
    active.erase(std::remove_if(active.begin(), active.end(), [y](const FamilyEdge* e) { return e->y1 < y; }),
                 active.end());
    xs.clear();
    for (const FamilyEdge* e : active) {
      if (!(e->y0 < y && y <= e->y1) || xs.size() == kMostCrossings) continue;
      xs.push_back(e->x0 + (y - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0));
    }
    std::sort(xs.begin(), xs.end());
    const double origin = t.x0 + k * t.shift;
    for (size_t p = 0; p + 1 < xs.size(); p += 2) {
      const double a = xs[p], b = xs[p + 1];
      if (!(a < b)) continue;
      // A piece of more cycles than any screen shows (a view zoomed far
      // into a large hatch) is drawn whole rather than dash by dash.
      if (whole || (b - a) > kMostCyclesPerPiece * cycle)
        draw_turned_piece(t, a, b, y);
      else
        draw_dashes(t, f.dashes, cycle, origin, a, b, y, pixel);
    }
  }
}

}  // namespace

void hatch_pattern_families(int32_t& n, const std::vector<PatternFamily>& families) {
  if (n < 2) return;
  const int32_t count = std::min(n, kSharedPointEntries);
  std::vector<double> pts(2 * static_cast<size_t>(count));
  const double* buffer = shared_point_buffer();
  for (int32_t i = 0; i < count; ++i) {
    pts[2 * i] = buffer[3 * i];
    pts[2 * i + 1] = buffer[3 * i + 1];
  }
  // Drawing units a screen pixel spans.
  const double pixel = zoom_display_scale() * XJMCDP.PIXMM;
  if (!(pixel > 0.0)) return;
  for (const PatternFamily& f : families) hatch_family_lines(f, pts, pixel);
}

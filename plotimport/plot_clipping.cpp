// Strokes cut at the plot's input window: the open path is walked segment
// by segment, each segment cut to the window rectangle, and the inside
// pieces are emitted as polylines of their own.
#include <cmath>
#include <vector>

#include "dwgread/entity_readers.h"
#include "dwgread/vertex_buffer.h"
#include "import/polylines.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"
#include "runtime/trace.h"

namespace {

struct ClipPoint {
  double x = 0, y = 0;
};

bool same_point(const ClipPoint& a, const ClipPoint& b) {
  return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10;
}

// The crossing of segment O-I (O outside, I inside) with the window's
// border: first with the vertical edge on O's side, else with the
// horizontal one; 0 when none is found.
int32_t clip_one_end(const ClipPoint& o, const ClipPoint& i, ClipPoint& out) {
  const double xe = o.x >= S.window_xmax ? S.window_xmax : S.window_xmin;
  if (seg_intersect(o.x, o.y, i.x, i.y, xe, S.window_ymin, xe, S.window_ymax, out.x, out.y) == 1) return 1;
  const double ye = o.y >= S.window_ymax ? S.window_ymax : S.window_ymin;
  switch (seg_intersect(o.x, o.y, i.x, i.y, S.window_xmin, ye, S.window_xmax, ye, out.x, out.y)) {
    case 1: return 1;
    case 2: out = ClipPoint{xe, ye}; return 1;
    default: return 0;
  }
}

// The part inside the window of a segment whose ends both lie outside: 0,
// 1 (a touch) or 2 points, in the order of the edges met (left, top,
// right, bottom); a segment along an edge gives that edge.
int32_t clip_both_outside(const ClipPoint& a, const ClipPoint& b, ClipPoint out[2]) {
  const double x1 = S.window_xmin, y1 = S.window_ymin, x2 = S.window_xmax, y2 = S.window_ymax;
  const double edges[4][4] = {{x1, y1, x1, y2}, {x1, y2, x2, y2}, {x2, y1, x2, y2}, {x1, y1, x2, y1}};
  int32_t n = 0;
  for (const auto& e : edges) {
    ClipPoint p;
    const int32_t met = seg_intersect(a.x, a.y, b.x, b.y, e[0], e[1], e[2], e[3], p.x, p.y);
    if (met == 1) {
      // A segment through a corner meets both of its edges there: the
      // corner counts once, so that the far crossing is still found.
      if (n == 0 || !same_point(out[0], p)) out[n++] = p;
    } else if (met == 2) {
      out[0] = ClipPoint{e[0], e[1]};
      out[1] = ClipPoint{e[2], e[3]};
      return 2;
    }
    if (n == 2) break;
  }
  return n;
}

// The inside part of the segment prev-cur: 0 to 2 points (the end at cur
// when cur is inside).
int32_t clip_segment(const ClipPoint& prev, const ClipPoint& cur, ClipPoint out[2], bool& cur_inside) {
  const bool prev_inside = point_in_window(prev.x, prev.y) != 0;
  cur_inside = point_in_window(cur.x, cur.y) != 0;
  if (prev_inside && cur_inside) {
    out[0] = cur;
    return 1;
  }
  if (!prev_inside && !cur_inside) return clip_both_outside(prev, cur, out);
  ClipPoint crossing;
  if (cur_inside) {
    if (clip_one_end(prev, cur, crossing) == 0) return 0;
    out[0] = crossing;
    out[1] = cur;
    return 2;
  }
  if (clip_one_end(cur, prev, crossing) == 0) return 0;
  out[0] = crossing;
  return 1;
}

// The inside pieces of the path in points; starts[k] is where piece k
// begins, and one more entry, the point count, ends the last.
int32_t clip_path_to_window(const BufferVertex* v, int32_t count, std::vector<ClipPoint>& points,
                            std::vector<int32_t>& starts) {
  points.clear();
  starts.clear();
  points.reserve(size_t(2 * count));
  starts.reserve(size_t(count) + 1);
  if (count < 1) {
    starts.push_back(0);
    return 0;
  }
  ClipPoint prev{v[0].x, v[0].y};
  bool prev_inside = point_in_window(prev.x, prev.y) != 0;
  if (prev_inside) {
    starts.push_back(0);
    points.push_back(prev);
  }
  for (int32_t k = 1; k < count; ++k) {
    const ClipPoint cur{v[k].x, v[k].y};
    ClipPoint out[2];
    bool cur_inside = false;
    const int32_t n = clip_segment(prev, cur, out, cur_inside);
    if (!prev_inside && n > 0) starts.push_back(int32_t(points.size()));
    for (int32_t j = 0; j < n; ++j) {
      const bool piece_has_point = !starts.empty() && int32_t(points.size()) > starts.back();
      if (piece_has_point && same_point(points.back(), out[j])) continue;
      points.push_back(out[j]);
    }
    prev = cur;
    prev_inside = cur_inside;
  }
  const int32_t pieces = int32_t(starts.size());
  starts.push_back(int32_t(points.size()));
  return pieces;
}

}  // namespace

int32_t point_in_window(double x, double y) {
  if (S.window_off != 0) return 1;
  return x >= S.window_xmin && x <= S.window_xmax && y >= S.window_ymin && y <= S.window_ymax ? 1 : 0;
}

int32_t seg_intersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double& x, double& y) {
  if (std::fmax(x1, x2) < std::fmin(x3, x4) || std::fmax(x3, x4) < std::fmin(x1, x2)) return 0;
  if (std::fmax(y1, y2) < std::fmin(y3, y4) || std::fmax(y3, y4) < std::fmin(y1, y2)) return 0;
  const double d = (x3 - x4) * (y2 - y1) - (x2 - x1) * (y3 - y4);
  const double p = (y3 - y4) * (x1 - x3) - (x3 - x4) * (y1 - y3);
  const double q = (x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3);
  if (d > 0) {
    if (p < 0 || p > d || q < 0 || q > d) return 0;
  } else {
    if (p > 0 || p < d || q > 0 || q < d) return 0;
  }
  if (d == 0) return 2;
  // The meeting point along the second segment (q / d of the way), so that
  // it lies exactly on an axis-parallel second segment such as a window
  // edge.
  const double s = q / d;
  x = x3 + s * (x4 - x3);
  y = y3 + s * (y4 - y3);
  return 1;
}

void emit_clipped_path() {
  std::vector<ClipPoint> points;
  std::vector<int32_t> starts;
  const int32_t pieces = clip_path_to_window(vertex_buffer_data(), vertex_buffer_count(), points, starts);
  for (int32_t k = 0; k < pieces; ++k) {
    const int32_t first = starts[size_t(k)], n = starts[size_t(k) + 1] - first;
    vertex_buffer_free();
    if (n <= 1) continue;
    if (alloc_vertex_buffer(n + 1) == 0) {
      ctrace_printf("MEM ALLOC ERR :\n");
      continue;
    }
    BufferVertex* v = vertex_buffer_data();
    for (int32_t j = 0; j < n; ++j) {
      v[j].x = points[size_t(first + j)].x;
      v[j].y = points[size_t(first + j)].y;
    }
    // A piece cut down to one point stays visible as a short mark.
    if (n == 2 && v[0].x == v[1].x && v[0].y == v[1].y) v[1].y += 0.05;
    vertex_buffer_count() = n;
    vertex_buffer_cursor() = 0;
    PolylineState& p = polyline_state;
    p.constant_width = plot_settings.display_mode == 1 ? S.cur_pen_width : 0;
    p.constant_width_mark = p.constant_width > 0 ? 1 : 0;
    int32_t kind = 6, closed = 0, status = 0;
    PROCESS_LWPOLYLINE(kind, closed, status);
  }
  polyline_state.constant_width = 0;
  polyline_state.constant_width_mark = 0;
  vertex_buffer_free();
}

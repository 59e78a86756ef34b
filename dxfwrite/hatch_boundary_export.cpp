// The walks of a plane's boundary list: counting its loops and their edges
// (which decide between HATCH, SOLID and 3DFACE and announce each path), and
// writing every loop as a path of a solid-fill HATCH with line and arc edges
// and the line edges of curve sections; and the boundary points for the
// inquiries' vertex list.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/bulge_words.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/line_writers.h"
#include "dxfwrite/plane_writers.h"
#include "dxfwrite/symbol_writers.h"
#include "inquiry/upcalls.h"
#include "inquiry/vertex_list.h"
#include "runtime/paged_store.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

// Descriptor words: no edge, and the start of a skip run.
constexpr int32_t kGapEdge = -32000, kSkipRunStart = -32300;
constexpr int32_t kNoBoundaryVertex = -777777;
constexpr double kDoublePointTolerance = 1e-8;

int32_t boundary_head_cell(int32_t plane) { return NSHIFT.plane_base + plane; }

int32_t next_boundary_word(int32_t& cell) {
  if (cell == 0) return 0;
  int32_t word = 0, next = 0;
  LPTBRK(cell, word, next);
  cell = word == 0 ? 0 : next;
  return word;
}

// A word in a vertex's place that can be a point number.
bool is_vertex_word(int32_t word) { return word != 0 && word >= -kLargestVertexWord && word <= kLargestVertexWord; }

// What one loop walk found: its edges, arc edges and curve edges, and whether
// it ended where the loop closed (else at the list's end).
struct LoopWalk {
  int32_t edges = 0, arcs = 0, curves = 0, straight = 0;
  bool closed = false;
};

// The edge a descriptor gives from vertex `from` to vertex `to`: counted, or
// written into the open path.
void descriptor_edge(int32_t descriptor, int32_t from, int32_t to, bool writing, LoopWalk& w) {
  if (descriptor > 0) {
    ++w.edges;
    ++w.arcs;
    if (!writing) return;
    int32_t start = from, end = to, circle = descriptor > kLargestVertexWord ? 0 : descriptor,
            bulge = descriptor > kLargestVertexWord ? descriptor : 0;
    DXFOUT_ARC_EDGE(start, end, circle, bulge);
    return;
  }
  int32_t curve = -descriptor;
  ++w.curves;
  if (writing) {
    double step = 0.0;
    int32_t start = from, end = to;
    DXFOUT_SPLINE_EDGE(curve, step, start, end);
  } else {
    w.edges += ICOUNT_CURVE_EDGES(curve);
  }
}

// One loop walk from the cell (left after the last word read). A loop ends
// when its first vertex comes back (a marked one after its descriptor) or
// with the list; a skip run still open at the list's end ends it there. A
// loop that begins with a marked vertex has no start for that vertex's edge:
// the edge is left out, and the list's end then closes the loop with no edge.
LoopWalk walk_loop(int32_t& cell, bool writing) {
  LoopWalk w;
  int32_t first = 0, previous = kNoBoundaryVertex, before = kNoBoundaryVertex;
  bool descriptor_next = false, edge_has_start = false, skipping = false, at_end = false, starts_marked = false,
       start_descriptor = false;
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    int32_t word = next_boundary_word(cell);
    if (word == 0) {
      if (at_end || first == 0 || skipping) return w;
      word = first;
      at_end = true;
      // A list that ends after a marked vertex gives that vertex's edge no
      // descriptor: it is left out.
      descriptor_next = false;
    }
    if (skipping) {
      if (word < 0) skipping = false;
      continue;
    }
    if (descriptor_next) {
      descriptor_next = false;
      if (word == kSkipRunStart) skipping = true;
      else if (word != kGapEdge && edge_has_start) descriptor_edge(word, before, previous, writing, w);
      // The descriptor of the loop's own start opens it; any later one of
      // the first vertex closes it.
      if (start_descriptor) {
        start_descriptor = false;
      } else if (previous == first) {
        w.closed = true;
        return w;
      }
      continue;
    }
    // A walk may start on a descriptor word: it is no vertex.
    if (!is_vertex_word(word)) continue;
    const bool marked = word < 0;
    int32_t v = marked ? -word : word;
    if (v == previous || (first != 0 && IS_DOUBLE_POINT(v, previous) == 1)) {
      if (at_end) return w;
      // A marked vertex passed over still has its descriptor after it.
      descriptor_next = marked;
      edge_has_start = false;
      continue;
    }
    if (first == 0) {
      first = v;
      starts_marked = marked;
      start_descriptor = marked;
    } else if (!marked && !(at_end && starts_marked)) {
      ++w.edges;
      ++w.straight;
      if (writing) {
        double a[3], b[3];
        GETXYZ(previous, a);
        GETXYZ(v, b);
        wdxf_hatch_line_edge(a, b);
      }
    }
    if (at_end) return w;
    if (word == first && previous != kNoBoundaryVertex) {
      w.closed = true;
      return w;
    }
    before = previous;
    previous = v;
    descriptor_next = marked;
    edge_has_start = marked && before != kNoBoundaryVertex;
  }
  return w;
}

}  // namespace

int32_t IS_DOUBLE_POINT(int32_t& a, int32_t& b) {
  double p[3], q[3];
  GETXYZ(a, p);
  GETXYZ(b, q);
  return std::fabs(p[0] - q[0]) < kDoublePointTolerance && std::fabs(p[1] - q[1]) < kDoublePointTolerance &&
                 std::fabs(p[2] - q[2]) < kDoublePointTolerance
             ? 1
             : 0;
}

int32_t ICOUNT_CURVE_EDGES(int32_t& curve) {
  const int32_t points = gather_curve_points(std::abs(curve), 0.0, true);
  return points > 1 ? points - 1 : 0;
}

void DXFOUT_SPLINE_EDGE(int32_t& curve, double& step, int32_t& start, int32_t& end) {
  const int32_t points = gather_curve_points(curve, step, false);
  if (points < 2) return;
  // The curve may run either way between the edge's ends.
  double s[3], e[3];
  GETXYZ(start, s);
  GETXYZ(end, e);
  auto far_from = [](const double* a, const double* b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  };
  const double* head = XJTMP.xyz[0];
  const double* tail = XJTMP.xyz[points - 1];
  const bool reversed = far_from(tail, s) + far_from(head, e) < far_from(head, s) + far_from(tail, e);
  for (int32_t k = 1; k < points; ++k) {
    const int32_t a = reversed ? points - k : k - 1, b = reversed ? points - k - 1 : k;
    wdxf_hatch_line_edge(XJTMP.xyz[a], XJTMP.xyz[b]);
  }
}

int32_t ICOUNT_EDGES_THIS_LOOP(int32_t& cell, int32_t& curves, int32_t& arcs) {
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    const int32_t start = cell;
    const LoopWalk w = walk_loop(cell, false);
    curves = w.curves;
    arcs = w.arcs;
    if (w.edges >= 3 || w.arcs > 0) {
      cell = start;
      return w.edges;
    }
    // A loop of fewer than three straight edges is dropped; the count goes
    // on with the next loop.
    if (!w.closed || cell == 0) return 0;
  }
  return 0;
}

void COUNT_BOUNDARY_PATHS(int32_t& plane, int32_t& walks, int32_t& most) {
  walks = 0;
  most = 0;
  int32_t cell = boundary_head_cell(plane);
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    int32_t curves = 0, arcs = 0;
    const int32_t edges = ICOUNT_EDGES_THIS_LOOP(cell, curves, arcs);
    if (edges == 0 && arcs == 0) break;
    ++walks;
    most = std::max(most, edges);
    // More than four edges make the plane a HATCH whatever the other walks
    // count; a long boundary would otherwise be walked once per word.
    if (most > 4) break;
    next_boundary_word(cell);
  }
}

void DXFOUT_SOLID_HATCH_PARTS(int32_t& plane) {
  GSTPLA(plane);
  int32_t layer = IGETLAY(XJPLAN.rec.word(plane_word::kLayer)), pen = IGET_LPEN_OUT();
  int16_t lw = plane_lineweight();
  wdxf_begin_hatch(lw, pen, layer, DXFOUT.output_list, DXFOUT.in_pspace);
  int32_t loops = 0, cell = boundary_head_cell(plane);
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    int32_t curves = 0, arcs = 0;
    int32_t edges = ICOUNT_EDGES_THIS_LOOP(cell, curves, arcs);
    if (edges < 1 && arcs == 0) break;
    ++loops;
    DXFOUT_HATCH_BOUNDARY(cell, edges);
  }
  if (loops == 0) return;
  GSTPLA(plane);
  int32_t position = 0;
  if (plane_export.hatch_scale == 1) {
    DXFOUT_HATSCA_XDATA(position);
    position = 1;
  } else if (plane_export.wipeout == 1 || plane_export.wipeout == 2) {
    // A wipe-out of more edges than a SOLID holds is a wipe-out still: without
    // its mark it would come back as a fill in its pen.
    put_cstring(1, plane_export.wipeout == 1 ? "WIPEOUT=1" : "WIPEOUT=2");
    int32_t plain = kXdataString;
    wdxf_add_xdata(position, plain);
    position = 1;
  } else if (plane_export.kept_fill != 0) {
    put_cstring(1, ("FILL=" + std::to_string(plane_export.kept_fill)).c_str());
    int32_t plain = kXdataString;
    wdxf_add_xdata(position, plain);
    position = 1;
  }
  int32_t kind = 6, none = 0;
  DXFOUT_NGAS(kind, plane, position, none);
  wdxf_end_hatch(loops, DXFOUT.output_list);
}

void DXFOUT_HATCH_BOUNDARY(int32_t& cell, int32_t& edges) {
  wdxf_hatch_begin_path(edges);
  const LoopWalk w = walk_loop(cell, true);
  wdxf_hatch_end_path();
  edges = w.straight;
}

void DXFOUT_ARC_EDGE(int32_t& start, int32_t& end, int32_t& circle, int32_t& bulge) {
  double s[3], e[3], c[3] = {};
  GETXYZ(start, s);
  GETXYZ(end, e);
  int16_t counter_clockwise = 1;
  if (bulge != 0) {
    int32_t scaled = bulge - kBulgeOffset;
    CALC_CENTER(s[0], s[1], s[2], e[0], e[1], e[2], c[0], c[1], c[2], scaled);
    counter_clockwise = scaled >= 1 ? 1 : 0;
  } else {
    int32_t centre = 0;
    if (circle >= 1 && circle <= XJCONT.highest[3]) {
      GSTCIR(circle);
      centre = std::abs(XJCIRC.rec.word(circle_word::kCentre));
    }
    if (centre == 0) {
      // A circle that is not there: the edge is written straight.
      ctrace_printf("DXFOUT_ARC_EDGE: circle %d is not there; a line edge instead\n", circle);
      wdxf_hatch_line_edge(s, e);
      return;
    }
    GETXYZ(centre, c);
  }
  wdxf_hatch_arc_edge(s, e, c, counter_clockwise);
}

void UNPACK_HATCH_VERTS(int32_t& surface, int32_t& count) {
  const int32_t start = std::max(count, 0);
  int32_t n = start, cell = boundary_head_cell(surface);
  bool descriptor_next = false, skipping = false;
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    const int32_t word = next_boundary_word(cell);
    if (word == 0) break;
    if (skipping) {
      if (word < 0) skipping = false;
      continue;
    }
    if (descriptor_next) {
      descriptor_next = false;
      if (word == kSkipRunStart) skipping = true;
      continue;
    }
    if (!is_vertex_word(word)) continue;
    descriptor_next = word < 0;
    if (n >= kMaxListVertices) break;  // the list keeps its first entries
    int32_t v = word < 0 ? -word : word;
    double* xyz = XJTMP.xyz[n];
    pnt_get(v, xyz[0], xyz[1], xyz[2]);
    ++n;
  }
  if (n - start > 3) {
    const double* first = XJTMP.xyz[start];
    const double* last = XJTMP.xyz[n - 1];
    if (first[0] == last[0] && first[1] == last[1] && first[2] == last[2]) --n;
  }
  count = n;
  XJTMP.count = n;
}

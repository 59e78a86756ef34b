// Polygon mode (PM), fills (FP, RA, RR and the rectangles of encoded
// polylines) and polygon outlines (EP). Two polygon lists of one form
// collect the outlines drawn in polygon mode: the fill list, which becomes
// the boundary of a filled plane through the import's hatch builder, and the
// edge list, whose pen-down edges EP draws as polylines. Every vertex is a
// point of the drawing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "database/store_accessors.h"
#include "documents/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/hatch.h"
#include "dwgread/staged_entities.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "dwgread/vertex_buffer.h"
#include "import/builders.h"
#include "import/hatches.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_import.h"
#include "plotimport/plot_polygons.h"
#include "plotimport/plot_settings.h"
#include "runtime/checked_alloc.h"
#include "runtime/plane_angles.h"

namespace {

constexpr uint8_t kEdgeStraight = 1, kEdgeArc = 2, kEdgeCircle = 3, kEdgeKindMask = 7, kEdgePenDown = 8;

struct PlotEdge {
  int32_t start = 0, end = 0;  // points of the drawing
  int32_t entity = 0;          // a circle edge's circle
  uint8_t flags = 0;           // kind, and kEdgePenDown
};

struct PlotPolygon {
  int32_t edge_count = 0;
  int32_t capacity = 0;
  double xmin = 1e10, ymin = 1e10, xmax = -1e10, ymax = -1e10;
  PlotEdge* edges = nullptr;
};

// One polygon list: its records (grown geometrically), the growth step of
// the edge arrays (32 after a free, doubled up to 1024 at each growth), the
// index of the polygon closed last (-1 none) and whether the last polygon
// still takes edges (not when it was closed or a new one could not be made).
struct PolygonList {
  PlotPolygon* items = nullptr;
  int32_t count = 0, room = 0;
  int32_t step = 32;
  int32_t last_closed = -1;
  bool open = false;
};

PolygonList lists[2];  // 0 the fill list, 1 the edge list

int32_t edge_after_fill = 0;  // EP asked for the outline after the next fill

void free_list(PolygonList& l) {
  for (int32_t i = 0; i < l.count; ++i) std::free(l.items[i].edges);
  std::free(l.items);
  l = PolygonList{};
}

// A new empty polygon at the end of the list; false when no memory.
bool add_polygon(PolygonList& l) {
  l.open = false;
  if (l.count == l.room) {
    const int32_t room = l.room == 0 ? 8 : 2 * l.room;
    void* grown = raw_realloc(l.items, sizeof(PlotPolygon) * size_t(room));
    if (grown == nullptr) return false;
    l.items = static_cast<PlotPolygon*>(grown);
    l.room = room;
  }
  l.items[l.count++] = PlotPolygon{};
  l.open = true;
  return true;
}

// Room for one more edge in polygon i; false when no memory.
bool reserve_edge(PolygonList& l, int32_t i) {
  PlotPolygon& p = l.items[i];
  if (p.edges == nullptr || p.capacity == 0) {
    void* block = raw_realloc(nullptr, sizeof(PlotEdge) * size_t(l.step));
    if (block == nullptr) return false;
    p.edges = static_cast<PlotEdge*>(block);
    p.capacity = l.step;
    return true;
  }
  if (p.edge_count < p.capacity) return true;
  const int32_t step = l.step < 1024 ? 2 * l.step : l.step;
  void* grown = raw_realloc(p.edges, sizeof(PlotEdge) * size_t(p.capacity + step));
  if (grown == nullptr) return false;
  l.step = step;
  p.edges = static_cast<PlotEdge*>(grown);
  p.capacity += step;
  return true;
}

// The drawing point at (x, y): its number, 0 when it could not be added.
int32_t drawing_point(double x, double y) {
  staged.point[0] = x;
  staged.point[1] = y;
  staged.point[2] = 0;
  int32_t point = 0, status = 0, lookback = 0;
  DXFIN_POINT(point, status, lookback);
  return status == 0 ? point : 0;
}

// A new edge at the end of the last polygon starting at (x, y): the edge
// before it ends there. Nothing when that polygon no longer takes edges, so
// that the points of a subpath without a record of its own do not join the
// one before.
void append_edge(PolygonList& l, double x, double y) {
  if (l.count == 0 || !l.open) return;
  const int32_t i = l.count - 1;
  if (!reserve_edge(l, i)) return;
  PlotPolygon& p = l.items[i];
  PlotEdge& e = p.edges[p.edge_count];
  e = PlotEdge{};
  e.start = drawing_point(x, y);
  e.flags = kEdgeStraight | (S.pen_down != 0 ? kEdgePenDown : 0);
  if (p.edge_count > 0) p.edges[p.edge_count - 1].end = e.start;
  ++p.edge_count;
}

// A new polygon of the list starting at the path start.
void begin_polygon(int32_t which) {
  PolygonList& l = lists[which];
  if (which == 0) ++S.entity_count;
  if (!add_polygon(l)) return;
  S.poly_first_x = S.path_start_x;
  S.poly_first_y = S.path_start_y;
  append_edge(l, S.path_start_x, S.path_start_y);
}

// The polygon's straight outline cut to the input window (each side of the
// window in turn keeps what lies on its inner side, the crossings added):
// the corners that remain, fewer than three when nothing of it is inside.
std::vector<std::array<double, 2>> clip_to_window(const PlotPolygon& p) {
  std::vector<std::array<double, 2>> pts;
  for (int32_t k = 0; k < p.edge_count; ++k) {
    if (p.edges[k].start <= 0) continue;
    double xyz[3];
    GETXYZ(p.edges[k].start, xyz);
    pts.push_back({xyz[0], xyz[1]});
  }
  const double bounds[4] = {S.window_xmin, S.window_xmax, S.window_ymin, S.window_ymax};
  for (int32_t side = 0; side < 4 && !pts.empty(); ++side) {
    const int32_t axis = side / 2;
    const double edge = bounds[side];
    auto inside = [&](const std::array<double, 2>& q) { return side % 2 == 0 ? q[axis] >= edge : q[axis] <= edge; };
    std::vector<std::array<double, 2>> out;
    out.reserve(pts.size() + 4);
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i == 0 ? pts.size() - 1 : i - 1];
      const auto& b = pts[i];
      const bool ain = inside(a), bin = inside(b);
      if (ain != bin) {
        const double t = (edge - a[axis]) / (b[axis] - a[axis]);
        std::array<double, 2> c{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
        c[axis] = edge;
        out.push_back(c);
      }
      if (bin) out.push_back(b);
    }
    pts.swap(out);
  }
  return pts;
}

void drop_last(PolygonList& l) {
  std::free(l.items[l.count - 1].edges);
  --l.count;
  l.last_closed = -1;
  l.open = false;
}

// Closes the last polygon of the list: its last edge back to its first
// point; a polygon wholly outside the input window, or of fewer than three
// edges without a curve, is dropped.
void close_current(int32_t which) {
  PolygonList& l = lists[which];
  if (l.count == 0) {
    if (which == 0) S.path_count = 0;
    return;
  }
  const int32_t i = l.count - 1;
  if (l.items[i].edge_count > 1 && i != l.last_closed && reserve_edge(l, i)) {
    PlotPolygon& p = l.items[i];
    p.edges[p.edge_count - 1].end = p.edges[0].start;
    S.pen_x = S.poly_first_x;
    S.pen_y = S.poly_first_y;
  }
  l.open = false;
  PlotPolygon& p = l.items[i];
  p.xmin = p.ymin = 1e10;
  p.xmax = p.ymax = -1e10;
  bool curved = false;
  for (int32_t k = 0; k < p.edge_count; ++k) {
    if ((p.edges[k].flags & kEdgeKindMask) != kEdgeStraight) curved = true;
    for (int32_t point : {p.edges[k].start, p.edges[k].end}) {
      if (point <= 0) continue;
      double xyz[3];
      GETXYZ(point, xyz);
      p.xmin = std::min(p.xmin, xyz[0]);
      p.xmax = std::max(p.xmax, xyz[0]);
      p.ymin = std::min(p.ymin, xyz[1]);
      p.ymax = std::max(p.ymax, xyz[1]);
    }
  }
  const bool partly_outside = p.xmin < S.window_xmin || p.ymin < S.window_ymin || p.xmax > S.window_xmax ||
                              p.ymax > S.window_ymax;
  if (S.window_off == 0 && (p.xmax < S.window_xmin || p.ymax < S.window_ymin || p.xmin > S.window_xmax ||
                            p.ymin > S.window_ymax)) {
    drop_last(l);
  } else if (which == 0 && S.window_off == 0 && partly_outside && !curved) {
    // A fill reaches over the window: only what lies inside it is filled.
    const std::vector<std::array<double, 2>> inside = clip_to_window(p);
    p.edge_count = 0;
    for (const auto& q : inside) {
      if (!reserve_edge(l, i)) break;
      PlotPolygon& c = l.items[i];
      c.edges[c.edge_count] = PlotEdge{drawing_point(q[0], q[1]), 0, 0, kEdgeStraight};
      if (c.edge_count > 0) c.edges[c.edge_count - 1].end = c.edges[c.edge_count].start;
      ++c.edge_count;
    }
    PlotPolygon& c = l.items[i];
    if (c.edge_count > 0) c.edges[c.edge_count - 1].end = c.edges[0].start;
    l.last_closed = i;
    if (c.edge_count < 3) drop_last(l);
  } else {
    l.last_closed = i;
    if (p.edge_count < 3 && !curved) drop_last(l);
  }
  if (which == 0) S.path_count = 0;
}

// The staged entity made ready for a fill of the current pen.
void begin_fill_entity() {
  ++S.entity_count;
  clear_staged_entity();
  polyline_state.pieces_pending = 0;
  select_pen_layer();
  S.poly_first_point = 0;
}

// The fill level of the fill type in force (100 solid).
int32_t fill_shade() {
  int32_t level = S.shading_level;
  if (S.fill_type == 0 || S.fill_type == 3) level = 100;
  else if (S.fill_type == 2) level = S.raster_fill_level[S.raster_fill_index & 0xFF];
  if (plot_import_settings().prefer_solid_fill != 0) {
    if (S.cur_colour == 7 || S.cur_colour == 0 || S.cur_colour == 8) {
      const int32_t colour = level < 25 ? 254 : level < 50 ? 253 : level < 80 ? 252 : level < 100 ? 251 : 0;
      if (colour != 0) {
        S.cur_colour = int16_t(colour);
        select_pen_layer();
      }
    }
    level = 100;
  }
  return level;
}

// The hatch pattern the fill is made with, null for a solid fill (a hatch
// too where solid fills are preferred to patterns).
const PlotHatchPattern* fill_hatch() {
  if (plot_import_settings().prefer_solid_fill != 0) return nullptr;
  return S.fill_type == 3 ? plot_hatch_pattern(S.fill_pattern) : nullptr;
}

// The staged hatch drawn with the lines of the pattern: the program's fill
// pattern of one family of lines (8), or of two crossing at a right angle
// (168), at the pattern's angle and spacing; a name that dxf6.ini maps is
// drawn as it says.
void stage_hatch_lines(StagedHatch& h, const PlotHatchPattern& p) {
  constexpr int32_t kParallelLines = 8, kCrossedLines = 168;
  const PlotHatchLine& line = p.lines[0];
  double degrees = line.angle * 180.0 / 3.14159265358979323846;
  norm_angle_pos(degrees);
  h.solid = 0;
  h.angle = degrees;
  h.spacing = std::hypot(line.offset_x, line.offset_y);
  h.drawing_units = 1;
  h.pattern = p.line_count > 1 ? kCrossedLines : kParallelLines;
  h.second_value = 0;
  int32_t index = 0, second = 0;
  double scale = 1;
  if (map_hatch_pattern(p.name, index, scale, second) == 0 && index >= 0) {
    h.pattern = index;
    h.second_value = second;
  }
}

// The fill list as the boundary of one filled plane: the first polygon its
// outer path, the others its further loops.
void fill_make() {
  const PlotImportSettings& v = plot_import_settings();
  const PlotHatchPattern* hatch = fill_hatch();
  int32_t clip_under = 0;
  if (hatch == nullptr && S.shading_level == 100 && v.clip_under_solid_fill != 0) {
    clip_under = 1;
    if (S.transparency == 1 && S.cur_colour == 7 && S.colour_was_black == 0) clip_under = 0;
  }
  int32_t level = S.shading_level;
  if (v.keep_white_surface == 0 && level == 100 && S.cur_colour == 7 && S.colour_was_black == 0) level = 0;
  PolygonList& l = lists[0];
  if (S.poly_fill_pending != 0 || l.count == 0) return;
  reset_staged_hatch();
  StagedHatch& h = staged_hatch;
  for (int32_t i = 0; i < l.count; ++i) {
    const PlotPolygon& p = l.items[i];
    HatchPath& path = add_hatch_path((i == 0 ? kPathExternal : 0) | kPathPolyline);
    auto word = [&path](int32_t w) {
      HatchEdge e;
      e.kind = kHatchPolyWord;
      e.start = w;
      path.edges.push_back(e);
    };
    int32_t curve_end = 0;  // where the curved edge before this one ended
    for (int32_t k = 0; k < p.edge_count; ++k) {
      const PlotEdge& edge = p.edges[k];
      if (edge.start <= 0) continue;
      if (edge.start != curve_end) word(edge.start);
      curve_end = 0;
      // A curved edge: its end point negated, then its circle entity.
      const uint8_t kind = edge.flags & kEdgeKindMask;
      if ((kind == kEdgeArc || kind == kEdgeCircle) && edge.entity > 0) {
        curve_end = kind == kEdgeCircle ? edge.start : edge.end;
        word(-curve_end);
        word(edge.entity);
      }
    }
  }
  h.pattern = -1;
  h.solid = 1;
  h.fill = level;
  if (hatch != nullptr) {
    stage_hatch_lines(h, *hatch);
    h.fill = 100;
  }
  h.clip_under_solid = clip_under;
  int32_t mode = 1, flag = 0, status = 0;
  DXFIN_HATCH(mode, flag, status);
  reset_staged_hatch();
}

// The edge buffer of one outline run, handed to DXFIN_LWPOLYLINE2.
struct EdgeBuffer {
  BufferVertex* v = nullptr;
  int32_t count = 0, capacity = 0, cursor = 0, step = 32;
};
EdgeBuffer edge_buffer;

bool edge_buffer_reserve() {
  EdgeBuffer& b = edge_buffer;
  if (b.capacity == 0) {
    void* block = raw_realloc(nullptr, sizeof(BufferVertex) * size_t(b.step));
    if (block == nullptr) return false;
    b.v = static_cast<BufferVertex*>(block);
    b.capacity = b.step;
    return true;
  }
  if (b.count < b.capacity) return true;
  const int32_t step = b.step < 1024 ? 2 * b.step : b.step;
  void* grown = raw_realloc(b.v, sizeof(BufferVertex) * size_t(b.capacity + step));
  if (grown == nullptr) return false;
  b.step = step;
  b.v = static_cast<BufferVertex*>(grown);
  b.capacity += step;
  return true;
}

// One polyline through the start points of edges s to e (e = the edge
// count stands for edge 0 again).
void outline_run(const PlotPolygon& p, int32_t s, int32_t e) {
  EdgeBuffer& b = edge_buffer;
  b.count = 0;
  b.cursor = 0;
  for (int32_t k = s; k <= e; ++k) {
    if (!edge_buffer_reserve()) {
      if (b.capacity == 0) return;
      break;
    }
    double xyz[3] = {0, 0, 0};
    int32_t point = p.edges[k == p.edge_count ? 0 : k].start;
    if (point <= 0) continue;
    GETXYZ(point, xyz);
    b.v[b.count] = BufferVertex{};
    b.v[b.count].x = xyz[0];
    b.v[b.count].y = xyz[1];
    ++b.count;
  }
  polyline_state.pieces_pending = 0;
  if (S.window_off == 0 && vertex_buffer_count() == 0) {
    // Outlines are cut at the input window as strokes are.
    if (b.count > 1 && alloc_vertex_buffer(b.count + 1) != 0) {
      std::copy(b.v, b.v + b.count, vertex_buffer_data());
      vertex_buffer_count() = b.count;
      emit_clipped_path();
    }
    return;
  }
  int32_t kind = 6, status = 0;
  DXFIN_LWPOLYLINE2(kind, status);
}

// Every run of consecutive pen-down edges of the polygon as a polyline;
// circles are filled, not outlined.
void outline_polygon(const PlotPolygon& p) {
  const int32_t n = p.edge_count;
  int32_t s = -1, e = -1;
  for (int32_t i = 0; i <= n && n > 0; ++i) {
    const PlotEdge& edge = p.edges[i == n ? 0 : i];
    const bool down = (edge.flags & kEdgePenDown) != 0;
    if (s == -1) {
      if (!down) continue;
      s = i < 2 ? 0 : i - 1;
    }
    if (down) e = i;
    if ((edge.flags & kEdgeKindMask) == kEdgeCircle) continue;
    if (!down || e == n) {
      if (s != e && e >= 0) outline_run(p, s, e);
      s = e = -1;
    }
  }
}

void draw_edge_outlines() {
  PolygonList& l = lists[1];
  for (int32_t i = 0; i < l.count; ++i) outline_polygon(l.items[i]);
  poly_edges_free();
  free_list(lists[0]);
  free_list(lists[1]);
}

// The fill list emptied and a rectangle from the pen to (cx, cy) filled.
void fill_rectangle(double cx, double cy) {
  double ax = S.pen_x, ay = S.pen_y;
  if (S.window_off == 0) {
    // Only the part inside the input window is filled.
    const double x0 = std::max(std::min(ax, cx), S.window_xmin), x1 = std::min(std::max(ax, cx), S.window_xmax);
    const double y0 = std::max(std::min(ay, cy), S.window_ymin), y1 = std::min(std::max(ay, cy), S.window_ymax);
    if (!(x0 < x1 && y0 < y1)) return;
    ax = x0, ay = y0, cx = x1, cy = y1;
  }
  begin_fill_entity();
  S.path_count = 1;
  S.path_start_x = ax;
  S.path_start_y = ay;
  const int32_t saved_down = S.pen_down;
  begin_polygon(0);
  PolygonList& l = lists[0];
  if (l.count > 0) {
    const double corners[3][2] = {{ax, cy}, {cx, cy}, {cx, ay}};
    for (const auto& c : corners) append_edge(l, c[0], c[1]);
    PlotPolygon& p = l.items[l.count - 1];
    if (p.edge_count == 4) {
      p.edges[3].end = p.edges[0].start;
      S.pen_down = saved_down;
      fill_polygons(0, 0);
    }
  }
  S.pen_down = saved_down;
}

// The circle (kind 7) or counter-clockwise arc (16) of the staged arc built;
// its entity, and its first and last point.
int32_t build_arc(int32_t kind, int32_t& first, int32_t& last) {
  clear_entity_xdata_flags();
  select_pen_layer();
  int32_t k = kind, entity = 0, points[3] = {0, 0, 0};
  DXFIN_CIR(k, entity, points);
  first = points[1];
  last = points[2];
  return entity;
}

// The fill list replaced by the one polygon of the filled disc or sector
// about the pen, filled solid, or with the fill type in force (a wedge).
void fill_round(double radius, double start, double end, bool full, bool fill_type = false) {
  free_list(lists[0]);
  begin_fill_entity();
  StagedArc& arc = staged_arc;
  arc = StagedArc{};
  arc.centre[0] = S.pen_x;
  arc.centre[1] = S.pen_y;
  arc.radius = radius;
  arc.start_angle = full ? 0 : start;
  arc.end_angle = full ? 2 * 3.14159265358979323846 : end;
  int32_t first = 0, last = 0;
  const int32_t entity = build_arc(full ? 7 : 16, first, last);
  extend_extents(S.pen_x - radius, S.pen_y - radius);
  extend_extents(S.pen_x + radius, S.pen_y + radius);
  if (entity <= 0 || first <= 0 || !add_polygon(lists[0])) return;
  PolygonList& l = lists[0];
  const int32_t i = l.count - 1;
  auto add = [&](int32_t start_point, int32_t end_point, uint8_t kind, int32_t circle) {
    if (!reserve_edge(l, i)) return;
    PlotPolygon& p = l.items[i];
    p.edges[p.edge_count++] = PlotEdge{start_point, end_point, circle, kind};
  };
  if (full) {
    add(first, first, kEdgeCircle, entity);
  } else {
    const int32_t centre = drawing_point(S.pen_x, S.pen_y);
    add(centre, first, kEdgeStraight, 0);
    add(first, last, kEdgeArc, entity);
    add(last, centre, kEdgeStraight, 0);
  }
  const int16_t colour = S.cur_colour;
  const int32_t saved_type = S.fill_type, saved_level = S.shading_level;
  if (!fill_type) {
    S.fill_type = 0;
    S.shading_level = 100;
  }
  fill_make();
  S.fill_type = saved_type;
  S.shading_level = saved_level;
  S.cur_colour = colour;
  free_list(lists[0]);
}

}  // namespace

void draw_filled_disc(double radius) { fill_round(radius, 0, 0, true); }

void cmd_wg() {
  read_params(4);
  double radius = S.par_real[0] * S.plu_scale * (S.scaling_on != 0 ? S.scale_x : 1.0);
  // A negative radius measures the angles from the negative x axis.
  double start = S.par_real[1] + (radius < 0 ? 180.0 : 0.0);
  radius = std::fabs(radius);
  const double sweep = S.par_real[2];
  if (radius <= 0 || std::fabs(sweep) < 1e-10) return;
  const bool was_down = S.pen_down != 0;
  flush_path();
  // A wedge is filled as the plot's polygons are: solid, shaded or hatched.
  if (std::fabs(sweep) >= 360) {
    fill_round(radius, 0, 0, true, true);
  } else {
    double end = start + sweep;
    double from = std::min(start, end), to = std::max(start, end);
    norm_angle_360(from, 1);
    norm_angle_360(to, 1);
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    fill_round(radius, from * kRadians, to * kRadians, false, true);
  }
  select_pen_layer();
  if (was_down) {
    S.par_count = 0;
    cmd_pd(0);
  }
}

void poly_buf_free() {
  free_list(lists[0]);
  edge_after_fill = 0;
}
void poly_buf2_free() { free_list(lists[1]); }

void poly_edges_free() {
  std::free(edge_buffer.v);
  edge_buffer = EdgeBuffer{};
}

int32_t fill_is_pending() { return S.poly_fill_pending; }

void clear_polygon_mode() {
  S.poly_mode = S.poly_first_point = S.poly_subpath_start = S.poly_subpath_closed = S.poly_fill_pending = 0;
  free_list(lists[0]);
  free_list(lists[1]);
}

void poly_add_vertex(double x, double y, double, int32_t) {
  extend_extents(x, y);
  if (S.poly_subpath_start != 0) {
    if (S.poly_subpath_closed != 0) {
      S.path_count = 1;
      S.path_start_x = x;
      S.path_start_y = y;
      S.poly_subpath_closed = 0;
      return;
    }
    begin_polygon(0);
    begin_polygon(1);
    S.poly_subpath_start = 0;
  }
  if (S.poly_first_point != 0) begin_fill_entity();
  append_edge(lists[0], x, y);
  append_edge(lists[1], x, y);
}

void cmd_pm(int32_t read) {
  int32_t mode = 0;
  if (read != 0) read_int_param(mode);
  switch (mode) {
    case 0:
      // Strokes drawn before polygon mode are kept.
      if (S.pen_down == 1 && S.path_count >= 2) emit_path();
      if (S.poly_fill_pending == 0) {
        free_list(lists[0]);
        free_list(lists[1]);
      }
      S.poly_mode = 1;
      S.poly_first_point = 1;
      S.poly_subpath_start = 1;
      S.poly_subpath_closed = 0;
      lists[0].last_closed = lists[1].last_closed = -1;
      S.path_count = 1;
      S.path_start_x = S.poly_saved_x = S.pen_x;
      S.path_start_y = S.poly_saved_y = S.pen_y;
      break;
    case 1:
      if (peek_next_command() == 13) break;
      close_current(0);
      close_current(1);
      S.poly_subpath_start = 1;
      S.poly_subpath_closed = 1;
      S.poly_fill_pending = 0;
      break;
    case 2:
      close_current(0);
      close_current(1);
      S.poly_mode = S.poly_first_point = S.poly_subpath_start = S.poly_subpath_closed = 0;
      S.pen_x = S.poly_saved_x;
      S.pen_y = S.poly_saved_y;
      break;
    default: break;
  }
  S.cmd_code = 0;
}

void fill_polygons(int32_t read, int32_t deferred) {
  if (deferred == 0) {
    int32_t rule = 0;
    if (read != 0 && read_params(1) == 1) rule = S.par_int[0];
    if (rule == 1 || lists[0].count >= 1000) S.poly_fill_pending = 0;
  } else {
    S.poly_fill_pending = 0;
  }
  if (S.colour_was_white != 0 && plot_settings.trans_white_fill == 0) {
    if (edge_after_fill != 0) {
      edge_after_fill = 0;
      cmd_ep(1);
    }
    S.poly_fill_pending = 0;
    return;
  }
  // The level of this fill; the level of FT 10 stays for the next.
  const int32_t shading = S.shading_level;
  const int16_t colour = S.cur_colour;
  S.shading_level = fill_shade();
  // A solid fill covers its outline; a hatch or a shade leaves it seen.
  if (S.shading_level == 100 && fill_hatch() == nullptr)
    edge_after_fill = 0;
  else if (S.poly_fill_pending != 0)
    S.poly_fill_pending = 0;
  fill_make();
  if (edge_after_fill != 0) {
    edge_after_fill = 0;
    cmd_ep(1);
  }
  S.shading_level = shading;
  S.cur_colour = colour;
  select_pen_layer();
}

void cmd_ep(int32_t now) {
  if (now == 0 && peek_next_command() == 38) {
    edge_after_fill = 1;
    return;
  }
  polyline_state.pieces_pending = 0;
  draw_edge_outlines();
}

void cmd_fill_rect(int32_t code) {
  const bool relative = code == 43;  // RR
  if (S.pen_down != 0) {
    flush_path();
    S.pen_down = 1;
    S.pen_down_resume = 1;
  }
  clear_polygon_mode();
  extend_extents(S.pen_x, S.pen_y);
  read_params(2);
  transform_params(relative ? 0 : 1);
  const double cx = relative ? S.pen_x + S.par_real[0] : S.par_real[0];
  const double cy = relative ? S.pen_y + S.par_real[1] : S.par_real[1];
  extend_extents(cx, cy);
  fill_rectangle(cx, cy);
}

void fill_rectangle_to(double x, double y) {
  free_list(lists[0]);
  fill_rectangle(x, y);
}

void plot_edge_runs(double* points, int32_t& count, double* direction, int32_t& weight, double& width,
                    int32_t& closed, int32_t& more, int32_t& status) {
  EdgeBuffer& b = edge_buffer;
  status = 0;
  closed = 0;
  count = 0;
  for (int32_t k = 0; k < 3; ++k) direction[k] = staged_entity.ocs_angles[k];
  int32_t layer = 0, pen = 0, linetype = 0;
  get_markup_or_entity_props(layer, pen, linetype, weight, width);
  if (polyline_state.plain_width_mark != 0 && width > 0.01) weight = -4;
  while (b.cursor < b.count && count < kPolylineBatch) {
    const BufferVertex& v = b.v[b.cursor];
    // Coincident vertices in a row are delivered once.
    if (count == 0 || points[3 * (count - 1)] != v.x || points[3 * (count - 1) + 1] != v.y) {
      points[3 * count] = v.x;
      points[3 * count + 1] = v.y;
      points[3 * count + 2] = 0;
      ++count;
    }
    ++b.cursor;
  }
  more = b.cursor < b.count ? 1 : 0;
}

int32_t plot_polygon_count(int32_t list) { return lists[list == 0 ? 0 : 1].count; }

int32_t plot_polygon_edge_capacity(int32_t list, int32_t i) {
  const PolygonList& l = lists[list == 0 ? 0 : 1];
  return i >= 0 && i < l.count ? l.items[i].capacity : 0;
}

int32_t plot_polygon_edge_count(int32_t list, int32_t i) {
  const PolygonList& l = lists[list == 0 ? 0 : 1];
  return i >= 0 && i < l.count ? l.items[i].edge_count : 0;
}

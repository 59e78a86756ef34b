// The filled arcs of wide polylines and the donuts: each is staged as a
// solid hatch whose boundary is built of engine arcs and lines, an inner and
// an outer arc joined by two lines, or one or two full circles.
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/hatch.h"
#include "dwgread/staged_polyline.h"
#include "geometry/shared_constants.h"

namespace {


// The hatch of a filled area: solid, full fill. The buffer holds world
// points less the block base, while the hatch's helpers take the drawing's
// own points: while the hatch is staged its plane is the world's, and the
// points given to it are shifted back by the base (base_x, base_y).
// A hatch in the entity's own tilted plane (in_plane) takes plane
// coordinates instead, already of the drawing's points, and keeps the
// plane the entity's reader set.
bool in_plane = false;
struct SolidHatchScope {
  int32_t ocs_active = staged_entity.ocs_active;
  explicit SolidHatchScope(double z) {
    reset_staged_hatch();
    staged_hatch.pattern = -1;
    staged_hatch.solid = 1;
    staged_hatch.fill = 100;
    staged_hatch.elevation = in_plane ? z : z + entity_walk.block_base[2];
    if (!in_plane) staged_entity.ocs_active = 0;
  }
  ~SolidHatchScope() { staged_entity.ocs_active = ocs_active; }
};
double base_x(double x) { return in_plane ? x : x + entity_walk.block_base[0]; }
double base_y(double y) { return in_plane ? y : y + entity_walk.block_base[1]; }

// An arc edge of the path (buffer coordinates); false when it was not built.
bool arc_edge(HatchPath& path, double cx, double cy, double r, double start, double end) {
  return add_hatch_arc(path, base_x(cx), base_y(cy), r, start, end);
}

// The plane coordinates of a buffer point (a world point less the block
// base) in the plane of the normal n.
std::array<double, 3> plane_point(const BufferVertex& v, const double n[3]) {
  const double* b = entity_walk.block_base;
  const double p[3] = {v.x + b[0], v.y + b[1], v.z + b[2]};
  double ax[3], ay[3];
  arbitrary_x_axis(n[0], n[1], n[2], ax);
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const double u[3] = {n[0] / length, n[1] / length, n[2] / length};
  ay[0] = u[1] * ax[2] - u[2] * ax[1], ay[1] = u[2] * ax[0] - u[0] * ax[2], ay[2] = u[0] * ax[1] - u[1] * ax[0];
  return {p[0] * ax[0] + p[1] * ax[1] + p[2] * ax[2], p[0] * ay[0] + p[1] * ay[1] + p[2] * ay[2],
          p[0] * u[0] + p[1] * u[1] + p[2] * u[2]};
}

struct Arc {
  double cx = 0, cy = 0, r = 0, start = 0, end = 0;
};

// The arc from p to q turning by the signed included angle (counter-
// clockwise when positive): its centre, radius and angles, counter-clockwise
// from start to end.
Arc arc_through(double px, double py, double qx, double qy, double included) {
  Arc a;
  const double chord = std::hypot(qx - px, qy - py);
  const double half = std::fabs(included) / 2.0;
  if (!(chord > 0.0) || !(std::sin(half) > 0.0)) return a;
  a.r = chord / 2.0 / std::sin(half);
  // The centre lies on the chord's normal, left of p->q for a
  // counter-clockwise arc of less than a half turn.
  const double mx = (px + qx) / 2.0, my = (py + qy) / 2.0;
  const double nx = -(qy - py) / chord, ny = (qx - px) / chord;
  const double along = a.r * std::cos(half) * (included > 0 ? 1.0 : -1.0);
  a.cx = mx + nx * along;
  a.cy = my + ny * along;
  a.start = std::atan2(py - a.cy, px - a.cx);
  a.end = std::atan2(qy - a.cy, qx - a.cx);
  if (included < 0) std::swap(a.start, a.end);
  return a;
}

}  // namespace

int32_t dxfin_get_thick_arc() {
  const int32_t linetype = get_entity_linetype();
  int32_t continuous = 0;
  set_entity_linetype(continuous);
  const StagedArc kept = staged_arc;
  const int32_t i = vertex_buffer_cursor() - 1;
  const int32_t n = vertex_buffer_count();
  if (i >= 0 && i + 1 < n) {
    BufferVertex v0 = vertex_buffer_data()[i];
    BufferVertex v1 = vertex_buffer_data()[i + 1];
    const PolylineState& s = polyline_state;
    const double w1 = (s.constant_width_mark != 0 ? s.constant_width : v0.start_width) / 2.0;
    const double w2 = (s.constant_width_mark != 0 ? s.constant_width : v0.end_width) / 2.0;
    // The bulge turns counter-clockwise in the polyline's own plane; seen
    // from above, as the buffer's world points are, a plane whose normal
    // points down turns it the other way. A tilted plane's arcs are built in
    // that plane, where the bulge turns as the file says.
    const double* n = staged_entity.extrusion;
    in_plane = staged_entity.ocs_active != 0 && (std::fabs(n[0]) > 1e-12 || std::fabs(n[1]) > 1e-12);
    const double b = in_plane || n[2] >= 0.0 ? v0.bulge : -v0.bulge;
    double cx = kept.centre[0], cy = kept.centre[1];
    if (in_plane) {
      const std::array<double, 3> p0 = plane_point(v0, n), p1 = plane_point(v1, n);
      v0.x = p0[0], v0.y = p0[1], v0.z = p0[2];
      v1.x = p1[0], v1.y = p1[1], v1.z = p1[2];
      const Arc through = arc_through(v0.x, v0.y, v1.x, v1.y, 4.0 * std::atan(b));
      cx = through.cx, cy = through.cy;
    }
    // The directions from the arc's centre to its two vertices.
    const double a0 = std::atan2(v0.y - cy, v0.x - cx), a1 = std::atan2(v1.y - cy, v1.x - cx);
    const double inner_s[2] = {v0.x - w1 * std::cos(a0), v0.y - w1 * std::sin(a0)};
    const double outer_s[2] = {v0.x + w1 * std::cos(a0), v0.y + w1 * std::sin(a0)};
    const double inner_e[2] = {v1.x - w2 * std::cos(a1), v1.y - w2 * std::sin(a1)};
    const double outer_e[2] = {v1.x + w2 * std::cos(a1), v1.y + w2 * std::sin(a1)};
    const double included = 4.0 * std::atan(b);
    Arc inner, outer;
    if (s.constant_width_mark != 0) {
      const double start = b >= 0 ? a0 : a1, end = b >= 0 ? a1 : a0;
      inner = {cx, cy, std::hypot(inner_s[0] - cx, inner_s[1] - cy), start, end};
      outer = {cx, cy, std::hypot(outer_s[0] - cx, outer_s[1] - cy), start, end};
    } else {
      inner = arc_through(inner_s[0], inner_s[1], inner_e[0], inner_e[1], included);
      outer = arc_through(outer_s[0], outer_s[1], outer_e[0], outer_e[1], included);
    }
    const bool has_inner = inner.r > 1e-10, has_outer = outer.r > 1e-10;
    if (has_inner || has_outer) {
      SolidHatchScope scope(v0.z);
      HatchPath& path = add_hatch_path(kPathExternal);
      if (has_inner && has_outer && arc_edge(path, inner.cx, inner.cy, inner.r, inner.start, inner.end) &&
          arc_edge(path, outer.cx, outer.cy, outer.r, outer.start, outer.end)) {
        const HatchEdge in = path.edges[0], out = path.edges[1];
        path.edges.resize(1);
        add_hatch_line(path, in.end, in.ex, in.ey, out.end, out.ex, out.ey);
        path.edges.push_back(out);
        add_hatch_line(path, out.start, out.sx, out.sy, in.start, in.sx, in.sy);
      } else if (has_outer && !has_inner && arc_edge(path, outer.cx, outer.cy, outer.r, outer.start, outer.end)) {
        const HatchEdge out = path.edges[0];
        const double cx = base_x(outer.cx), cy = base_y(outer.cy);
        const int32_t centre = hatch_point(cx, cy);
        add_hatch_line(path, out.end, out.ex, out.ey, centre, cx, cy);
        add_hatch_line(path, centre, cx, cy, out.start, out.sx, out.sy);
      }
    }
  }
  in_plane = false;
  staged_arc = kept;
  int32_t restored = linetype;
  set_entity_linetype(restored);
  return linetype;
}

int32_t stage_filled_outline(const std::vector<std::array<double, 3>>& points) {
  if (points.size() < 3) return 0;
  // An outline in a tilted plane is staged in that plane's coordinates (a
  // flat one, up or down, in the world's x, y at its own height).
  const double* n = staged_entity.extrusion;
  in_plane = staged_entity.ocs_active != 0 && (std::fabs(n[0]) > 1e-12 || std::fabs(n[1]) > 1e-12);
  std::vector<std::array<double, 3>> at = points;
  if (in_plane)
    for (std::array<double, 3>& p : at) {
      BufferVertex v{};
      v.x = p[0], v.y = p[1], v.z = p[2];
      p = plane_point(v, n);
    }
  {
    SolidHatchScope scope(at[0][2]);
    HatchPath& path = add_hatch_path(kPathExternal);
    const double fx = base_x(at[0][0]), fy = base_y(at[0][1]);
    const int32_t first = hatch_point(fx, fy);
    int32_t from = first;
    double sx = fx, sy = fy;
    for (size_t i = 1; i <= at.size(); ++i) {
      const bool closing = i == at.size();
      const double ex = closing ? fx : base_x(at[i][0]), ey = closing ? fy : base_y(at[i][1]);
      const int32_t to = closing ? first : hatch_point(ex, ey);
      if (to != from) add_hatch_line(path, from, sx, sy, to, ex, ey);
      from = to;
      sx = ex;
      sy = ey;
    }
  }
  in_plane = false;
  return ITYPE_HATCH;
}

int32_t stage_donut_hatch(int32_t closed, int32_t count) {
  PolylineState& s = polyline_state;
  const BufferVertex* v = vertex_buffer_data();
  const double w = s.constant_width;
  if (closed == 0 || count != 3 || !(w > 0.0001) || std::fabs(std::fabs(v[0].bulge) - 1.0) > 0.0001 ||
      std::fabs(std::fabs(v[1].bulge) - 1.0) > 0.0001)
    return 0;
  double x0 = v[0].x, y0 = v[0].y, x1 = v[1].x, y1 = v[1].y;
  const double d = distance_2d(x0, y0, x1, y1);
  s.special_width = d - 0.0001 > w ? 2 : 1;
  if (s.special_width == 1) s.constant_width = d;
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
  SolidHatchScope scope(v[0].z);
  if (s.special_width == 1) {
    arc_edge(add_hatch_path(kPathExternal), cx, cy, s.constant_width, 0.0, 2.0 * kPi);
  } else {
    arc_edge(add_hatch_path(kPathExternal), cx, cy, (d + w) / 2.0, 0.0, 2.0 * kPi);
    arc_edge(add_hatch_path(kPathOutermost), cx, cy, -(d - w) / 2.0, 0.0, 2.0 * kPi);
  }
  return ITYPE_HATCH;
}

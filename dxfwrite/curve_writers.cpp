// The kit writers of circles, arcs, ellipses, polylines, faces and solids.
#include <cmath>
#include <cstdio>
#include <string>

#include "dwgkit/writer.h"
#include "dwgread/entity_coordinates.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/export_settings.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/output_drawing.h"
#include "geometry/shared_constants.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

using dwgkit::Kind;
using dwgkit::Record;

namespace {

// wdxf_add_entity passes these on when an entity cannot be appended, so a failure can be traced to
// the writer it came from.
constexpr int32_t kCircleSite = 216, kWideArcSite = 209, kArcVertexSite = 210, kEllipseSite = 205,
                  kEllipseInsertSite = 206, kEllipseBlockSite = 3206, kPolylineSite = 218, kVertexSite = 219,
                  kBulgeVertexSite = 230, kFaceSite = 220, kSolidSite = 221;
constexpr int32_t kEllipseBlockSlot = 7;

double degrees(double radians) { return radians * 180.0 / kPi; }

double distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

bool finite(const double* p, int32_t n = 3) {
  for (int32_t i = 0; i < n; ++i)
    if (!std::isfinite(p[i])) return false;
  return true;
}

// Clearing the queue keeps the extended data meant for the left-out entity from going onto the
// next one written. True means the caller must return without writing.
bool refused(const char* what, bool ok) {
  if (ok) return false;
  ctrace_printf("%s: a value is not a finite number; left out\n", what);
  clear_xdata_queue();
  return true;
}

bool wide_applies(double width, int32_t slot) {
  return export_settings.thick_lines != 0 && width >= thick_line_threshold() && (slot == kModelSlot || slot == kPaperSlot);
}

int32_t layer_of(int32_t layer) { return layer < 2 ? 1 : layer; }

// The polyline being written: its layer, pen, plane, width.
struct OpenPolyline {
  // wdxf_polyline fills this and the vertex writers read it, so one polyline can be open at a time
  // and its vertices must be written before the next one starts.
  int32_t layer = 1, pen = 1;
  EntityPlane plane;
  bool wide = false;
  double width = 0;
  int32_t vertex_pen = 1, vertex_ltype = 0;
} open;

// One VERTEX of the wide polyline of an arc, turned into its plane.
void arc_vertex(const double* at, double bulge, double width, const EntityPlane& plane, int32_t layer, int32_t pen,
                int32_t ltype, int32_t slot, int32_t ps) {
  double p[3] = {at[0], at[1], at[2]};
  into_entity_plane(plane, p);
  Record v = wdxf_begin_entity(Kind::Vertex, layer, pen, ltype, slot);
  dwgkit::set_point(v, 10, p[0], p[1], p[2]);
  v.add_real(40, width);
  v.add_real(41, width);
  // A bulge is the tangent of a quarter of the arc's angle and shapes the segment from this vertex
  // to the next; leaving it out gives a straight segment.
  if (bulge != 0) v.add_real(42, bulge);
  v.entity.lineweight = 0;
  v.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(v), kArcVertexSite);
}

}  // namespace

// The thin form is built from centre, radius and angles, the wide form from the end points and the
// size of the sweep, so the two sets of arguments must agree.
void wdxf_arc(double* angles, int32_t& pen, int32_t& ltype, int32_t& layer, double& width, int16_t& lw,
              double* centre, double* start, double* end, double& start_angle, double& end_angle, int32_t& full,
              int32_t& slot, int32_t& ps) {
  if (!output.drawing || refused("wdxf_arc", finite(angles) && finite(centre) && finite(start) && finite(end) &&
                                                 std::isfinite(start_angle) && std::isfinite(end_angle)))
    return;
  const int32_t l = layer_of(layer);
  const double r = distance(centre, start);
  const EntityPlane plane = entity_plane(angles);
  const double a0 = start_angle + plane.rotation, a1 = end_angle + plane.rotation;
  double c[3] = {centre[0], centre[1], centre[2]};
  into_entity_plane(plane, c);
  // full can be raised here but is not lowered, and the caller sees the change through the
  // reference. With radius 5 the ends count as one point when they are less than 0.0005 apart.
  if (distance(start, end) < r / 10000 || std::fabs(end_angle - start_angle) < 0.0001) full = 1;
  if (!wide_applies(width, slot)) {
    Record e = wdxf_begin_entity(full != 0 ? Kind::Circle : Kind::Arc, l, pen, ltype, slot);
    dwgkit::set_point(e, 10, c[0], c[1], c[2]);
    dwgkit::set_real(e, 40, r);
    if (full == 0) {
      dwgkit::set_real(e, 50, degrees(a0));
      dwgkit::set_real(e, 51, degrees(a1));
    }
    e.entity.lineweight = lw;
    e.entity.paper_space = ps != 0;
    set_plane_extrusion(e, plane);
    wdxf_add_entity(slot, std::move(e), kCircleSite);
    return;
  }
  Record poly = wdxf_begin_entity(Kind::Polyline, l, pen, ltype, slot);
  if (full != 0) dwgkit::set_integer(poly, 70, 1);
  poly.add_real(40, width);
  poly.add_real(41, width);
  poly.entity.lineweight = 0;
  poly.entity.paper_space = ps != 0;
  set_plane_extrusion(poly, plane);
  wdxf_add_entity(slot, std::move(poly), kWideArcSite);
  // The start mirrored through the centre: centre (2, 0, 0) and start (5, 0, 0) give (-1, 0, 0),
  // half a circle further on.
  const double opposite[3] = {2 * centre[0] - start[0], 2 * centre[1] - start[1], 2 * centre[2] - start[2]};
  // Two half circles of bulge 1, which is tan(kPi / 4). One segment cannot carry a whole circle,
  // as its ends would coincide.
  if (full != 0) {
    arc_vertex(start, 1.0, width, plane, l, pen, ltype, slot, ps);
    arc_vertex(opposite, 1.0, width, plane, l, pen, ltype, slot, ps);
  } else {
    const double sweep = std::fabs(end_angle - start_angle);
    // From half a circle up, the first segment is a half circle and the rest a second segment. A
    // sweep of 3 * kPi / 2 leaves kPi / 2, so the second bulge is tan(kPi / 8), about 0.414.
    if (sweep > kPi - 1e-10) {
      arc_vertex(start, 1.0, width, plane, l, pen, ltype, slot, ps);
      // At half a circle, within 1e-10, the opposite point is already the end and a third vertex
      // would repeat it.
      if (std::fabs(sweep - kPi) > 1e-10) {
        arc_vertex(opposite, std::tan((sweep - kPi) / 4), width, plane, l, pen, ltype, slot, ps);
        arc_vertex(end, 0, width, plane, l, pen, ltype, slot, ps);
      } else {
        arc_vertex(opposite, 0, width, plane, l, pen, ltype, slot, ps);
      }
    } else {
      arc_vertex(start, std::tan(sweep / 4), width, plane, l, pen, ltype, slot, ps);
      arc_vertex(end, 0, width, plane, l, pen, ltype, slot, ps);
    }
  }
  wdxf_seqend(slot, ps);
}

// Solves tan(t) = tan(angle) / ratio, so the ratio must not be 0. atan answers only between -kPi /
// 2 and kPi / 2, hence the added kPi: angle 3 * kPi / 4 with ratio 0.5 gives atan(-2), about
// -1.107, and then 2.034.
double wdxf_ellipse_param(double angle, double ratio) {
  normalize_angle(angle);
  // On the axes angle and parameter are equal, and near kPi / 2 the tangent grows without bound,
  // so these angles are returned as they are.
  for (double k : {0.0, kPi / 2, kPi, 3 * kPi / 2, 2 * kPi})
    if (std::fabs(std::fabs(angle) - k) <= 1e-10) return angle;
  double t = std::atan(std::tan(angle) / ratio);
  if (std::fabs(angle) >= kPi / 2) t += kPi;
  return t;
}

void wdxf_ellipse(double* angles, int32_t& pen, int32_t& ltype, int32_t& layer, double& ratio, double&,
                  double* centre, double* start, double* end, double* major_end, double& start_angle,
                  double& end_angle, double& rotation, int32_t& full, int32_t& slot, int32_t& ps) {
  if (!output.drawing || refused("wdxf_ellipse", finite(angles) && finite(centre) && finite(start) && finite(end) &&
                                                     finite(major_end) && std::isfinite(ratio) && ratio != 0 &&
                                                     std::isfinite(start_angle) && std::isfinite(end_angle) &&
                                                     std::isfinite(rotation)))
    return;
  const double a = distance(centre, major_end);
  if (a < 1e-10) {
    clear_xdata_queue();
    return;
  }
  const int32_t l = layer_of(layer);
  if (std::fabs(end_angle - start_angle) < 0.00001 || distance(start, end) < a / 10000) full = 1;
  const EntityPlane plane = entity_plane(angles);
  double turn = plane.rotation + rotation;
  double t0 = wdxf_ellipse_param(start_angle, ratio), t1 = wdxf_ellipse_param(end_angle, ratio);
  normalize_angle(turn);
  normalize_angle(t0);
  normalize_angle(t1);
  // The block holds a circle or arc of the major radius and the INSERT scales y by the ratio. A
  // point (a cos t, a sin t) then lands on (a cos t, ratio a sin t), which is why the ellipse
  // parameters serve as arc angles in the block.
  if (export_settings.acadver < 5) {
    double c[3] = {centre[0], centre[1], centre[2]};
    into_entity_plane(plane, c);
    char name[32];
    std::snprintf(name, sizeof name, "XJ_ELLIPSE%d", output.ellipse_blocks++);
    int32_t block_slot = kEllipseBlockSlot, status = 0;
    wdxf_open_own_block(name, 0, {c[0], c[1], c[2]}, block_slot, status);
    if (status != 0) {
      clear_xdata_queue();
      return;
    }
    // The INSERT first, so that it takes the values queued for the ellipse.
    Record insert = wdxf_begin_entity(Kind::Insert, l, pen, ltype, slot);
    dwgkit::set_text(insert, 2, name);
    dwgkit::set_point(insert, 10, c[0], c[1], c[2]);
    dwgkit::set_real(insert, 42, ratio);
    dwgkit::set_real(insert, 50, degrees(turn));
    insert.entity.paper_space = ps != 0;
    set_plane_extrusion(insert, plane);
    wdxf_add_entity(slot, std::move(insert), kEllipseInsertSite);
    Record e = wdxf_begin_entity(full != 0 ? Kind::Circle : Kind::Arc, output.block_layer_index, pen, ltype, block_slot);
    // The curve's centre is the same point c that was given when the block was opened and as the
    // insertion point; keep the three in step.
    dwgkit::set_point(e, 10, c[0], c[1], c[2]);
    dwgkit::set_real(e, 40, a);
    if (full == 0) {
      dwgkit::set_real(e, 50, degrees(t0));
      dwgkit::set_real(e, 51, degrees(t1));
    }
    wdxf_add_entity(block_slot, std::move(e), kEllipseBlockSite);
    wdxf_end_block(block_slot);
    return;
  }
  Record e = wdxf_begin_entity(Kind::Ellipse, l, pen, ltype, slot);
  // Unlike a CIRCLE, an ELLIPSE takes its centre and axis in world coordinates, so neither is
  // turned into the plane, though the extrusion is still set.
  dwgkit::set_point(e, 10, centre[0], centre[1], centre[2]);
  // Relative to the centre: centre (1, 2, 0) and axis end (5, 2, 0) give (4, 0, 0).
  dwgkit::set_point(e, 11, major_end[0] - centre[0], major_end[1] - centre[1], major_end[2] - centre[2]);
  dwgkit::set_real(e, 40, ratio);
  dwgkit::set_real(e, 41, full != 0 ? 0 : t0);
  dwgkit::set_real(e, 42, full != 0 ? 2 * kPi : t1);
  e.entity.paper_space = ps != 0;
  set_plane_extrusion(e, plane);
  wdxf_add_entity(slot, std::move(e), kEllipseSite);
}

// Call order: this, then wdxf_set_vertex_pen where needed, then the vertices, then
// wdxf_end_polyline. A vertex pen set before this call is lost, as it is reset to the polyline's
// pen.
void wdxf_polyline(double* elevation, double* angles, int32_t& pen, int32_t& ltype, int32_t& layer, double& width,
                   int16_t& lw, int32_t& flags, int32_t& slot, int32_t& ps) {
  if (!output.drawing) return;
  // Plane and width start afresh. Of the values carried over, only the vertex line type is not set
  // again below, so it lasts from one polyline to the next.
  open = OpenPolyline{open.layer, open.pen, {}, false, 0, open.vertex_pen, open.vertex_ltype};
  open.plane = entity_plane(angles);
  double z[3] = {elevation[0], elevation[1], elevation[2]};
  into_entity_plane(open.plane, z);
  open.layer = layer_of(layer);
  open.pen = pen;
  open.vertex_pen = pen;
  Record poly = wdxf_begin_entity(Kind::Polyline, open.layer, pen, ltype, slot);
  // The POLYLINE's point carries just the elevation in z. A z that is not finite becomes 0 instead
  // of refusing the header, since the vertex calls still follow.
  dwgkit::set_point(poly, 10, 0, 0, std::isfinite(z[2]) ? z[2] : 0);
  dwgkit::set_integer(poly, 70, flags & 0xFFFF);
  if (width >= 1e-10 && wide_applies(width, slot)) {
    open.wide = true;
    open.width = width;
    poly.add_real(40, width);
    poly.add_real(41, width);
  }
  // The line weight goes with a width too: it is what gives the thickness
  // back when the edit file is read again.
  poly.entity.lineweight = lw;
  poly.entity.paper_space = ps != 0;
  set_plane_extrusion(poly, open.plane);
  wdxf_add_entity(slot, std::move(poly), kPolylineSite);
}

void wdxf_vertex(double* point, double&, int16_t& lw, int32_t& slot, int32_t& ps) {
  // A refused vertex is skipped alone; the polyline stays open and goes on with the next.
  if (!output.drawing || refused("wdxf_vertex", finite(point))) return;
  double p[3] = {point[0], point[1], point[2]};
  into_entity_plane(open.plane, p);
  Record v = wdxf_begin_entity(Kind::Vertex, open.layer, open.vertex_pen, open.vertex_ltype, slot);
  dwgkit::set_point(v, 10, p[0], p[1], p[2]);
  if (open.wide) {
    v.add_real(40, open.width);
    v.add_real(41, open.width);
  }
  v.entity.lineweight = lw;
  v.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(v), kVertexSite);
}

// Takes layer, pen, line type and width from its own arguments, but the plane and the choice
// whether to write a width from the open polyline.
void wdxf_arc_vertex(double* point, double& width, double& bulge, int32_t& flags, int32_t& pen, int16_t& lw,
                     int32_t& ltype, int32_t& layer, int32_t& slot, int32_t& ps) {
  if (!output.drawing || refused("wdxf_arc_vertex", finite(point) && std::isfinite(bulge))) return;
  double p[3] = {point[0], point[1], point[2]};
  into_entity_plane(open.plane, p);
  Record v = wdxf_begin_entity(Kind::Vertex, layer_of(layer), pen, ltype, slot);
  dwgkit::set_point(v, 10, p[0], p[1], p[2]);
  dwgkit::set_integer(v, 70, flags & 0xFFFF);
  if (bulge != 0) v.add_real(42, bulge);
  if (open.wide) {
    v.add_real(40, width);
    v.add_real(41, width);
  }
  v.entity.lineweight = lw;
  v.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(v), kBulgeVertexSite);
}

void wdxf_end_polyline(int32_t& slot, int32_t& ps, int32_t&) {
  wdxf_seqend(slot, ps);
  open.wide = false;
  open.width = 0;
}

void wdxf_set_vertex_pen(int32_t& pen, int32_t& ltype) {
  open.vertex_pen = pen;
  open.vertex_ltype = ltype;
}

void wdxf_3dface(double* corners, int32_t& count, int32_t& edges, int16_t& lw, int32_t& pen, int32_t& ltype,
                 int32_t& layer, int32_t& slot, int32_t& ps) {
  // Any count but 3 reads four corners, so the array must then hold 12 numbers.
  if (!output.drawing || refused("wdxf_3dface", finite(corners, count == 3 ? 9 : 12))) return;
  Record f = wdxf_begin_entity(Kind::Face3d, layer_of(layer), pen, ltype, slot);
  for (int32_t k = 0; k < 4; ++k) {
    const double* c = corners + 3 * (k == 3 && count == 3 ? 0 : k);
    dwgkit::set_point(f, int16_t(10 + k), c[0], c[1], c[2]);
  }
  if (edges != 0) dwgkit::set_integer(f, 70, edges & 0xFF);
  f.entity.lineweight = lw;
  f.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(f), kFaceSite);
}

void wdxf_solid(double* corners, int32_t& count, int16_t& lw, int32_t& pen, int32_t& ltype, int32_t& layer,
                int32_t& slot, int32_t& ps) {
  if (!output.drawing || refused("wdxf_solid", finite(corners, count == 4 ? 12 : 9))) return;
  Record s = wdxf_begin_entity(Kind::Solid, layer_of(layer), pen, ltype, slot);
  // Corners A, B, C, D go out as A, B, D, C, because a SOLID is outlined 1, 2, 4, 3; in ring order
  // it would fill as a bow tie. Corners A, B, C go out as A, B, C, C.
  const int32_t order[4] = {0, 1, count == 4 ? 3 : 2, 2};
  for (int32_t k = 0; k < 4; ++k) {
    const double* c = corners + 3 * order[k];
    dwgkit::set_point(s, int16_t(10 + k), c[0], c[1], c[2]);
  }
  s.entity.lineweight = lw;
  s.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(s), kSolidSite);
}

// Circles, arcs and ellipses staged for the import (in world coordinates
// with the three OCS angles of their plane), the OLE frame imported as a
// rectangle and SHAPE, which is not imported.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "dwgread/vertex_buffer.h"
#include "graphics/upcalls.h"
#include "text/line_types.h"

StagedArc staged_arc;
StagedEllipse staged_ellipse;
double reader_ltscale = 1.0;

namespace {

constexpr double kCircleLengthFactor = 6.314601233715483;  // 2 pi x 1.005
constexpr double kHalfPi = 1.5707963267948966;
// The least axis ratio a circle record keeps (its ratio word counts
// ten-thousandths; a word of 0 means a circle).
constexpr double kLeastEllipseRatio = 0.0001;

void take_centre(const dwgkit::Record& e, double out[3]) {
  const dwgkit::Point3 p = e.point(10);
  out[0] = p.x - entity_walk.block_base[0];
  out[1] = p.y - entity_walk.block_base[1];
  out[2] = p.z - entity_walk.block_base[2];
}

// The OCS angles of the entity's plane; the centre into world coordinates.
void plane_to_world(double centre[3]) {
  StagedEntity& s = staged_entity;
  if (s.ocs_active == 0) return;
  if (ocs_arc_to_wcs(s.extrusion, 0.0, s.ocs_angles[1], s.ocs_angles[2], s.ocs_angles[0], s.z_angle,
                     s.x_angle) == 0)
    s.ocs_active = 0;
  ocs_to_wcs_point(s.extrusion, centre);
}

// The circle and arc reader: 2 rejects the entity.
int32_t read_round(bool arc) {
  staged_arc.radius = 0.0;
  if (arc) staged_arc.start_angle = staged_arc.end_angle = 0.0;
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  take_centre(e, staged_arc.centre);
  staged_arc.radius = e.real(40, 0.0);
  if (arc) {
    staged_arc.start_angle = e.real(50, 0.0) * 3.14159265358979323846 / 180.0;
    staged_arc.end_angle = e.real(51, 0.0) * 3.14159265358979323846 / 180.0;
  }
  check_entity_xdata();
  if (!(std::fabs(staged_arc.radius) >= 1e-10)) return 2;  // degenerate (or not a number)
  plane_to_world(staged_arc.centre);
  end_entity_reader();
  return 0;
}

void hand_out_props(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& error,
                    int32_t& flags, double length) {
  error = 0;
  get_entity_props(layer, pen, linetype, lineweight);
  check_linetype_fits(length, linetype);
  flags = staged_entity.xdata_flags;
  clear_entity_xdata_flags();
}

// An ellipse whose ratio lies outside (0, 1], as some programs write it, in
// the form with the ratio inside, the same curve: a negative ratio mirrors
// the minor axis, which negated parameters undo (the range turned round so
// that it still runs counter-clockwise); a ratio above 1 makes the minor axis
// the longer one, which becomes the major axis (normal x major, scaled by the
// ratio) with the inverse ratio and the parameters a quarter turn back.
// Ratios of 0 and those that are not finite are left to the caller.
void normalise_ellipse(double major[3], const double extrusion[3], double& ratio, double& p0, double& p1) {
  if (!std::isfinite(ratio) || ratio == 0.0) return;
  if (ratio < 0.0) {
    ratio = -ratio;
    const double first = p0;
    p0 = -p1;
    p1 = -first;
  }
  if (ratio <= 1.0) return;
  double n[3] = {extrusion[0], extrusion[1], extrusion[2]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0.0) || !std::isfinite(length)) {
    n[0] = n[1] = 0.0;
    n[2] = 1.0;
  } else {
    for (double& v : n) v /= length;
  }
  const double minor[3] = {n[1] * major[2] - n[2] * major[1], n[2] * major[0] - n[0] * major[2],
                           n[0] * major[1] - n[1] * major[0]};
  for (int i = 0; i < 3; ++i) major[i] = minor[i] * ratio;
  ratio = 1.0 / ratio;
  p0 -= kHalfPi;
  p1 -= kHalfPi;
}

}  // namespace

bool ellipse_is_a_line(const dwgkit::Record& e) {
  const double ratio = std::fabs(e.real(40, 1.0));
  return std::isfinite(ratio) && ratio < kLeastEllipseRatio;
}

void ellipse_line(const dwgkit::Record& e, double start[3], double end[3]) {
  double centre[3];
  take_centre(e, centre);
  const dwgkit::Point3 axis = e.point(11);
  const double major[3] = {axis.x, axis.y, axis.z};
  const double p0 = e.real(41, 0.0);
  double p1 = e.real(42, 2 * std::numbers::pi);
  const double turn = 2 * std::numbers::pi;
  // The range runs counter-clockwise from p0: an end at or before its start
  // lies a whole turn further.
  if (std::isfinite(p0) && std::isfinite(p1) && p1 <= p0) p1 += turn * std::ceil((p0 - p1) / turn + 1e-12);
  double least = -1.0, largest = 1.0;
  if (std::isfinite(p0) && std::isfinite(p1) && p1 - p0 < turn) {
    least = std::min(std::cos(p0), std::cos(p1));
    largest = std::max(std::cos(p0), std::cos(p1));
    // The range passes an angle a (up to whole turns) when the first turn
    // of a from p0 on comes no later than p1: at 0 the cosine is 1, at pi -1.
    const auto passes = [&](double a) { return a + turn * std::ceil((p0 - a) / turn) <= p1; };
    if (passes(0.0)) largest = 1.0;
    if (passes(std::numbers::pi)) least = -1.0;
  }
  for (int i = 0; i < 3; ++i) {
    start[i] = centre[i] + major[i] * least;
    end[i] = centre[i] + major[i] * largest;
  }
}

int32_t read_circle() { return read_round(false); }
int32_t read_arc() { return read_round(true); }

int32_t read_ellipse() {
  StagedEllipse& el = staged_ellipse;
  el.ratio = 0.0;
  el.centre[2] = 0.0;
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  take_centre(e, el.centre);
  const dwgkit::Point3 axis = e.point(11);
  double major[3] = {axis.x, axis.y, axis.z};
  double ratio = e.real(40, 1.0), p0 = e.real(41, 0.0), p1 = e.real(42, 2 * 3.14159265358979323846);
  normalise_ellipse(major, staged_entity.extrusion, ratio, p0, p1);
  // The ratio cut to four decimals.
  const double scaled = ratio * 10000.0;
  el.ratio = std::isfinite(scaled) && std::fabs(scaled) < 32768.0 ? double(int16_t(scaled)) / 10000.0 : 1.0;
  check_entity_xdata();
  ellipse_end_points(major, p0, p1);
  end_entity_reader();
  return 0;
}

void ellipse_end_points(const double major_in[3], double p0, double p1) {
  StagedEllipse& el = staged_ellipse;
  StagedEntity& s = staged_entity;
  double major[3] = {major_in[0], major_in[1], major_in[2]};
  for (int i = 0; i < 3; ++i) el.major_end[i] = el.centre[i] + major[i];
  if (s.ocs_active != 0) {
    if (ocs_arc_to_wcs(s.extrusion, 0.0, s.ocs_angles[1], s.ocs_angles[2], s.ocs_angles[0], s.z_angle,
                       s.x_angle) == 0)
      s.ocs_active = 0;
    rotate_direction(major, s.z_angle, s.x_angle);
  }
  const double a = distance_3d(el.centre, el.major_end);
  const double b = a * el.ratio;
  double dx = major[0], dy = major[1], f = 0.0;
  GET_ANGLE_WITH_X_AXIS(dx, dy, f);
  const double cf = std::cos(f), sf = std::sin(f);
  double start[3] = {a * std::cos(p0), b * std::sin(p0), 0.0};
  double end[3] = {a * std::cos(p1), b * std::sin(p1), 0.0};
  for (double* o : {start, end}) {
    const double u = o[0], v = o[1];
    o[0] = u * cf - v * sf;
    o[1] = u * sf + v * cf;
    if (s.ocs_active != 0) ocs_to_wcs_point(s.extrusion, o);
  }
  for (int i = 0; i < 3; ++i) {
    el.start[i] = el.centre[i] + start[i];
    el.end[i] = el.centre[i] + end[i];
  }
}

void check_linetype_fits(double length, int32_t& linetype) {
  if (linetype < 18) return;
  int32_t index = linetype;
  double repeat = 0.0;
  GET_REPEAT_LEN(index, repeat);
  if (repeat * reader_ltscale > length) linetype = 0;
}

void dxfin_get_circle(double* centre_radius, double& angle1, double& angle2, double& angle3, int32_t& layer,
                      int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& error, int32_t& flags) {
  for (int i = 0; i < 3; ++i) centre_radius[i] = staged_arc.centre[i];
  centre_radius[3] = staged_arc.radius;
  angle1 = staged_entity.ocs_angles[0];
  angle2 = staged_entity.ocs_angles[1];
  angle3 = staged_entity.ocs_angles[2];
  hand_out_props(layer, pen, linetype, lineweight, error, flags, staged_arc.radius * kCircleLengthFactor);
}

void dxfin_get_arc(double* centre, double* angles, double& radius, double& start_angle, double& end_angle,
                   int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight, double& width,
                   int32_t& error, int32_t& flags) {
  for (int i = 0; i < 3; ++i) {
    centre[i] = staged_arc.centre[i];
    angles[i] = staged_entity.ocs_angles[i];
  }
  radius = staged_arc.radius;
  start_angle = staged_arc.start_angle;
  end_angle = staged_arc.end_angle;
  double sweep = end_angle - start_angle;
  if (sweep < 0) sweep += 2 * 3.14159265358979323846;
  const double degrees = sweep * 180.0 / 3.14159265358979323846;
  hand_out_props(layer, pen, linetype, lineweight, error, flags,
                 radius * kCircleLengthFactor * degrees / 360.0);
  width = 0.0;
  if (polyline_state.plain_width_mark != 0 && polyline_state.constant_width > 0.01) {
    width = polyline_state.constant_width;
    lineweight = -4;
  }
}

void dxfin_get_ellipse(double* points, double* angles, double& ratio, double&, double&, int32_t& layer,
                       int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& error, int32_t& flags) {
  const StagedEllipse& el = staged_ellipse;
  for (int i = 0; i < 3; ++i) {
    points[i] = el.centre[i];
    points[3 + i] = el.start[i];
    points[6 + i] = el.end[i];
    points[9 + i] = el.major_end[i];
    angles[i] = staged_entity.ocs_angles[i];
  }
  ratio = el.ratio;
  hand_out_props(layer, pen, linetype, lineweight, error, flags, distance_3d(el.centre, el.start));
}

int32_t read_shape() {
  begin_entity_reader();
  return 2;
}

int32_t read_ole2frame() {
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  const dwgkit::Point3 c1 = e.point(10), c2 = e.point(11);
  build_frame_polyline(c1.x, c1.y, c2.x, c2.y);
  return 2;
}

void build_frame_polyline(double c1x, double c1y, double c2x, double c2y) {
  int32_t weight = 0;
  set_entity_lineweight(weight);
  StagedEntity& s = staged_entity;
  s.ocs_angles[0] = s.ocs_angles[1] = s.ocs_angles[2] = 0.0;
  s.ocs_active = 0;
  clear_entity_xdata_flags();
  polyline_state.constant_width_mark = 1;
  vertex_buffer_free();
  vertex_buffer_count() = 0;
  const double corners[5][2] = {{c1x, c1y}, {c1x, c2y}, {c2x, c2y}, {c2x, c1y}, {c1x, c1y}};
  for (const auto& c : corners) {
    if (vertex_buffer_reserve() == 0) {
      vertex_buffer_free();
      return;
    }
    BufferVertex& v = vertex_buffer_data()[vertex_buffer_count()++];
    v = BufferVertex{};
    v.x = c[0];
    v.y = c[1];
  }
  set_entity_pen_from_colour(7, 1);
  set_entity_linetype_from_entity(0);
  // The frame runs over the whole buffer, not from where an earlier
  // polyline left the cursor, and takes no fit mark of it.
  const int32_t fit = polyline_state.spline_mark;
  polyline_state.spline_mark = 0;
  vertex_buffer_cursor() = 0;
  int32_t kind = 6, flag = 0, status = 0;
  DXFIN_LWPOLYLINE(kind, flag, status);
  polyline_state.spline_mark = fit;
  vertex_buffer_free();
  clear_entity_xdata_flags();
}

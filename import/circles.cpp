#include "import/circles.h"

#include <cmath>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/local_frames.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "dwgread/staged_entities.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "geometry/matrices.h"
#include "geometry/point_transforms.h"
#include "import/builders.h"
#include "import/circle_extents.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/line_weights.h"
#include "import/points_lines.h"

CirclePieceEnds piece_ends;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kItemArc = 16, kItemPolylineArc = 125, kItemEllipse = 47;
constexpr int32_t kUnitRatio = 10000, kChords = 64;

void copy3(double* to, const double* from) {
  for (int32_t i = 0; i < 3; ++i) to[i] = from[i];
}

void set_record_angles(const double* angles) {
  for (int32_t i = 0; i < 3; ++i) XJCIRC.rec.set_dbl(circle_word::kFrame + 2 * i, angles[i]);
}

// The circle frame at the centre; p (3) taken into it.
void to_circle_plane(double* p) { CIRLOC(p[0], p[1], p[2]); }

// An arc dropped for being degenerate: equal angles, or a positive sweep
// below 0.0005 degrees.
bool degenerate_arc(double start, double end) {
  if (std::fabs(start - end) < 1e-10) return true;
  double sweep = (end - start) * 180.0 / kPi;
  if (end < start) sweep += 360.0;
  return sweep > 0.0 && sweep < 0.0005;
}

// The start and end point (xyz + 3, xyz + 6) of the arc about xyz (0..2).
void arc_points(double* xyz, double radius, double start, double end, double* angles) {
  double dx = 0, dy = 0;
  COORD_FROM_ANGLE(radius, start, dx, dy);
  MAKE_CIRCUMF_PT(xyz, dx, dy, angles, xyz + 3);
  COORD_FROM_ANGLE(radius, end, dx, dy);
  MAKE_CIRCUMF_PT(xyz, dx, dy, angles, xyz + 6);
}

// The extents of the arc through xyz (centre, start, end) in its own plane;
// the circle frame is set at the centre.
void arc_extents(const double* xyz, double radius) {
  double c[3], s[3], e[3];
  copy3(c, xyz);
  copy3(s, xyz + 3);
  copy3(e, xyz + 6);
  CIRTRA0(c[0], c[1], c[2]);
  to_circle_plane(c);
  to_circle_plane(s);
  to_circle_plane(e);
  ARC_EXTENTS(c[0], c[1], s[0], s[1], e[0], e[1], radius);
}

// The parameter of plane point (x, y) on the ellipse about (cx, cy) of major
// half-axis (mx, my) and minor half-axis (nx, ny).
double ellipse_parameter(double x, double y, double cx, double cy, double mx, double my, double nx, double ny) {
  const double dx = x - cx, dy = y - cy;
  const double m2 = mx * mx + my * my, n2 = nx * nx + ny * ny;
  const double c = m2 > 0 ? (dx * mx + dy * my) / m2 : 1.0;
  const double s = n2 > 0 ? (dx * nx + dy * ny) / n2 : 0.0;
  return std::atan2(s, c);
}

// The extents of the ellipse of the record in the buffer: p (4 x 3) its
// centre, start, end and major-axis end in world coordinates. The curve runs
// counter-clockwise in its plane from start to end (all the way round when
// they meet); each world coordinate is c + u cos t + v sin t along it, whose
// extremes at t = atan2(v, u) and t + pi count where the curve reaches them.
void ellipse_extents(const double* p, double ratio) {
  double c[3], s[3], e[3], m[3];
  copy3(c, p);
  copy3(s, p + 3);
  copy3(e, p + 6);
  copy3(m, p + 9);
  CIRTRA0(c[0], c[1], c[2]);
  to_circle_plane(c);
  to_circle_plane(s);
  to_circle_plane(e);
  to_circle_plane(m);
  const double mx = m[0] - c[0], my = m[1] - c[1];
  const double nx = -ratio * my, ny = ratio * mx;
  const double ts = ellipse_parameter(s[0], s[1], c[0], c[1], mx, my, nx, ny);
  double sweep = ellipse_parameter(e[0], e[1], c[0], c[1], mx, my, nx, ny) - ts;
  const bool full = s[0] == e[0] && s[1] == e[1];
  if (full) sweep = 2 * kPi;
  while (sweep <= 0) sweep += 2 * kPi;
  auto plane_point = [&](double t, double& x, double& y) {
    x = c[0] + mx * std::cos(t) + nx * std::sin(t);
    y = c[1] + my * std::cos(t) + ny * std::sin(t);
  };
  reset_circle_extents();
  STO_ELIPS_PT_TO_EXT(s[0], s[1]);
  STO_ELIPS_PT_TO_EXT(e[0], e[1]);
  // The world directions of the two half-axes.
  double o[3] = {c[0], c[1], 0.0}, u[3] = {c[0] + mx, c[1] + my, 0.0}, v[3] = {c[0] + nx, c[1] + ny, 0.0};
  CIRGLO(o[0], o[1], o[2]);
  CIRGLO(u[0], u[1], u[2]);
  CIRGLO(v[0], v[1], v[2]);
  for (int32_t k = 0; k < 3; ++k) {
    const double uk = u[k] - o[k], vk = v[k] - o[k];
    if (uk == 0.0 && vk == 0.0) continue;
    for (int32_t side = 0; side < 2; ++side) {
      double t = std::atan2(vk, uk) + side * kPi;
      double ahead = std::fmod(t - ts, 2 * kPi);
      if (ahead < 0) ahead += 2 * kPi;
      if (ahead > sweep) continue;
      double x = 0, y = 0;
      plane_point(t, x, y);
      STO_ELIPS_PT_TO_EXT(x, y);
    }
  }
}

// The current line state of the entity about to be stored.
void circles_take_props(int32_t layer, int32_t pen, int32_t ltype, int32_t thick) {
  SLINLA(layer);
  set_current_line_state(pen, ltype, thick);
}

// Fills and stores circle n: its points, ratio word and line state.
void store_circle(int32_t n, int32_t centre, int32_t second, int32_t third, int32_t ratio, int32_t fourth) {
  CircleRecord& r = XJCIRC.rec;
  r.word(circle_word::kCentre) = centre;
  r.word(circle_word::kStart) = second;
  r.word(circle_word::kEnd) = third;
  r.word(circle_word::kRatio) = ratio;
  r.word(circle_word::kFourth) = fourth;
  GSETCI(centre, second, third, n);
  if (fourth != 0 && fourth != second) GSETCE(fourth, n);
  r.word(circle_word::kSegments) = kChords;
  r.word(circle_word::kPen) = IPACK_PEN_LINETH();
  r.word(circle_word::kLayer) = IPACK_LAYER_LINTYP();
  DXF.last_kind = kCircle;
  DXF.last_entity = n;
  PSTCIR(n);
}

// The circle, arc or ellipse of the staged item as circle n; status 1 when a
// point could not be added, -1 when the arc was dropped.
int32_t build_circle(int32_t item, int32_t n) {
  ForcedPointMerging merging;
  GSTCIR(n);
  reset_circle_extents();
  double xyz[12] = {};
  double angles[3] = {0, 0, 0};
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, error = 0, flags = 0;
  int32_t pts[4] = {0, 0, 0, 0}, count = 0, refused = 0, lookback = 0;
  int32_t ratio = kUnitRatio;
  if (item == kItemArc || item == kItemPolylineArc) {
    double radius = 0, start = 0, end = 0, width = 0;
    dxfin_get_arc(xyz, angles, radius, start, end, layer, pen, ltype, weight, width, error, flags);
    if (degenerate_arc(start, end)) return -1;
    weight = line_weight_of_width(width, weight);
    arc_points(xyz, radius, start, end, angles);
    count = 3;
    DXF_ADDPNT(xyz, pts, count, refused, lookback);
    set_record_angles(angles);
    arc_extents(xyz, radius);
  } else if (item == kItemEllipse) {
    double axis_ratio = 1.0, unused1 = 0, unused2 = 0;
    dxfin_get_ellipse(xyz, angles, axis_ratio, unused1, unused2, layer, pen, ltype, weight, error, flags);
    count = 4;
    DXF_ADDPNT(xyz, pts, count, refused, lookback);
    set_record_angles(angles);
    ellipse_extents(xyz, axis_ratio);
    // A ratio the reader cut to four decimals may lie just below its word
    // (0.0029 x 10000 = 28.99..): the word is taken from the nearest tenth of
    // a millionth before it is truncated.
    ratio = static_cast<int32_t>(std::trunc(axis_ratio * kUnitRatio + 1e-6));
  } else {
    double centre_radius[4] = {};
    dxfin_get_circle(centre_radius, angles[0], angles[1], angles[2], layer, pen, ltype, weight, error, flags);
    copy3(xyz, centre_radius);
    double radius = centre_radius[3], zero = 0.0;
    MAKE_CIRCUMF_PT(xyz, radius, zero, angles, xyz + 3);
    count = 2;
    DXF_ADDPNT(xyz, pts, count, refused, lookback);
    set_record_angles(angles);
    double c[3];
    copy3(c, xyz);
    CIRTRA0(c[0], c[1], c[2]);
    to_circle_plane(c);
    CIRCLE_EXTENTS(c[0], c[1], radius);
  }
  if (refused != 0) return 1;
  circles_take_props(layer, pen, ltype, ISET_LINETH(weight));
  const int32_t third = count == 2 ? pts[1] : pts[2];
  const int32_t fourth = item == kItemEllipse ? pts[3] : pts[1];
  store_circle(n, pts[0], pts[1], third, ratio, fourth);
  piece_ends.centre = pts[0];
  piece_ends.first = pts[1];
  piece_ends.last = third;
  attach_extra_data(flags, DXF.last_kind, n);
  return 0;
}

// The circle entity of the staged item: its number, 0 when none was built.
int32_t circle_of_item(int32_t item, int32_t& status) {
  status = 0;
  int32_t n = 0, ierr = 0;
  CIRINC(ierr, n);
  if (ierr != 0) {
    status = 1;
    return 0;
  }
  const int32_t result = build_circle(item, n);
  if (result == 0) return n;
  // The number ends unused: it is given back as a removed record.
  CIRDEC(n);
  if (result == 1) status = 1;
  return 0;
}

// The frame of a circle in the world plane (no turn) with the unit matrix as
// the local-to-world transform, as the product of the frame and that
// transform comes out: the unit matrix with the centre as its shift, each
// coordinate plus 0.0 (the products add the shift to zeros, which makes a
// minus zero a plus zero). False, and nothing written, in every other case
// (turned, other local axes, a centre not finite, where 0 times it is no
// zero).
bool unturned_shift(double ox, double oy, double oz, const double* angles, double* t) {
  static constexpr double kUnit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (angles[0] != 0.0 || angles[1] != 0.0 || angles[2] != 0.0) return false;
  if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(oz)) return false;
  for (int32_t k = 0; k < 16; ++k)
    if (XJM33.local_to_global[k] != kUnit[k]) return false;
  for (int32_t k = 0; k < 16; ++k) t[k] = kUnit[k];
  t[3] = ox + 0.0;
  t[7] = oy + 0.0;
  t[11] = oz + 0.0;
  return true;
}

}  // namespace

void COORD_FROM_ANGLE(double& r, double& a, double& dx, double& dy) {
  dx = r * std::cos(a);
  dy = r * std::sin(a);
}

double ANGLE_WITH_X_AXIS(double& dx, double& dy) {
  if (std::fabs(dx) < 1e-8) return dy >= 0.0 ? kPi / 2 : -kPi / 2;
  if (std::fabs(dy) < 1e-8) return dx >= 0.0 ? 0.0 : kPi;
  const double a = std::atan(dy / dx);
  return dx < 0.0 ? a + kPi : a;
}

void GET_ANGLE_WITH_X_AXIS(double& dx, double& dy, double& angle) { angle = ANGLE_WITH_X_AXIS(dx, dy); }

double ANGLE_FROM_COORD(double& dx, double& dy) { return ANGLE_WITH_X_AXIS(dx, dy) * 180.0 / kPi; }

void MAKE_CIRCUMF_PT(double* centre, double& dx, double& dy, double* angles, double* point) {
  double ox = centre[0], oy = centre[1], oz = centre[2];
  if (XJM33.local_on == 0) {
    // No local axes in force (every import): the frame at the centre maps the
    // point straight to world, the same product that setting the frame as
    // local axes and restoring them gives, without the inverse and the
    // save and restore that the local axes would need.
    double frame[16], to_world[16], one = 1.0;
    point[0] = dx;
    point[1] = dy;
    point[2] = 0.0;
    if (unturned_shift(ox, oy, oz, angles, to_world)) {
      DOTV4M(to_world, point[0], point[1], point[2]);
      return;
    }
    VTRAN0(one, one, one, ox, oy, oz, angles[0], angles[1], angles[2], frame);
    MATMU4(to_world, frame, XJM33.local_to_global);
    DOTV4M(to_world, point[0], point[1], point[2]);
    return;
  }
  int32_t code = 0;
  SETLAX(ox, oy, oz, angles[0], angles[1], angles[2], code);
  point[0] = dx;
  point[1] = dy;
  point[2] = 0.0;
  LOCGLO(point[0], point[1], point[2]);
  int32_t restore = 2;
  VTRALL(restore);
  code = -99;
  SETLAX(ox, oy, oz, angles[0], angles[1], angles[2], code);
}

void DXFIN_CIRCLE(int32_t& item, int32_t& status) { circle_of_item(item, status); }

void DXFIN_CIR(int32_t& kind, int32_t& entity, int32_t* points) {
  DXF.itype = kind;
  int32_t status = 0;
  entity = circle_of_item(kind, status);
  points[0] = entity != 0 ? piece_ends.centre : 0;
  points[1] = entity != 0 ? piece_ends.first : 0;
  points[2] = entity != 0 ? piece_ends.last : 0;
}

void DXFIN_POLYLINE_ARC(int32_t& status) {
  status = 0;
  int32_t n = 0, ierr = 0;
  CIRINC(ierr, n);
  if (ierr != 0) {
    status = 1;
    return;
  }
  GSTCIR(n);
  reset_circle_extents();
  int32_t error = 0;
  dxfin_get_polyline_arc(error);
  double xyz[9] = {}, angles[3] = {0, 0, 0};
  double radius = 0, start = 0, end = 0, width = 0;
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, flags = 0;
  dxfin_get_arc(xyz, angles, radius, start, end, layer, pen, ltype, weight, width, error, flags);
  int32_t mode = 1;
  const int32_t thick = weight == -4 ? MATCH_LWIDTH_PEN(width, mode) : ISET_LINETH(weight);
  arc_points(xyz, radius, start, end, angles);
  int32_t pts[3] = {0, 0, 0}, count = 3, refused = 0, lookback = 0;
  DXF_ADDPNT(xyz, pts, count, refused, lookback);
  if (refused != 0) {
    CIRDEC(n);
    status = 1;
    return;
  }
  set_record_angles(angles);
  arc_extents(xyz, radius);
  piece_ends.first = pts[1];
  piece_ends.last = pts[2];
  circles_take_props(layer, pen, ltype, thick);
  store_circle(n, pts[0], pts[1], pts[2], kUnitRatio, 0);
}

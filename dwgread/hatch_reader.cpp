// The HATCH reader: the pattern, angle, scale and solid-fill flag, and every
// boundary path turned into engine points and, for arcs and splines, engine
// curve entities in the boundary path table. Elliptic edges become runs of
// line pieces that share a group number. Counts come from the kit, which
// takes the counts of a damaged record only as far as its data goes.
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "display/bulge_words.h"
#include "dwgkit/readers.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/hatch.h"
#include "dwgread/raster_images.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/splines.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "geometry/shared_constants.h"
#include "graphics/upcalls.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

StagedHatch staged_hatch;

namespace {

constexpr double kDegree = kPi / 180.0;
constexpr int32_t kPathDerivedPair = 32;  // a two-edge path of this flag is dropped

// An angle in degrees folded into 0 to 180 (a damaged, huge or undefined
// angle first brought within a turn).
double folded(double degrees) { return std::isfinite(degrees) ? fold_angle_180(std::fmod(degrees, 360.0)) : 0.0; }

void to_world(double p[3]) {
  if (staged_entity.ocs_active != 0) ocs_to_wcs_point(staged_entity.extrusion, p);
  for (int32_t c = 0; c < 3; ++c) p[c] -= entity_walk.block_base[c];
}

bool same_point(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) <= kEqualTolerance && std::fabs(ay - by) <= kEqualTolerance;
}

// A polyline path: one word per vertex, a bulged segment as -point and its
// bulge word.
void read_polyline_path(HatchPath& path, const dwgkit::HatchPath& in) {
  const double min_bulge = dxfin_settings.bulge_min_val;
  const size_t n = in.vertices.size();
  path.edges.reserve(n + 2);
  auto word = [&](int32_t w) {
    HatchEdge e;
    e.kind = kHatchPolyWord;
    e.start = w;
    path.edges.push_back(e);
  };
  int32_t first = 0;
  for (size_t i = 0; i < n; ++i) {
    const dwgkit::PolyVertex& v = in.vertices[i];
    const int32_t p = hatch_point(v.x, v.y);
    path.extend(v.x, v.y);
    if (i == 0) first = p;
    double arriving = i > 0 ? in.vertices[i - 1].bulge : 0.0;
    if (std::fabs(arriving) > min_bulge) {
      int32_t mode = 1, w = 0;
      CONV_BULGE(mode, arriving, w);
      word(-p);
      word(w);
    } else {
      word(p);
    }
  }
  double closing = n > 0 ? in.vertices[n - 1].bulge : 0.0;
  if (n > 0 && std::fabs(closing) > min_bulge) {
    int32_t mode = 1, w = 0;
    CONV_BULGE(mode, closing, w);
    word(-first);
    word(w);
  }
}

// Remembers the path's first point so that a closing line ends on it.
struct LineJoin {
  bool have_first = false;
  int32_t first = 0;
  double fx = 0, fy = 0;
};

void read_line_edge(HatchPath& path, const dwgkit::HatchEdge& in, LineJoin& join) {
  const double sx = in.start.x, sy = in.start.y, ex = in.end.x, ey = in.end.y;
  const int32_t start = hatch_point(sx, sy);
  if (!join.have_first) {
    join = {true, start, sx, sy};
  }
  const int32_t end = same_point(ex, ey, join.fx, join.fy) ? join.first : hatch_point(ex, ey);
  add_hatch_line(path, start, sx, sy, end, ex, ey);
}

void read_arc_edge(HatchPath& path, const dwgkit::HatchEdge& in) {
  double start = in.start_angle * kDegree, end = in.end_angle * kDegree;
  if (!in.counter_clockwise) {
    const double s = start;
    start = -end;
    end = -s;
  }
  add_hatch_arc(path, in.centre.x, in.centre.y, in.radius, start, end);
}

void read_ellipse_edge(HatchPath& path, const dwgkit::HatchEdge& in) {
  const double major = std::hypot(in.major_axis.x, in.major_axis.y);
  const double ratio = std::floor(in.radius * 10000.0) / 10000.0;
  const double minor = ratio * major;
  if (!(major > kEqualTolerance) || !std::isfinite(major) || !std::isfinite(ratio)) return;
  double start = in.start_angle * kDegree, end = in.end_angle * kDegree;
  if (!in.counter_clockwise) {
    const double s = start;
    start = -end;
    end = -s;
  }
  // The stored start and end are angles from the major axis, as an arc's
  // are, not the ellipse's parameters: the point at angle a has the
  // parameter whose tangent is tan(a) times major / minor.
  const auto parameter = [&](double a) { return std::atan2(std::sin(a) * major, std::cos(a) * minor); };
  start = parameter(start);
  end = parameter(end);
  normalize_angle(start);
  normalize_angle(end);
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  const double direction = std::atan2(in.major_axis.y, in.major_axis.x);
  auto at = [&](double t, double& x, double& y) {
    x = std::cos(t) * major;
    y = std::sin(t) * minor;
    rotate_point_2d(x, y, direction);
    x += in.centre.x;
    y += in.centre.y;
  };
  double x0, y0, x1, y1;
  at(start, x0, y0);
  at(end, x1, y1);
  double sweep = end - start;
  if (sweep < 0) sweep += kTwoPi;
  if (same_point(x0, y0, x1, y1) || sweep < 1e-10) sweep = kTwoPi;
  // Pieces of at most a degree: within a fiftieth of a percent of the
  // radius of curvature of the true edge, so a fill stays on its outline
  // even when the edge is shown a thousand pixels across.
  const int32_t pieces = std::max(10, int32_t(std::ceil(sweep / (kPi / 180.0) - 1e-9)));
  const bool full = sweep == kTwoPi;
  const int32_t group = ++staged_hatch.next_group;
  path.edges.reserve(path.edges.size() + size_t(pieces));
  int32_t previous = hatch_point(x0, y0);
  const int32_t first = previous;
  double px = x0, py = y0;
  for (int32_t i = 1; i <= pieces; ++i) {
    double x = x1, y = y1;
    if (i < pieces) at(start + sweep * double(i) / double(pieces), x, y);
    const int32_t p = (i == pieces && full) ? first : hatch_point(x, y);
    if (i == pieces && full) {
      x = x0;
      y = y0;
    }
    add_hatch_line(path, previous, px, py, p, x, y);
    path.edges.back().group = group;
    path.edges.back().group_size = pieces - 1;
    previous = p;
    px = x;
    py = y;
  }
}

void read_spline_edge(HatchPath& path, const dwgkit::HatchEdge& in) {
  const bool controls = in.spline.control_points.size() >= 2;
  const std::vector<dwgkit::Point3>& given = controls ? in.spline.control_points : in.spline.fit_points;
  if (given.size() < 2) return;
  std::vector<double> points;
  for (const dwgkit::Point3& c : given) points.insert(points.end(), {c.x, c.y, c.z});
  // Control points give the curve their knots and weights define; fit
  // points a uniform B-spline through them, as before.
  BezierChain chain;
  if (controls) chain = spline_bezier_chain(in.spline, points);
  spline_state.bezier_chain = chain.degree > 0 ? 1 : 0;
  spline_state.degree = chain.degree > 0 ? chain.degree : std::clamp(in.spline.degree, 3, 9);
  if (chain.degree > 0) points = chain.points;
  vertex_buffer_free();
  vertex_buffer_count() = 0;
  for (size_t i = 0; i + 2 < points.size(); i += 3) {
    if (vertex_buffer_reserve() == 0) return;
    double p[3] = {points[i], points[i + 1], staged_hatch.elevation};
    to_world(p);
    BufferVertex& v = vertex_buffer_data()[vertex_buffer_count()];
    v = BufferVertex{};
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
    ++vertex_buffer_count();
    path.extend(points[i], points[i + 1]);
  }
  int32_t curve = 0;
  DXFIN_SPLINE_EDGE(curve);
  vertex_buffer_free();
  spline_state.bezier_chain = 0;
  const dwgkit::Point3 a{points[0], points[1], points[2]};
  const dwgkit::Point3 b{points[points.size() - 3], points[points.size() - 2], points[points.size() - 1]};
  HatchEdge e;
  e.kind = kHatchSpline;
  e.curve = curve;
  e.start = hatch_point(a.x, a.y);
  e.end = same_point(a.x, a.y, b.x, b.y) ? e.start : hatch_point(b.x, b.y);
  e.sx = a.x;
  e.sy = a.y;
  e.ex = b.x;
  e.ey = b.y;
  path.edges.push_back(e);
  staged_hatch.has_curves = 1;
}

void read_edge_path(HatchPath& path, const dwgkit::HatchPath& in) {
  if (in.edges.size() == 2 && (in.flags & kPathDerivedPair) != 0) return;
  LineJoin join;
  for (const dwgkit::HatchEdge& e : in.edges) {
    switch (e.type) {
      case dwgkit::EdgeType::Line: read_line_edge(path, e, join); break;
      case dwgkit::EdgeType::Arc: read_arc_edge(path, e); break;
      case dwgkit::EdgeType::Ellipse: read_ellipse_edge(path, e); break;
      case dwgkit::EdgeType::Spline: read_spline_edge(path, e); break;
    }
  }
}

// The pattern lines as families in world coordinates. The file gives each
// line's angle, base point, offset and dashes in the hatch's plane, already
// turned by the pattern's angle and multiplied by its scale, so they are
// taken as they are; the direction and offset are carried to the world as
// the differences of carried points.
void read_pattern_families(const dwgkit::Hatch& h) {
  StagedHatch& s = staged_hatch;
  if (h.solid) return;
  const size_t count = std::min(h.pattern_lines.size(), kMaxPatternFamilies);
  s.families.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const dwgkit::PatternLine& l = h.pattern_lines[i];
    if (!std::isfinite(l.angle)) continue;
    const double a = std::fmod(l.angle, 360.0) * kDegree;
    PatternFamily f;
    double base[3] = {l.base_x, l.base_y, s.elevation};
    double along[3] = {l.base_x + std::cos(a), l.base_y + std::sin(a), s.elevation};
    double next[3] = {l.base_x + l.offset_x, l.base_y + l.offset_y, s.elevation};
    to_world(base);
    to_world(along);
    to_world(next);
    for (int32_t c = 0; c < 3; ++c) {
      f.base[c] = base[c];
      f.direction[c] = along[c] - base[c];
      f.offset[c] = next[c] - base[c];
    }
    const size_t dashes = std::min(l.dashes.size(), kMaxPatternDashes);
    f.dashes.assign(l.dashes.begin(), l.dashes.begin() + std::ptrdiff_t(dashes));
    s.families.push_back(std::move(f));
  }
}

// The pattern lines: their extent, and the angle and spacing of the first
// three (the first line's spacing is the pattern's).
void read_pattern_lines(const dwgkit::Hatch& h) {
  StagedHatch& s = staged_hatch;
  s.pattern_lines = int32_t(std::min<size_t>(h.pattern_lines.size(), INT32_MAX));
  if (h.pattern_lines.empty()) return;
  double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
  for (size_t i = 0; i < h.pattern_lines.size(); ++i) {
    const dwgkit::PatternLine& l = h.pattern_lines[i];
    min_x = std::min(min_x, l.offset_x);
    max_x = std::max(max_x, l.offset_x);
    min_y = std::min(min_y, l.offset_y);
    max_y = std::max(max_y, l.offset_y);
    if (i >= 3) continue;
    const double a = folded(l.angle) * kDegree;
    // The distance of base + offset from the line through base at angle a.
    const double spacing = std::fabs(-std::sin(a) * l.offset_x + std::cos(a) * l.offset_y);
    s.line_angles[i] = a;
    s.line_spacings[i] = spacing;
    if (i == 0) s.spacing = spacing;
  }
  s.extent = std::max(max_x - min_x, max_y - min_y);
  read_pattern_families(h);
}

// The converter's MPOLYGON mark: "EX MPOLY" then a 1070 value in the
// entity's BRANNIX extended data.
void read_mpolygon_mark(const dwgkit::Record& e) {
  if (app_names.brannix == 0) return;
  dwgkit::XDataWalk walk(e, "BRANNIX");
  bool marked = false;
  while (const dwgkit::Group* g = walk.next()) {
    if (g->code == 1000) {
      const std::string_view t = walk.text(*g);
      marked = t.size() == 8 && strncasecmp(t.data(), "EX MPOLY", 8) == 0;
    } else if (g->code == 1070 && marked) {
      staged_entity.mpolygon = 1;
      staged_entity.mpolygon_value = int32_t(dwgkit::group_integer(*g));
      return;
    } else {
      marked = false;
    }
  }
}

}  // namespace

void HatchPath::extend(double x, double y) {
  min_x = std::min(min_x, x);
  min_y = std::min(min_y, y);
  max_x = std::max(max_x, x);
  max_y = std::max(max_y, y);
}

void reset_staged_hatch() {
  std::vector<HatchPath>().swap(staged_hatch.paths);
  staged_hatch = StagedHatch{};
}

HatchPath& add_hatch_path(int32_t flags) {
  staged_hatch.paths.emplace_back().flags = flags;
  return staged_hatch.paths.back();
}

int32_t hatch_point(double x, double y) {
  double p[3] = {x, y, staged_hatch.elevation};
  to_world(p);
  staged.point[0] = p[0];
  staged.point[1] = p[1];
  staged.point[2] = p[2];
  int32_t point = 0, status = 0;
  DXFIN_POINT0(point, status);
  return point;
}

void add_hatch_line(HatchPath& path, int32_t start, double sx, double sy, int32_t end, double ex, double ey) {
  HatchEdge e;
  e.kind = kHatchLine;
  e.start = start;
  e.end = end;
  e.sx = sx;
  e.sy = sy;
  e.ex = ex;
  e.ey = ey;
  path.edges.push_back(e);
  path.extend(sx, sy);
  path.extend(ex, ey);
}

bool add_hatch_arc(HatchPath& path, double cx, double cy, double radius, double start_angle, double end_angle) {
  if (!std::isfinite(radius) || !std::isfinite(start_angle) || !std::isfinite(end_angle)) return false;
  StagedArc& a = staged_arc;
  const double r = std::fabs(radius);
  const double sx = cx + r * std::cos(start_angle), sy = cy + r * std::sin(start_angle);
  const double ex = cx + r * std::cos(end_angle), ey = cy + r * std::sin(end_angle);
  a.centre[0] = cx;
  a.centre[1] = cy;
  a.centre[2] = staged_hatch.elevation;
  a.start[0] = sx;
  a.start[1] = sy;
  a.start[2] = staged_hatch.elevation;
  a.end[0] = ex;
  a.end[1] = ey;
  a.end[2] = staged_hatch.elevation;
  to_world(a.centre);
  to_world(a.start);
  to_world(a.end);
  a.radius = radius;
  a.start_angle = start_angle;
  a.end_angle = end_angle;
  int32_t kind = ITYPE_ARC, entity = 0, points[3] = {0, 0, 0};
  DXFIN_CIR(kind, entity, points);
  HatchEdge e;
  e.kind = kHatchArc;
  e.curve = entity;
  e.start = points[1];
  e.end = points[2];
  e.sx = sx;
  e.sy = sy;
  e.ex = ex;
  e.ey = ey;
  path.edges.push_back(e);
  path.extend(cx - r / 2, cy - r / 2);
  path.extend(cx + r / 2, cy + r / 2);
  staged_hatch.has_curves = 1;
  return true;
}

int32_t read_hatch() {
  reset_staged_hatch();
  if (begin_entity_reader() == 2) return 2;
  StagedEntity& se = staged_entity;
  if (se.ocs_active != 0 &&
      ocs_arc_to_wcs(se.extrusion, 0.0, se.ocs_angles[1], se.ocs_angles[2], se.ocs_angles[0], se.z_angle,
                     se.x_angle) == 0)
    se.ocs_active = 0;
  const dwgkit::Record& e = *current_entity();
  const dwgkit::Hatch h = dwgkit::read_hatch(e);
  StagedHatch& s = staged_hatch;
  s.pattern_name = std::string(h.pattern_name.substr(0, 255));
  s.elevation = h.elevation.z;
  s.solid = h.solid ? 1 : 0;
  end_entity_reader();
  if (h.paths.empty()) return 2;
  for (const dwgkit::HatchPath& in : h.paths) {
    // A text box cut out of a pattern hatch is not drawn: the hatch is
    // skipped rather than read again through an explode.
    if ((in.flags & kPathTextBox) != 0 && s.solid == 0) {
      reset_staged_hatch();
      return 2;
    }
    HatchPath& path = add_hatch_path(in.flags);
    if (in.is_polyline())
      read_polyline_path(path, in);
    else
      read_edge_path(path, in);
    if (path.edges.empty()) s.paths.pop_back();
  }
  if (s.paths.empty()) {
    reset_staged_hatch();
    return 2;
  }
  s.angle = folded(h.pattern_angle);
  s.scale = h.pattern_scale;
  read_pattern_lines(h);
  if (!h.seed_points.empty()) {
    s.seed[0] = h.seed_points.front().x;
    s.seed[1] = h.seed_points.front().y;
    s.seed[2] = h.seed_points.front().z;
  }
  read_mpolygon_mark(e);
  check_entity_xdata();
  if (const size_t comma = s.pattern_name.find(','); comma != std::string::npos) s.pattern_name.resize(comma);
  if (s.solid != 0) s.pattern_name = "SOLID";
  // A name mapped nowhere is drawn with the ANSI31 entry; a solid hatch is
  // filled whatever its map says.
  if (map_hatch_pattern(s.pattern_name, s.pattern, s.pattern_scale, s.second_value) != 0) {
    s.pattern = 0;
    s.pattern_scale = 0.125;
    s.second_value = 0;
    if (s.solid != 0)
      s.pattern = -1;
    else if (map_hatch_pattern("ANSI31", s.pattern, s.pattern_scale, s.second_value) != 0)
      s.pattern = 0;
  }
  // A name the settings map over the drawing's own patterns drops the
  // hatch's pattern lines: the mapped pattern is drawn.
  if (hatch_map_overrides_stored_lines(s.pattern_name)) s.families.clear();
  if (s.pattern == -2) {
    // Symbol hatches are not built as texts yet: drawn as ANSI31.
    ctrace_printf("hatch %s: symbol hatch drawn as ANSI31\n", s.pattern_name.c_str());
    if (map_hatch_pattern("ANSI31", s.pattern, s.pattern_scale, s.second_value) != 0 || s.pattern < 0) {
      s.pattern = 2;
      s.pattern_scale = 0.125;
      s.second_value = 0;
    }
  }
  return 0;
}

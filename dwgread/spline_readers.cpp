// SPLINE entities staged in the shared vertex buffer: their control points
// turned into a chain of Bezier pieces that follows their own degree, knots
// and weights (or, out of one plane, points along it), or a B-spline fitted
// through their fit points, or the fit points themselves as a polyline when
// there are too many to fit; a closed fitted SPLINE evaluated into points. Spline-fit POLYLINEs keep
// their VERTEX records in a buffer of their own, from which runs of frame
// control points (a B-spline) or of fit vertices (a polyline) are handed out,
// or, for a wide one, a filled face per segment.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "dwgkit/readers.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "dwgread/splines.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "geometry/bezier_pieces.h"
#include "runtime/plane_angles.h"
#include "runtime/trace.h"

SplineState spline_state;

namespace {

constexpr int32_t kFitVertex = 8;
constexpr int32_t kFrameControlPoint = 16;

// The spline-fit POLYLINE's VERTEX records.
struct SplineVertexBuffer {
  std::vector<SplineVertex> records;
  size_t capacity = 0;
  size_t step = 32;
};
SplineVertexBuffer spline_vertices;

void set_ocs_angles() {
  StagedEntity& s = staged_entity;
  if (s.ocs_active != 0 &&
      ocs_arc_to_wcs(s.extrusion, 0.0, s.ocs_angles[1], s.ocs_angles[2], s.ocs_angles[0], s.z_angle, s.x_angle) ==
          0)
    s.ocs_active = 0;
}

// Appends a point to the vertex buffer; false when memory runs out.
bool append(double x, double y, double z) {
  BufferVertex& v = vertex_buffer_data()[vertex_buffer_count()];
  v = BufferVertex{};
  v.x = x;
  v.y = y;
  v.z = z;
  ++vertex_buffer_count();
  return vertex_buffer_reserve() != 0;
}

// The unit direction from a to b (zero when they coincide).
void unit_direction(const double* a, const double* b, double out[3]) {
  const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int32_t c = 0; c < 3; ++c) out[c] = length > 0.0 ? d[c] / length : 0.0;
}

bool is_zero(const dwgkit::Point3& p) { return p.x == 0.0 && p.y == 0.0 && p.z == 0.0; }

// The points of the buffer as x, y, z triples.
std::vector<double> buffer_points() {
  std::vector<double> out;
  out.reserve(3 * size_t(vertex_buffer_count()));
  for (int32_t i = 0; i < vertex_buffer_count(); ++i) {
    const BufferVertex& v = vertex_buffer_data()[i];
    out.insert(out.end(), {v.x, v.y, v.z});
  }
  return out;
}

// Replaces the buffer's contents by the points (x, y, z triples).
bool refill(const std::vector<double>& points) {
  vertex_buffer_free();
  if (vertex_buffer_reserve() == 0) return false;
  for (size_t i = 0; i + 2 < points.size(); i += 3)
    if (!append(points[i], points[i + 1], points[i + 2])) return false;
  return true;
}

// The number of points a closed spline of n points is evaluated into.
int32_t evaluation_points(int32_t n) {
  if (n < 10) return 12 * n;
  if (n < 20) return 8 * n;
  if (n < 50) return 6 * n;
  return 4 * n;
}

// Replaces the fit points in the buffer by the control points of a B-spline
// through them; false when no fit exists.
bool fit_through_buffer(const dwgkit::Spline& s) {
  const std::vector<double> q = buffer_points();
  const int32_t n = vertex_buffer_count();
  if (n < 2) return false;
  // The tangents are derivatives over a parameter that runs from 0 to 1
  // along the fit points' chords; the fit's parameter runs along the chords
  // themselves, so they are divided by the chords' length.
  double length = 0;
  for (int32_t i = 1; i < n; ++i) length += distance_3d(&q[3 * size_t(i - 1)], &q[3 * size_t(i)]);
  const double per = length > 0 ? 1.0 / length : 0.0;
  double t0[3] = {s.start_tangent.x * per, s.start_tangent.y * per, s.start_tangent.z * per};
  double t1[3] = {s.end_tangent.x * per, s.end_tangent.y * per, s.end_tangent.z * per};
  // Without tangents the curve leaves and reaches its ends along the chords.
  if (!s.has_start_tangent || is_zero(s.start_tangent)) unit_direction(&q[0], &q[3], t0);
  if (!s.has_end_tangent || is_zero(s.end_tangent)) unit_direction(&q[3 * size_t(n - 2)], &q[3 * size_t(n - 1)], t1);
  std::vector<double> control(3 * (size_t(n) + 2));
  const int32_t m = fit_bspline(spline_state.degree, q.data(), control.data(), n, t0, t1);
  if (m <= 0) return false;
  control.resize(3 * size_t(m));
  return refill(control);
}

// The closed spline's points evaluated along its cubic B-spline.
bool evaluate_closed() {
  // The closing copy of the first point is evaluated with the others; the
  // number of points goes by the spline's own.
  const std::vector<double> control = buffer_points();
  int32_t n = vertex_buffer_count();
  if (n < 2) return true;
  int32_t m = evaluation_points(n - 1);
  std::vector<double> out(3 * (size_t(m) + 1));
  bspline_points(control.data(), n, out.data(), m);
  out.resize(3 * size_t(m));
  spline_state.evaluated = 1;
  polyline_state.spline_as_polyline_fit = 1;
  return refill(out);
}

// The spline's own knot vector, or, where it has none that fits its n
// control points, a uniform one: periodic over the control points followed
// by the first `degree` of them again for a closed spline, clamped for an
// open one (points then gets the wrapped copies).
std::vector<double> knots_of(const dwgkit::Spline& s, int32_t degree, std::vector<double>& points,
                             std::vector<double>& weights) {
  const int32_t n = int32_t(points.size() / 3);
  if (s.knots.size() == size_t(n + degree + 1)) return s.knots;
  if ((s.flags & 3) == 0 || n <= degree) return clamped_uniform_knots(n, degree);
  for (int32_t i = 0; i < degree; ++i) {
    points.insert(points.end(), {points[3 * size_t(i)], points[3 * size_t(i) + 1], points[3 * size_t(i) + 2]});
    if (!weights.empty()) weights.push_back(weights[size_t(i)]);
  }
  return periodic_uniform_knots(n, degree);
}

// The largest extent of the points (x, y, z triples).
double extent_of(const std::vector<double>& points) {
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (size_t i = 0; i + 2 < points.size(); i += 3)
    for (size_t c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], points[i + c]);
      hi[c] = std::max(hi[c], points[i + c]);
    }
  return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], 0.0});
}

// The spline's points along its Bezier pieces, for a curve that no frame
// holds: within a five-thousandth of its size.
std::vector<double> chain_points_evaluated(const BezierChain& chain, double size) {
  std::vector<double> out(chain.points.begin(), chain.points.begin() + 3);
  const int32_t d = chain.degree;
  for (int32_t start = 0; start + d < chain.count(); start += d) {
    const double* piece = chain.points.data() + 3 * start;
    const int32_t m = std::min(bezier_piece_chords(piece, d, size * 2e-4), 64);
    for (int32_t k = 1; k <= m; ++k) {
      double p[3];
      bezier_point(piece, d, double(k) / m, p);
      out.insert(out.end(), {p[0], p[1], p[2]});
    }
  }
  return out;
}

// Replaces the control points in the buffer by the chain of Bezier pieces
// that the spline's degree, knots and weights define (points along it when
// it leaves its plane); false (the buffer as it was) where they define none.
bool stage_bezier_chain(const dwgkit::Spline& s) {
  const std::vector<double> points = buffer_points();
  const BezierChain chain = spline_bezier_chain(s, points);
  if (chain.degree < 1) return false;
  double z0 = chain.points[2];
  bool flat = true;
  for (size_t i = 2; i < chain.points.size(); i += 3) flat = flat && std::fabs(chain.points[i] - z0) <= 0.1;
  if (!flat) return refill(chain_points_evaluated(chain, extent_of(points)));
  spline_state.degree = chain.degree;
  spline_state.bezier_chain = 1;
  return refill(chain.points);
}

}  // namespace

BezierChain spline_bezier_chain(const dwgkit::Spline& s, std::vector<double> points) {
  const int32_t n = int32_t(points.size() / 3);
  // A spline of fewer control points than its order is drawn at the highest
  // degree its points allow.
  const int32_t degree = std::min(s.degree, n - 1);
  if (degree < 1) return {};
  std::vector<double> weights = s.weights.size() == size_t(n) ? s.weights : std::vector<double>{};
  const std::vector<double> knots = knots_of(s, degree, points, weights);
  BezierChain chain = bezier_chain(degree, knots, points, weights, std::max(extent_of(points) * 1e-9, 1e-12));
  if (chain.degree > kMostChainDegree || chain.count() > kPolylineBatch) return {};
  return chain;
}

namespace {

int32_t out_of_memory() {
  vertex_buffer_free();
  ctrace_printf("spline skipped: no memory for its points\n");
  return 2;
}

}  // namespace

void dxfin_get_spline_degree(int32_t& degree) { degree = spline_state.degree; }

int32_t read_spline() {
  PolylineState& ps = polyline_state;
  if (begin_entity_reader() == 2) return 2;
  // No width of an earlier polyline makes the spline's pieces filled.
  ps.constant_width = 0;
  ps.constant_width_mark = ps.varying_width_mark = 0;
  ps.plain_width_mark = 0;
  ps.raw_flags = 0;
  ps.vertex_ocs = 0;
  ps.spline_mark = 0;
  ps.spline_as_polyline = 0;
  ps.spline_as_polyline_fit = 0;
  spline_state.evaluated = 0;
  spline_state.bezier_chain = 0;
  vertex_buffer_cursor() = 0;
  const dwgkit::Spline s = dwgkit::read_spline(*current_entity());
  const size_t controls = s.control_points.size(), fits = s.fit_points.size();
  // A curve fitted through fit points is a cubic at least.
  spline_state.degree = std::max(s.degree, 3);
  const size_t most = size_t(std::max(dxfin_settings.max_spline_segs, 0));
  const bool many = fits > most;
  // Fit points when there are no control points, or when three control
  // points at most come with three fit points or more; the control points
  // with their own knots otherwise, however many there are. A spline of
  // control points alone is never left empty.
  const bool use_fit = controls == 0 || (controls <= 3 && fits >= 3);
  const std::vector<dwgkit::Point3>& points = use_fit ? s.fit_points : s.control_points;
  bool closed = (s.flags & 1) != 0;
  vertex_buffer_free();
  if (vertex_buffer_reserve() == 0) return out_of_memory();
  const double* base = entity_walk.block_base;
  for (const dwgkit::Point3& p : points)
    if (!append(p.x - base[0], p.y - base[1], p.z - base[2])) return out_of_memory();
  if (use_fit) {
    ps.spline_mark = 1;
    // A failed fit leaves the fit points as a polyline.
    if (!many && fit_through_buffer(s)) ps.spline_mark = 0;
  } else if (stage_bezier_chain(s)) {
    // The knots close a closed spline themselves.
    closed = false;
  }
  if (closed && vertex_buffer_count() > 0) {
    const BufferVertex first = vertex_buffer_data()[0];
    if (!append(first.x, first.y, first.z)) return out_of_memory();
    if (!evaluate_closed()) return out_of_memory();
  }
  check_entity_xdata();
  end_entity_reader();
  const int32_t n = vertex_buffer_count();
  if (!closed && n > 0) {
    const double z0 = vertex_buffer_data()[0].z;
    for (int32_t i = 1; i < n; ++i)
      if (std::fabs(vertex_buffer_data()[i].z - z0) > 0.1) ps.spline_as_polyline = 1;
  }
  set_ocs_angles();
  if (!closed) ps.skip_duplicates_once = 1;
  return 0;
}

// ---- Spline-fit POLYLINEs ----

int32_t spline_vertex_buffer_reserve() {
  SplineVertexBuffer& b = spline_vertices;
  try {
    if (b.capacity == 0) {
      b.records.reserve(b.step);
      b.capacity = b.step;
    } else if (b.records.size() >= b.capacity) {
      if (b.step < 1024) b.step *= 2;
      b.records.reserve(b.capacity + b.step);
      b.capacity += b.step;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void spline_vertex_buffer_free() {
  std::vector<SplineVertex>().swap(spline_vertices.records);
  spline_vertices.capacity = 0;
  spline_vertices.step = 32;
}

const std::vector<SplineVertex>& spline_vertex_records() { return spline_vertices.records; }

int32_t read_spline_fit_vertex(SplineVertex& v, int32_t& error) {
  v = SplineVertex{};
  const dwgkit::Record* e = current_entity();
  if (e != nullptr && e->kind == dwgkit::Kind::Vertex) {
    const dwgkit::Point3 p = e->point(10);
    v.x = p.x - entity_walk.block_base[0];
    v.y = p.y - entity_walk.block_base[1];
    v.z = p.z;
    v.flags = int32_t(e->integer(70)) & 0xFFFF;
    v.start_width_present = e->find(40) != nullptr ? 1 : 0;
    v.end_width_present = e->find(41) != nullptr ? 1 : 0;
    v.start_width = v.start_width_present != 0 ? e->real(40) : 0.0;
    v.end_width = v.end_width_present != 0 ? e->real(41) : 0.0;
    v.bulge = e->real(42);
  }
  const dwgkit::Record* next = read_next_entity();
  if (next == nullptr) {
    report_kit_error(-5424);
    error = 1;
    return 1;
  }
  return next->kind == dwgkit::Kind::Vertex ? 0 : 1;
}

int32_t read_spline_fit_polyline() {
  PolylineState& s = polyline_state;
  spline_state.bezier_chain = 0;
  vertex_buffer_cursor() = 0;
  spline_vertex_buffer_free();
  if (spline_vertex_buffer_reserve() == 0) return 2;
  std::vector<SplineVertex>& records = spline_vertices.records;
  for (bool end = current_entity() == nullptr; !end;) {
    SplineVertex v;
    int32_t error = 0;
    end = read_spline_fit_vertex(v, error) != 0;
    if (s.varying_width_mark == 0) {
      if (s.constant_width_mark == 0 && v.start_width_present != 0 && v.start_width > 0) s.constant_width_mark = 1;
      if (s.constant_width_mark != 0 &&
          (v.start_width_present == 0 || v.end_width_present == 0 || std::fabs(v.start_width - v.end_width) > 1e-10)) {
        s.constant_width_mark = 0;
        s.varying_width_mark = 1;
      }
    }
    records.push_back(v);
    if (spline_vertex_buffer_reserve() == 0) {
      spline_vertex_buffer_free();
      return 2;
    }
  }
  if (s.closed != 0 && !records.empty()) {
    SplineVertex first = records.front();
    first.bulge = 0;
    records.push_back(first);
  }
  set_entity_pen_from_colour(-1, 1);
  set_entity_linetype_from_entity(staged_entity.linetype);
  if (staged_entity.ocs_active != 0) {
    set_ocs_angles();
    for (SplineVertex& v : records) {
      double p[3] = {v.x, v.y, v.z};
      ocs_to_wcs_point(staged_entity.extrusion, p);
      v.x = p[0];
      v.y = p[1];
      v.z = p[2];
    }
  }
  return 0;
}

int32_t count_spline_frame_vertices(int32_t& fit_count) {
  std::vector<SplineVertex>& records = spline_vertices.records;
  const size_t from = size_t(std::max(vertex_buffer_cursor(), 0));
  const size_t to = std::min(records.size(), from + size_t(kPolylineBatch));
  int32_t controls = 0;
  fit_count = 0;
  for (size_t i = from; i < to; ++i) {
    SplineVertex& v = records[i];
    if ((v.flags & kFitVertex) != 0) {
      ++fit_count;
    } else if ((v.flags & kFrameControlPoint) != 0) {
      ++controls;
    } else {
      v.flags |= kFitVertex;
      ++fit_count;
    }
  }
  return controls;
}

void dxfin_more_bspline(int32_t& more) {
  more = int64_t(vertex_buffer_cursor()) < int64_t(spline_vertices.records.size()) - 1 ? 1 : 0;
}

void dxfin_get_spline_run(double* angles, double* points, int32_t& count, int32_t& layer, int32_t& pen,
                          int32_t& linetype, int32_t& lineweight, double* widths, int32_t& more, int32_t& error,
                          int32_t& flags) {
  error = 0;
  more = 0;
  count = 0;
  int32_t fits = 0;
  const int32_t controls = count_spline_frame_vertices(fits);
  const int32_t mode =
      controls >= 5 && controls <= 100 && int64_t(fits) < 4 * int64_t(controls) ? kFrameControlPoint : kFitVertex;
  flags = mode + staged_entity.xdata_flags;
  const std::vector<SplineVertex>& records = spline_vertices.records;
  int32_t& cursor = vertex_buffer_cursor();
  size_t i = size_t(std::max(cursor, 0));
  for (; i < records.size() && count < kPolylineBatch; ++i) {
    const bool frame = (records[i].flags & kFrameControlPoint) != 0;
    if (frame != (mode == kFrameControlPoint)) continue;
    points[3 * count] = records[i].x;
    points[3 * count + 1] = records[i].y;
    points[3 * count + 2] = records[i].z;
    ++count;
  }
  cursor = int32_t(i);
  remove_duplicate_vertices(points, count);
  for (int32_t k = 0; k < 3; ++k) angles[k] = staged_entity.ocs_angles[k];
  double width = 0;
  get_markup_or_entity_props(layer, pen, linetype, lineweight, width);
  widths[0] = widths[1] = width;
  if (int64_t(cursor) >= int64_t(records.size()) - 1) clear_entity_xdata_flags();
}

void dxfin_fit_bspline() {
  int32_t fits = 0;
  count_spline_frame_vertices(fits);
  const PolylineState& s = polyline_state;
  vertex_buffer_free();
  if (vertex_buffer_reserve() == 0) return;
  for (const SplineVertex& r : spline_vertices.records) {
    if ((r.flags & kFrameControlPoint) != 0) continue;
    BufferVertex& v = vertex_buffer_data()[vertex_buffer_count()];
    v = BufferVertex{};
    v.x = r.x;
    v.y = r.y;
    v.z = r.z;
    v.start_width = r.start_width_present != 0 ? r.start_width : s.constant_width;
    v.end_width = r.end_width_present != 0 ? r.end_width : s.constant_width;
    ++vertex_buffer_count();
    if (vertex_buffer_reserve() == 0) return;
  }
  const int32_t n = vertex_buffer_count();
  if (s.closed != 0 && n > 1) {
    const BufferVertex first = vertex_buffer_data()[0], last = vertex_buffer_data()[n - 1];
    const double a[3] = {first.x, first.y, first.z}, b[3] = {last.x, last.y, last.z};
    if (is_point_equal(a, b, 0) == 0) {
      vertex_buffer_data()[n] = first;
      ++vertex_buffer_count();
      vertex_buffer_reserve();
    }
  }
  vertex_buffer_cursor() = 0;
}

void dxfin_next_thick_bspline(int32_t& more) {
  if (vertex_buffer_cursor() < vertex_buffer_count() - 1) {
    more = 1;
    build_thick_segment_face(0);
    return;
  }
  more = 0;
  clear_entity_xdata_flags();
  polyline_state.spline_mark = 0;
}

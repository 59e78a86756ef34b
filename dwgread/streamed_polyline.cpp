// The streamed 3-D polyline (item 12): not staged as a whole, its vertices
// are pulled from the drawing in runs of at most 16,000 points, each run
// starting at the last point of the one before; a closed polyline ends with
// its first point again. A 3-D polyline's segments are straight: a bulge
// that a damaged vertex carries is not drawn as an arc.
#include <cmath>

#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/staged_polyline.h"

namespace {

void streamed_copy3(double* to, const double* from) {
  for (int32_t k = 0; k < 3; ++k) to[k] = from[k];
}

}  // namespace

int32_t read_curve_vertex(double* point) {
  PolylineState& s = polyline_state;
  point[0] = point[1] = point[2] = 0.0;
  s.previous_start_width = s.start_width;
  s.previous_end_width = s.end_width;
  s.width_changed = 0;
  s.last_vertex = 0;
  const dwgkit::Record* e = current_entity();
  if (e == nullptr || e->kind != dwgkit::Kind::Vertex) {
    s.last_vertex = 1;
    return 1;
  }
  const dwgkit::Point3 p = e->point(10);
  const double* base = entity_walk.block_base;
  point[0] = p.x - base[0];
  point[1] = p.y - base[1];
  point[2] = p.z - base[2];
  s.start_width = e->real(40, s.default_widths[0]);
  s.end_width = e->real(41, s.default_widths[1]);
  if (std::fabs(s.start_width - s.previous_start_width) > 1e-10 ||
      std::fabs(s.end_width - s.previous_end_width) > 1e-10)
    s.width_changed = 1;
  const dwgkit::Record* next = read_next_entity();
  if (next == nullptr) report_kit_error(-24);
  if (next == nullptr || next->kind != dwgkit::Kind::Vertex) {
    s.last_vertex = 1;
    return 1;
  }
  return 0;
}

void dxfin_get_curve_c(double* angles, double* points, int32_t& count, int32_t& layer, int32_t& pen,
                       int32_t& linetype, int32_t& lineweight, double* widths, int32_t& more, int32_t& error,
                       int32_t& flags) {
  PolylineState& s = polyline_state;
  error = 0;
  more = 0;
  int32_t n = 0;
  if (s.resume != 0) {
    streamed_copy3(points, s.resume_point);
    n = 1;
  }
  s.in_polyline = 1;
  // Room is kept for the closing point.
  while (n < kPolylineBatch - 1 && s.last_vertex == 0) {
    if (current_entity() == nullptr || current_entity()->kind != dwgkit::Kind::Vertex) {
      s.last_vertex = 1;
      break;
    }
    read_curve_vertex(points + 3 * n);
    if (s.first_saved == 0) {
      streamed_copy3(s.first_point, points + 3 * n);
      s.first_saved = 1;
    }
    ++n;
  }
  if (s.last_vertex != 0) {
    s.in_polyline = 0;
    if (s.closed != 0 && s.first_saved != 0) {
      streamed_copy3(points + 3 * n, s.first_point);
      ++n;
    }
  }
  count = n;
  remove_duplicate_vertices(points, count);
  if (s.last_vertex == 0 && count != 0) {
    streamed_copy3(s.resume_point, points + 3 * (count - 1));
    s.resume = 1;
    more = 1;
  } else {
    s.resume = 0;
    s.first_saved = 0;
  }
  for (int32_t k = 0; k < 3; ++k) angles[k] = staged_entity.ocs_angles[k];
  double width = 0.0;
  get_markup_or_entity_props(layer, pen, linetype, lineweight, width);
  widths[0] = widths[1] = width;
  flags = staged_entity.xdata_flags;
  clear_entity_xdata_flags();
}

void dxfin_get_curve(double* angles, double* points, int32_t& count, int32_t& layer, int32_t& pen,
                     int32_t& linetype, int32_t& lineweight, double* widths, int32_t& more, int32_t& error,
                     int32_t& flags) {
  dxfin_get_curve_c(angles, points, count, layer, pen, linetype, lineweight, widths, more, error, flags);
}

void read_polyline_arc_segment() {
  // A 3-D polyline's segments are straight, so no arc piece is ever pending.
  polyline_state.pieces_pending = 0;
  polyline_state.arc_pending = 0;
}

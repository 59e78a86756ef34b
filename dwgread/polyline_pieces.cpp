// The staged polyline taken apart into the pieces that the import's
// polyline builder asks for one after another: straight runs of at most
// 16,000 points, arc segments of the bulges above "BulgeMinVal", and, for
// wide polylines (with "ThickPolys" on, or while a mark-up is drawn), filled
// straight segments and filled arcs.
#include <cmath>

#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/reader_settings.h"
#include "dwgread/staged_polyline.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "geometry/shared_constants.h"

namespace {


bool is_arc(double bulge) { return std::fabs(bulge) > dxfin_settings.bulge_min_val; }

// More pieces are over: the spline mark and the extended-data flags cleared.
void end_of_pieces() {
  polyline_state.spline_mark = 0;
  clear_entity_xdata_flags();
}

}  // namespace

namespace polyline_pieces_local {
// Wide segments become filled pieces with the "ThickPolys" setting and for
// the mark-up tools. A mark-up edit file's polylines are curves whose width
// is their pen's line thickness: they are read back as curves.
bool wide_segments_filled() {
  return (dxfin_settings.thick_polys != 0 && reader_read.caller_named == 0) || markup_drawing_flag() != 0;
}
}  // namespace polyline_pieces_local

void dxfin_next_polyline_piece(int32_t& kind, int32_t& more) {
  const int32_t i = vertex_buffer_cursor(), n = vertex_buffer_count();
  kind = 0;
  if (i >= n - 1 || i < 0) {
    more = 0;
    end_of_pieces();
    return;
  }
  more = 1;
  const PolylineState& s = polyline_state;
  const BufferVertex& v = vertex_buffer_data()[i];
  int32_t thick = 0;
  if (polyline_pieces_local::wide_segments_filled()) {
    thick = markup_drawing_flag() != 0 ||
                    (s.varying_width_mark != 0 && (v.start_width >= 1e-6 || v.end_width >= 1e-6)) ||
                    (s.constant_width_mark != 0 && s.constant_width > 0.0001 && get_entity_linetype() == 0)
                ? 1
                : 0;
  }
  const bool arc = is_arc(v.bulge);
  if (thick == 0) {
    kind = arc ? kPieceArc : kPieceRun;
  } else if (arc) {
    kind = kPieceFilledArc;
  } else {
    kind = kPieceFilledSegment;
    build_thick_segment_face(s.constant_width_mark);
  }
}

void dxfin_get_lwpolyline(double* angles, double* points, int32_t* words, int32_t& count, int32_t& layer,
                          int32_t& pen, int32_t& linetype, int32_t& lineweight, double* widths, int32_t& more,
                          int32_t& error, int32_t& flags, int32_t& closed) {
  error = 0;
  closed = 0;
  count = 0;
  const PolylineState& s = polyline_state;
  const BufferVertex* v = vertex_buffer_data();
  const int32_t n = vertex_buffer_count();
  int32_t& j = vertex_buffer_cursor();
  if (j < 0) j = 0;
  // Widths end a run only where their segments are built filled.
  const bool wide_ends_run = polyline_pieces_local::wide_segments_filled();
  const int32_t first = j;
  while (j < n && count < kPolylineBatch) {
    points[3 * count] = v[j].x;
    points[3 * count + 1] = v[j].y;
    points[3 * count + 2] = v[j].z;
    words[count] = 0;
    ++count;
    // The vertex at which a wide or arc segment starts ends the run (the
    // run's own first vertex starts its first straight segment).
    const bool wide = wide_ends_run && s.varying_width_mark != 0 && (v[j].end_width > 1e-6 || v[j].start_width > 1e-6);
    if (j > first && (wide || is_arc(v[j].bulge))) break;
    // A full batch: its last vertex also starts the next run.
    if (count == kPolylineBatch) break;
    ++j;
  }
  if (j >= n) j = n - 1;
  for (int32_t k = 0; k < 3; ++k) angles[k] = staged_entity.ocs_angles[k];
  double width = 0.0;
  get_markup_or_entity_props(layer, pen, linetype, lineweight, width);
  widths[0] = widths[1] = width;
  if (polyline_state.plain_width_mark != 0 && widths[0] > 0.01) lineweight = -4;
  flags = staged_entity.xdata_flags + 2 * polyline_state.spline_mark;
  more = j < n - 1 ? 1 : 0;
  if (more == 0) end_of_pieces();
}

void stage_bulge_arc(const double s_in[3], const double e_in[3], double bulge) {
  const double t = 4.0 * std::atan(std::fabs(bulge));
  const double* from = bulge >= 0 ? s_in : e_in;
  const double* to = bulge >= 0 ? e_in : s_in;
  double sx = from[0], sy = from[1], sz = from[2];
  double ex = to[0], ey = to[1], ez = to[2];
  // In the entity's plane, with the arc's end as origin.
  double* a = staged_entity.ocs_angles;
  double ox = ex, oy = ey, oz = ez;
  int32_t code = 0;
  SETLAX(ox, oy, oz, a[0], a[1], a[2], code);
  GLOLOC(sx, sy, sz);
  GLOLOC(ex, ey, ez);
  double chord = 0.0, direction = 0.0;
  DISANG(sx, sy, ex, ey, chord, direction);
  const double half = kPi / 2.0 - t / 2.0;
  const double r = (chord / 2.0) / std::cos(half);
  const double f = half + direction;
  double centre[3] = {sx + r * std::cos(f), sy + r * std::sin(f), sz};
  StagedArc& arc = staged_arc;
  arc.radius = r;
  arc.start[0] = sx, arc.start[1] = sy, arc.start[2] = sz;
  arc.end[0] = ex, arc.end[1] = ey, arc.end[2] = ez;
  arc.start_angle = angle_deg_2d(sy - centre[1], sx - centre[0]) * kPi / 180.0;
  arc.end_angle = angle_deg_2d(ey - centre[1], ex - centre[0]) * kPi / 180.0;
  LOCGLO(centre[0], centre[1], centre[2]);
  for (int32_t k = 0; k < 3; ++k) arc.centre[k] = centre[k];
  int32_t restore = 2;
  VTRALL(restore);
  code = -99;
  SETLAX(ox, oy, oz, a[0], a[1], a[2], code);
}

void dxfin_get_polyline_arc(int32_t& error) {
  error = 0;
  int32_t& i = vertex_buffer_cursor();
  const int32_t n = vertex_buffer_count();
  if (i < 0 || i >= n - 1) return;
  const BufferVertex& v0 = vertex_buffer_data()[i];
  const BufferVertex& v1 = vertex_buffer_data()[i + 1];
  const double s[3] = {v0.x, v0.y, v0.z}, e[3] = {v1.x, v1.y, v1.z};
  const double bulge = v0.bulge;
  ++i;
  stage_bulge_arc(s, e, bulge);
}

void remove_duplicate_vertices(double* points, int32_t& count) {
  PolylineState& s = polyline_state;
  if (count > 0 && s.skip_duplicates_once == 0) {
    int32_t kept = 0;  // the last kept point
    for (int32_t i = 1; i < count; ++i) {
      const double* p = points + 3 * i;
      const double* last = points + 3 * kept;
      const bool equal = p[0] == last[0] && p[1] == last[1] && p[2] == last[2];
      if (equal && i < count - 1) continue;
      ++kept;
      if (kept != i)
        for (int32_t k = 0; k < 3; ++k) points[3 * kept + k] = p[k];
    }
    count = kept + 1;
  }
  s.skip_duplicates_once = 0;
}

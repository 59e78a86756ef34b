// Wide polylines built filled: each wide straight segment becomes a face of
// 3 or 4 corners, mitred against its straight neighbours, and an open
// two-vertex polyline with unequal or large widths becomes a trace. Every
// corner's edge word is its edge's bit (1, 2, 4, 8): the faces are fills
// without outline edges, as the trace reader stages a TRACE.
#include <cmath>

#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/reader_settings.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "geometry/shared_constants.h"
#include "runtime/plane_angles.h"

namespace {

void set_corner(StagedFaceVertex& c, double x, double y, int32_t edge) {
  c.x = x;
  c.y = y;
  c.z = 0.0;
  c.edge = edge;
}

// The half-widths of the segment that starts at vertex a.
void half_widths(int32_t a, int32_t constant, double& w1, double& w2) {
  if (constant != 0) {
    w1 = w2 = polyline_state.constant_width / 2.0;
  } else {
    const BufferVertex& v = vertex_buffer_data()[a];
    w1 = v.start_width / 2.0;
    w2 = v.end_width / 2.0;
  }
}

bool straight(int32_t i) { return std::fabs(vertex_buffer_data()[i].bulge) <= dxfin_settings.bulge_min_val; }

void outline_to_face(const ThickOutline& o) {
  for (int32_t k = 0; k < 4; ++k) staged.face[k] = o.corner[k];
  staged.face_count = o.count;
}

}  // namespace

int32_t outline_of_segment(ThickOutline& o, const double a[2], const double b[2], double w1, double w2) {
  double dx = b[0] - a[0], dy = b[1] - a[1], t = 0.0;
  GET_ANGLE_WITH_X_AXIS(dx, dy, t);
  const double s = std::sin(t), c = std::cos(t);
  for (StagedFaceVertex& v : o.corner) v = StagedFaceVertex{};
  if (w1 != 0.0 && w2 != 0.0) {
    set_corner(o.corner[0], a[0] - w1 * s, a[1] + w1 * c, 1);
    set_corner(o.corner[1], a[0] + w1 * s, a[1] - w1 * c, 2);
    set_corner(o.corner[2], b[0] + w2 * s, b[1] - w2 * c, 4);
    set_corner(o.corner[3], b[0] - w2 * s, b[1] + w2 * c, 8);
    o.count = 4;
  } else if (w1 != 0.0) {
    set_corner(o.corner[0], a[0] - w1 * s, a[1] + w1 * c, 1);
    set_corner(o.corner[1], a[0] + w1 * s, a[1] - w1 * c, 2);
    set_corner(o.corner[2], b[0], b[1], 4);
    o.count = 3;
  } else {
    set_corner(o.corner[0], a[0], a[1], 1);
    set_corner(o.corner[1], b[0] + w2 * s, b[1] - w2 * c, 2);
    set_corner(o.corner[2], b[0] - w2 * s, b[1] + w2 * c, 4);
    o.count = 3;
  }
  return o.count;
}

int32_t thick_segment_outline(ThickOutline& o, int32_t a, int32_t b, int32_t constant) {
  double w1 = 0.0, w2 = 0.0;
  half_widths(a, constant, w1, w2);
  const BufferVertex* v = vertex_buffer_data();
  const double pa[2] = {v[a].x, v[a].y}, pb[2] = {v[b].x, v[b].y};
  return outline_of_segment(o, pa, pb, w1, w2);
}

void mitre_thick_faces(StagedFaceVertex* a, int32_t a0, int32_t a1, int32_t a2, int32_t a3, StagedFaceVertex* b,
                       int32_t b0, int32_t b1, int32_t b2, int32_t b3) {
  // The side edges meet at p; corners move only where the turn is neither
  // too sharp nor nearly straight back.
  auto join = [](StagedFaceVertex& an, const StagedFaceVertex& af, StagedFaceVertex& bn,
                 const StagedFaceVertex& bf) {
    double x = 0.0, y = 0.0;
    if (intersect_lines(bf.x, bf.y, bn.x, bn.y, an.x, an.y, af.x, af.y, x, y) == 0) return;
    double angle = 0.0;
    ccw_angle_about(bf.x, bf.y, af.x, af.y, x, y, angle);
    const double degrees = std::fabs(angle * 180.0 / kPi);
    if (degrees > 35.0 && degrees < 325.0) {
      an.x = bn.x = x;
      an.y = bn.y = y;
    }
  };
  join(a[a0], a[a3], b[b3], b[b0]);
  join(a[a1], a[a2], b[b2], b[b1]);
}

void build_thick_segment_face(int32_t constant) {
  int32_t& i = vertex_buffer_cursor();
  const int32_t n = vertex_buffer_count();
  if (i < 0 || i >= n - 1) return;
  const int32_t closed = polyline_state.closed;
  ThickOutline face;
  thick_segment_outline(face, i, i + 1, constant);
  double w1 = 0.0, w2 = 0.0;
  half_widths(i, constant, w1, w2);
  // Joined with the previous straight segment.
  if (i > 0 || (closed != 0 && w1 > 0.0 && n > 2)) {
    const int32_t p = i > 0 ? i - 1 : n - 2;
    if (straight(p)) {
      ThickOutline before;
      if (thick_segment_outline(before, p, i > 0 ? i : n - 1, constant) == 4)
        mitre_thick_faces(face.corner, 0, 1, 2, face.count == 4 ? 3 : 2, before.corner, 0, 1, 2, 3);
    }
  }
  // Joined with the next one, unless that is an arc.
  int32_t next_from = -1, next_to = -1;
  if (w2 > 0.0 && i < n - 2) {
    next_from = i + 1;
    next_to = i + 2;
  } else if (w2 > 0.0 && closed != 0 && i < n - 1 && n > 2) {
    next_from = 0;  // the closing copy's segment is the first one
    next_to = 1;
  }
  if (next_from >= 0) {
    if (!straight(next_from)) {
      outline_to_face(face);
      ++i;
      return;
    }
    ThickOutline after;
    if (thick_segment_outline(after, next_from, next_to, constant) == 4) {
      if (face.count == 3)
        mitre_thick_faces(after.corner, 0, 1, 2, 3, face.corner, 0, 2, 0, 1);
      else
        mitre_thick_faces(after.corner, 0, 1, 2, 3, face.corner, 0, 1, 2, 3);
    }
  }
  outline_to_face(face);
  ++i;
}

int32_t stage_wide_segment_trace(int32_t closed, int32_t count, const double widths[2]) {
  if (closed != 0 || count != 2) return 0;
  const double w0 = widths[0], w1 = widths[1];
  if (!(std::fabs(w0 - w1) >= 0.0001 || w0 >= 0.5)) return 0;
  const BufferVertex* v = vertex_buffer_data();
  if (std::fabs(v[0].bulge) > 0.0001 || std::fabs(v[1].bulge) > 0.0001) return 0;
  ThickOutline o;
  const double a[2] = {v[0].x, v[0].y}, b[2] = {v[1].x, v[1].y};
  outline_of_segment(o, a, b, w0 / 2.0, w1 / 2.0);
  outline_to_face(o);
  return ITYPE_TRACE;
}

// A plane's vertex list turned into boundary points: straight edges give
// their vertices, arc edges (bulges and circle entities) at least 24 points,
// curve edges the stretch of the curve between the two vertices.
#include "display/plane_boundary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "database/circles_through_points.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "display/bulge_words.h"
#include "display/circle_points.h"
#include "display/curves.h"
#include "display/walkers.h"
#include "geometry/plane_geometry.h"
#include "geometry/shared_constants.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "runtime/engine_messages.h"
#include "runtime/paged_store.h"
#include "runtime/upcalls.h"
#include "text/line_pipeline.h"
#include "text/upcalls.h"

namespace {

// Words this low also count as invisible edges, being below -32000, so the area walk has to test
// for them first.
constexpr int32_t kInquirySkip = -32300;
constexpr int32_t kMinArcPoints = 24;

// The frame hint VTPLA takes from the edges while it collects a boundary:
// 0 none, 1 from a circle edge, -99 from a bulge or curve edge.
struct PlaneFrameHint {
  // True only during VTPLA's own walk, so a vertices-only walk started elsewhere leaves the hint
  // alone.
  bool collecting = false;
  int32_t hint = 0;
  double angles[3] = {};
};
PlaneFrameHint frame_hint;

// Words beyond the limit on either side are bulges. Within it a positive edge word is a circle
// number and a negative one a curve number, unless it is low enough to mean an invisible edge.
bool bulge_word(int32_t e) { return e > kLargestVertexWord || e < -kLargestVertexWord; }

// Entries count from 1 and take three doubles each: entry 1 starts at offset 0, entry 3 at offset
// 6.
double* entry(int32_t i) { return shared_point_buffer() + 3 * (i - 1); }

void get_plane_extents(double* ext) {
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJPLAN.rec.dbl(plane_word::kExtents + 2 * i);
}
void put_plane_extents(const double* ext) {
  for (int32_t i = 0; i < 6; ++i) XJPLAN.rec.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
}
void plane_extents_widen(double x, double y, double z) {
  double ext[6];
  get_plane_extents(ext);
  CHKXYM(ext, x, y, z);
  put_plane_extents(ext);
}

void append_point(int32_t& count, double x, double y, double z, int32_t& full) { STOREP(count, x, y, z, full); }

// A boundary point in drawing coordinates widens the plane's extents and, in
// pixel mode (2), goes to the pixel polygon: then true.
bool widen_and_project(int32_t mode, int32_t& count, double x, double y, double z, int32_t& full) {
  // This widens the record in the buffer, so the plane's own record has to be loaded there when
  // points are emitted.
  plane_extents_widen(x, y, z);
  if (mode != 2) return false;
  double sx = 0.0, sy = 0.0;
  SCRPTY(x, y, z, sx, sy);
  STOREI(count, sx, sy, full);
  return true;
}

// One generated arc point in plane (or circle) coordinates: to the pixel
// polygon or, back in the plane frame, to the buffer.
void emit_arc_point(int32_t mode, bool circle, int32_t& count, double x, double y, int32_t& full) {
  double z = 0.0;
  if (circle)
    CIRGLO(x, y, z);
  else
    PLAGLO(x, y, z);
  if (widen_and_project(mode, count, x, y, z, full)) return;
  // Buffer entries are in the plane frame even when the arc was computed in the frame of its
  // circle.
  PLALOC(x, y, z);
  STOREP(count, x, y, z, full);
}

void point_in_frame(int32_t p, double* xyz, void (*to_local)(double&, double&, double&)) {
  pnt_get(p, xyz[0], xyz[1], xyz[2]);
  to_local(xyz[0], xyz[1], xyz[2]);
}

// Adds or takes off at most one turn: 5 becomes about -1.283. The bounds are both shifted up
// slightly from a half turn, so pi stays pi while -pi becomes pi, and the two ways round a half
// circle compare as equal.
double half_turn_range(double a) {
  if (a > 3.1415936535897906) a -= kTwoPi;
  if (a < -3.1415916535897956) a += kTwoPi;
  return a;
}

// The step along an arc at which it is drawn, as the arcs of circles are.
double arc_step() {
  double b = reference_scale();
  // Keeps the division below from meeting a zero scale.
  if (b == 0.0) b = 1.0;
  double step = std::min(zoom_display_scale(), display_scale_unit()) * arc_coarseness() / b;
  if (print_running() != 0) step *= 0.5;
  return step;
}

}  // namespace

int32_t ITHARC_INVIS(int32_t& word) { return !bulge_word(word) && word <= -32000 ? 1 : 0; }

void STOREI_I(int32_t& count, int32_t& ix, int32_t& iy, int32_t& full) {
  if (count > kLastSilentCount) {
    full = 1;
    return;
  }
  // The message appears once: this last entry is still stored and moves count past the limit,
  // after which calls only report full.
  if (count == kLastSilentCount) {
    int32_t message = 1114, limit = kPixelPolygonEntries;
    C_PRT1I(message, limit);
  }
  XJTMP_PL.x[count] = ix;
  XJTMP_PL.y[count] = iy;
  ++count;
  full = 0;
}

void STOREI(int32_t& count, double& x, double& y, int32_t& full) {
  int32_t ix = 0, iy = 0;
  ZCONXY(x, y, ix, iy);
  STOREI_I(count, ix, iy, full);
}

void ELIM18(int32_t& start, int32_t& count) {
  int32_t kept = 0;
  for (int32_t i = start + 1; i <= start + count; ++i) {
    const double* e = entry(i);
    // Only x is tested; the separator, -1e19, lies well below this bound.
    if (static_cast<float>(e[0]) < -1.0e18f) continue;
    ++kept;
    if (kept != i) std::copy(e, e + 3, entry(kept));
  }
  count = kept;
}

void GETPCP(int32_t& p, double& x, double& y, double& z, double* extents) {
  pnt_get(p, x, y, z);
  if (XJLOCA.plane_in_use != 0) {
    PLALOC(x, y, z);
    z = 0.0;
    // The extents take the point after it is flattened onto the plane, not its stored position.
    double gx = x, gy = y, gz = z;
    PLAGLO(gx, gy, gz);
    CHKXYM(extents, gx, gy, gz);
  } else {
    CHKXYM(extents, x, y, z);
  }
}

void VTPLA1() {
  double zero = 0.0;
  double ax = XJPLAN.rec.dbl(plane_word::kFrame), ay = XJPLAN.rec.dbl(plane_word::kFrame + 2),
         az = XJPLAN.rec.dbl(plane_word::kFrame + 4);
  double x0 = zero, y0 = zero, z0 = zero;
  XJLOCA.plane_in_use = 0;
  TRANLA_FROM_ANGS(x0, y0, z0, ax, ay, az, XJLOCA.plane_inverse, XJLOCA.plane_frame, XJLOCA.plane_in_use);
}

// Works in two stages. The vertices are collected with the frame cleared, so they come in drawing
// coordinates, and the first two are tried with each later one until COLTRA finds a frame. If that
// gives none to keep, the hint left by an arc or curve edge supplies the angles. In a view that is
// not 3-D the frame simply stays cleared.
void VTPLA(int32_t& n, int32_t& status) {
  status = 0;
  XJLOCA.plane_in_use = 0;
  if (MODE3DQ() == 0) return;
  frame_hint = PlaneFrameHint{};
  frame_hint.collecting = true;
  int32_t mode = kWalkVertices, count = 0, spare = 0;
  XJWP_2(n, mode, count, spare);
  frame_hint.collecting = false;
  if (count > 2) {
    status = 1;
    double* p1 = entry(1);
    double* p2 = entry(2);
    for (int32_t k = 3; k <= count; ++k) {
      // COLTRA works on copies, so the buffer points stay intact for the z test and the next
      // round.
      double a[3] = {p1[0], p1[1], p1[2]}, b[3] = {p2[0], p2[1], p2[2]};
      double* pk = entry(k);
      double c[3] = {pk[0], pk[1], pk[2]};
      int32_t frame_mode = -2, before = XJLOCA.plane_in_use;
      XJLOCA.plane_in_use = 0;
      COLTRA(frame_mode, a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], spare);
      if (XJLOCA.plane_in_use == 0) {
        XJLOCA.plane_in_use = before;
        continue;
      }
      status = 0;
      // Three points with z = 0 need no tilted frame, so COLTRA's result is dropped and only the
      // hint can still set one.
      if (p1[2] != 0.0 || p2[2] != 0.0 || pk[2] != 0.0) return;
      break;
    }
  }
  XJLOCA.plane_in_use = 0;
  if (frame_hint.hint != 0 && count > 0) {
    double x0 = entry(1)[0], y0 = entry(1)[1], z0 = entry(1)[2];
    TRANLA_FROM_ANGS(x0, y0, z0, frame_hint.angles[0], frame_hint.angles[1], frame_hint.angles[2],
                     XJLOCA.plane_inverse, XJLOCA.plane_frame, XJLOCA.plane_in_use);
  }
}

// Each positive word is a vertex reached by a straight edge; a negative one is a vertex whose edge
// word follows; 0 ends the list. The points come out in whatever frame is in use, so the plane
// frame has to be set or cleared beforehand. Extents gather in a local array that is exchanged
// with the plane record around each arc or curve.
void XJWP_2(int32_t& n, int32_t& mode, int32_t& count, int32_t& status) {
  count = 0;
  status = 0;
  GSTPLA(n);
  double extents[6];
  get_plane_extents(extents);
  // With a positive plane number, -n can never be 2, so neither choice sends the edge points to
  // the pixel polygon.
  const int32_t edge_mode = (mode == kWalkForSelection || mode == kWalkForArea || mode == kWalkVertices) ? -n : 1;
  int32_t prev = 0, full = 0;
  double last[3] = {0.0, 0.0, 0.0};
  int32_t cell = NSHIFT.plane_base + n, next = 0, w = 0;

  auto take = [&](int32_t& word) {
    if (cell == 0) {
      word = 0;
      return;
    }
    LPTBRK(cell, word, next);
    cell = next;
  };
  // A vertex whose edge needs no points of its own; false when the buffer
  // filled up.
  auto plain_vertex = [&](int32_t v) {
    // A repeated vertex, or one G_PTINAC reports, adds no point and leaves prev as it was, but the
    // walk goes on.
    if (v == prev || G_PTINAC(v)) return true;
    prev = v;
    GETPCP(v, last[0], last[1], last[2], extents);
    append_point(count, last[0], last[1], last[2], full);
    return full == 0;
  };

  // The step limit ends the walk even if the cells link back in a ring.
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    take(w);
    if (w == 0) {
      // Closes the boundary by repeating entry 1, unless the last vertex already has exactly its
      // coordinates.
      if (count > 0) {
        const double* first = entry(1);
        if (first[0] != last[0] || first[1] != last[1] || first[2] != last[2])
          append_point(count, first[0], first[1], first[2], full);
      }
      break;
    }
    if (w > 0) {
      if (!plain_vertex(w)) break;
      continue;
    }
    int32_t v = -w, e = 0;
    take(e);
    if (mode == kWalkForArea && !bulge_word(e) && e <= kInquirySkip) {
      // A stretch the area inquiry leaves out, up to its closing word.
      for (int32_t skip = max_list_steps(); skip > 0; --skip) {
        int32_t s = 0;
        take(s);
        if (s == 0 || bulge_word(s) || s <= kInquirySkip) break;
      }
      continue;
    }
    if (ITHARC_INVIS(e) == 1) {
      // VTPLA takes every entry of a vertices-only walk for a real point, so no separator may be
      // stored there.
      if (mode != kWalkVertices) {
        append_point(count, kBoundarySeparator, kBoundarySeparator, kBoundarySeparator, full);
        if (full != 0) break;
      }
      if (!plain_vertex(v)) break;
      continue;
    }
    if (mode == kWalkVertices) {
      if (frame_hint.collecting) {
        // A circle edge replaces any earlier hint, while a bulge or curve fills only an empty one:
        // bulge, circle, bulge ends with the circle's angles.
        if (!bulge_word(e) && e > 0) {
          int32_t circle = e;
          GSTCIR(circle);
          frame_hint.hint = 1;
          for (int32_t i = 0; i < 3; ++i) frame_hint.angles[i] = XJCIRC.rec.dbl(circle_word::kFrame + 2 * i);
        } else if (frame_hint.hint == 0) {
          frame_hint.hint = -99;
          frame_hint.angles[0] = 1.0;
          frame_hint.angles[1] = 0.0;
          frame_hint.angles[2] = 0.0;
        }
      }
      if (!plain_vertex(v)) break;
      continue;
    }
    double cur[3];
    GETPCP(v, cur[0], cur[1], cur[2], extents);
    // CHKCR1 reloads the plane record and widens the extents in it, so the local extents are
    // stored before the call and fetched again after it. Without either half, one side's widening
    // would be lost.
    put_plane_extents(extents);
    int32_t em = edge_mode, number = n;
    PSTPLA(number);
    CHKCR1(em, number, count, prev, v, e, last[0], last[1], last[2], cur[0], cur[1], cur[2]);
    GSTPLA(n);
    get_plane_extents(extents);
    // CHKCR1 may have changed v to the far end of the circle's arc, so the walk continues from the
    // vertex it returned, not from the one in the list.
    prev = v;
    if (!G_PTINAC(v)) GETPCP(v, last[0], last[1], last[2], extents);
    if (count > kLastSilentCount) break;
  }
  // Extents widened by vertices after the last arc exist only in the local array until now.
  if (mode > kWalkStoresRecordAbove) {
    put_plane_extents(extents);
    PSTPLA(n);
  }
  if (mode != kWalkForArea) {
    int32_t start = 0;
    ELIM18(start, count);
  }
}

// Appends the edge's points after prev, which is itself left out; the last one falls at cur. A
// bulge is worked out in the plane frame and a circle edge in the circle's frame, then both share
// the same stepping loop. With n of zero or less, the arc branches neither load nor store the
// plane record.
void CHKCR1(int32_t& mode, int32_t& n, int32_t& count, int32_t& prev, int32_t& cur, int32_t& e, double& px,
            double& py, double& pz, double& qx, double& qy, double& qz) {
  if (!bulge_word(e) && e < 0) {
    int32_t curve = -e;
    CHKCU1(mode, n, count, curve, px, py, pz, qx, qy, qz);
    return;
  }
  if (n > 0) GSTPLA(n);
  double C[3] = {}, P1[3] = {}, P2[3] = {}, A[3] = {};
  double ratio = 1.0, sweep = 0.0;
  bool circle = false, reversed = false;
  int32_t stored_segments = 0;
  if (bulge_word(e)) {
    int32_t b = e - kBulgeOffset;
    point_in_frame(prev, P1, PLALOC);
    point_in_frame(cur, P2, PLALOC);
    CALC_CENTER(P1[0], P1[1], P1[2], P2[0], P2[1], P2[2], C[0], C[1], C[2], b);
    PROANG(P1[0], P1[1], P2[0], P2[1], C[0], C[1], sweep);
    // A negative bulge runs clockwise, the other way round the centre: an angle of 1.5 becomes
    // about -4.783.
    if (b < 0) sweep = -(kTwoPi - sweep);
  } else {
    circle = true;
    // cur is changed for the caller too. It stays at prev if the circle has no centre, and
    // otherwise becomes the arc end opposite prev.
    cur = prev;
    int32_t number = e, c0 = 0, s = 0, t = 0, u = 0, zero = 0;
    XJCPTS(number, c0, s, t, u, zero, ratio);
    if (c0 == 0) {
      if (n > 0) PSTPLA(n);
      return;
    }
    stored_segments = XJCIRC.rec.word(circle_word::kSegments) & 0xffff;
    // A walk that starts at u, away from both arc ends, takes the whole circle from there. A
    // vertex that is none of the three points adds nothing.
    if (prev == u && prev != s && prev != t) {
      s = t = cur = u;
    } else if (prev == s) {
      cur = t;
    } else if (prev == t) {
      cur = s;
    } else {
      if (n > 0) PSTPLA(n);
      return;
    }
    int32_t k = 0;
    CIRTRA(number, k);
    GETPCC(c0, C[0], C[1], C[2]);
    GETPCC(prev, P1[0], P1[1], P1[2]);
    GETPCC(cur, P2[0], P2[1], P2[2]);
    GETPCC(u, A[0], A[1], A[2]);
    if (t != s) {
      // The arc's own sweep, counter-clockwise from its start to its end.
      double S[3], T[3];
      GETPCC(s, S[0], S[1], S[2]);
      GETPCC(t, T[0], T[1], T[2]);
      PROANG(S[0], S[1], T[0], T[1], C[0], C[1], sweep);
      if (prev != s) {
        reversed = true;
        sweep = -sweep;
      }
    }
    if (prev != cur) {
      double a1 = 0.0;
      PROANG(P1[0], P1[1], P2[0], P2[1], C[0], C[1], a1);
      // A half circle walked backwards has a1 = pi and sweep = -pi; both wrap to pi, so the
      // direction is kept. Compared unwrapped they would differ by a full turn and the arc would
      // flip.
      if (std::fabs(half_turn_range(a1) - half_turn_range(sweep)) > 1.0) sweep = -sweep;
    }
  }
  // Start direction and radii.
  double cos_r = 1.0, sin_r = 0.0, phi0 = 0.0;
  // For a circle the start point itself gives the zero direction. For an ellipse A gives the axis,
  // and stepping starts at the parameter angle of P1.
  if (std::fabs(ratio - 1.0) <= 1e-5) {
    std::copy(P1, P1 + 3, A);
  } else {
    EANGLE(A[0], A[1], P1[0], P1[1], C[0], C[1], phi0, ratio);
    cos_r = std::cos(phi0);
    sin_r = std::sin(phi0);
  }
  double R = 0.0, theta = 0.0, sin_t = 0.0, cos_t = 1.0;
  int32_t no_rotation = 0;
  DISANG(C[0], C[1], A[0], A[1], R, theta);
  Q_SINCOS(theta, sin_t, cos_t, no_rotation);
  double rx = R, ry = R * ratio, d = 0.0;
  int32_t limit = 16;
  const bool full_turn = prev == cur;
  if (full_turn) {
    sweep = kTwoPi;
    limit = 25;
  } else if (ratio == 1.0) {
    // The end may lie at another distance than the start. With R = 10 and an end distance of 6, a
    // quarter turn gets ry = 6 and meets the end exactly; at other angles d = -4 is spread over
    // the steps.
    const double r_end = PTDIS(C[0], C[1], P2[0], P2[1]);
    const double degrees = std::round(std::fabs(sweep) / kDegreeFactor);
    if (degrees == 90.0 || degrees == 270.0)
      ry = r_end;  // a quarter (three-quarter) ellipse across the start direction
    else
      d = r_end - R;  // the radius runs linearly to the end distance
  } else {
    double phi2 = 0.0;
    EANGLE(A[0], A[1], P2[0], P2[1], C[0], C[1], phi2, ratio);
    // The difference of parameter angles is brought to the walking direction: from 5 to 1 gives
    // -4, which becomes about 2.283 forwards and stays -4 when reversed.
    sweep = phi2 - phi0;
    if (sweep < 0.0 && !reversed) sweep += kTwoPi;
    if (sweep > 0.0 && reversed) sweep -= kTwoPi;
  }
  // A damaged drawing's arc may have no number for its sweep or radius: it
  // gets the fewest points.
  if (std::isnan(sweep)) sweep = 0.0;
  int32_t m = stored_segments;
  // A stored count is used only below the limit, at most 15 for an arc or 24 for a full turn, so
  // the minimum of 24 below decides in those cases. Other arcs go by length, capped by angle:
  // 200.5 degrees allows 50 points.
  if (m == 0 || m >= limit) {
    const double step = arc_step();
    const double by_length = step > 0.0 ? std::fabs(sweep) * R / step : 1e9;
    // The bound is applied before the conversion, since a double too large for int32_t has no
    // defined result. A step of zero also ends here, leaving the angle cap to decide.
    m = std::isnan(by_length) ? 1 : by_length >= 1e9 ? 1000000000 : static_cast<int32_t>(by_length) + 1;
    const int32_t by_angle = std::max(static_cast<int32_t>(std::fabs(sweep) / kDegreeFactor) / 4, 12);
    m = std::min(m, by_angle);
  }
  m = std::max(m, full_turn ? 12 : 4);
  m = std::max(m, kMinArcPoints);

  const double dphi = sweep / m, cd = std::cos(dphi), sd = std::sin(dphi);
  const double dr = d / m;
  // With the inside flag set, an end distance within a thousandth of the larger radius counts as
  // equal: for R = 10, a d of 0.005 is ignored and the radii stay constant.
  const bool radii_change = !(entity_inside_flag() != 0 && std::fabs(d) <= 0.0010000000474974513 * std::max(rx, ry));
  double c = cos_r, s = sin_r;
  int32_t full = 0;
  for (int32_t k = 1; k <= m && full == 0; ++k) {
    // The direction is turned by dphi each time with the angle-sum formulas, so sine and cosine
    // are computed once. The old c is still needed for s, hence c1.
    const double c1 = c * cd - s * sd;
    s = c * sd + s * cd;
    c = c1;
    if (radii_change) {
      rx += dr;
      ry += dr;
    }
    double X = c * rx, Y = s * ry;
    if (no_rotation == 0) {
      const double xr = X * cos_t - Y * sin_t;
      Y = X * sin_t + Y * cos_t;
      X = xr;
    }
    emit_arc_point(mode, circle, count, X + C[0], Y + C[1], full);
  }
  // Stores the extents widened by the points above; the caller reloads the record afterwards.
  if (n > 0) PSTPLA(n);
}

// Runs the curve walker with collecting switched on, so that its points go into the buffer after
// entry count. The line mode and the convert flag are put back afterwards.
void GETCUP(int32_t& count, int32_t& curve, int32_t& newcount) {
  XjCumdBlock& m = XJCUMD;
  const int32_t convert = m.curve_convert;
  m.curve_convert = 1;
  m.curve_collect = 1;
  m.curve_collect_count = count;
  int32_t raster = MODLIN();
  double length = 0.0;
  int32_t c = curve;
  XJWC2(c, length);
  LINMOD(raster);
  newcount = m.curve_collect_count;
  m.curve_collect = 0;
  m.curve_convert = convert;
}

// The whole curve is first collected after entry count as working space. P and Q are then found
// among its points or added, the stretch between them is turned to run from P to Q, and it is
// moved down to follow the existing entries.
void CHKCU1(int32_t& mode, int32_t& n, int32_t& count, int32_t& curve, double& px, double& py, double& pz,
            double& qx, double& qy, double& qz) {
  GSTPLA(n);
  int32_t m = count;
  GETCUP(count, curve, m);
  GSTPLA(n);  // the curve code loads records of its own
  const double P[3] = {px, py, pz}, Q[3] = {qx, qy, qz};
  auto equal = [](const double* e, const double* p) { return e[0] == p[0] && e[1] == p[1] && e[2] == p[2]; };
  int32_t a = 0, b = 0;
  for (int32_t i = count + 1; i <= m; ++i) {
    // The match is exact, and if a point occurs twice the later entry counts.
    if (equal(entry(i), P)) a = i;
    if (equal(entry(i), Q)) b = i;
  }
  const int32_t mid = (count + 1 + m) / 2;
  // Room for the one or two end points added below.
  if (m + 2 > kSharedPointEntries) m = kSharedPointEntries - 2;
  auto insert_front = [&](const double* p) {
    // Copies from the top down, so no entry is overwritten before it has moved. Positions found
    // earlier shift by one, which the callers correct.
    for (int32_t i = m; i >= count + 1; --i) std::copy(entry(i), entry(i) + 3, entry(i + 1));
    std::copy(p, p + 3, entry(count + 1));
    ++m;
  };
  auto append_back = [&](const double* p) {
    ++m;
    std::copy(p, p + 3, entry(m));
  };
  if (a != 0 && b == 0) {
    // The missing end goes to the side farther from the one found. With entries 11 to 20 and P at
    // 12, Q becomes 21; with P at 18, Q goes in at 11 and P moves to 19.
    if (a <= mid) {
      append_back(Q);
      b = m;
    } else {
      insert_front(Q);
      ++a;
      b = count + 1;
    }
  } else if (a == 0 && b != 0) {
    if (b >= mid) {
      insert_front(P);
      a = count + 1;
      ++b;
    } else {
      append_back(P);
      a = m;
    }
  } else if (a == 0 && b == 0) {
    bool q_first = false;
    if (m > count) {
      double* f = entry(count + 1);
      // The end nearer the curve's first point goes in front. A curve that gave no points becomes
      // the straight piece from P to Q.
      q_first = PTDIS3(f[0], f[1], f[2], qx, qy, qz) < PTDIS3(f[0], f[1], f[2], px, py, pz);
    }
    if (q_first) {
      insert_front(Q);
      append_back(P);
      b = count + 1;
      a = m;
    } else {
      insert_front(P);
      append_back(Q);
      a = count + 1;
      b = m;
    }
  }
  if (b < a) {
    // The curve ran from Q to P. Entries b to a inclusive are reversed as whole triples, keeping
    // x, y and z together.
    std::reverse(reinterpret_cast<double(*)[3]>(entry(b)), reinterpret_cast<double(*)[3]>(entry(a)) + 1);
    std::swap(a, b);
  }
  int32_t full = 0;
  for (int32_t k = a; k <= b && full == 0; ++k) {
    double gx = entry(k)[0], gy = entry(k)[1], gz = entry(k)[2];
    PLAGLO(gx, gy, gz);
    if (widen_and_project(mode, count, gx, gy, gz, full)) continue;
    // The target never passes k, because a is at least count + 1 and both advance together, so no
    // unread entry is overwritten.
    std::copy(entry(k), entry(k) + 3, entry(count + 1));
    ++count;
  }
  PSTPLA(n);
}

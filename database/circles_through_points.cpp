// Circles, arcs and ellipses through points of the drawing.
#include "database/circles_through_points.h"

#include <cmath>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/layer_table.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "geometry/circles_through_points.h"
#include "geometry/matrices.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/paged_store.h"

// Only circles created later see a change here: XJCIR copies the segment count into each record,
// so stored circles keep the count they were made with.
XjCirComBlock XJCIR_COM;

namespace {

// A stored arc whose counter-clockwise sweep differs from the requested one by
// more than this (radians) is turned round.
constexpr double kSweepMismatch = 0.1;
constexpr int32_t kZeroRadiusMessage = 1143;

// Record opcodes of the block display list for the circle frame.
constexpr int32_t kListFrameOrigin = 127;
constexpr int32_t kListFrameAngles = 128;
constexpr int32_t kListFrameOff = 129;

// Each angle is a double that fills two words of the record, hence the steps of 2.
void set_frame_angles(CircleRecord& rec, double a1, double a2, double a3) {
  rec.set_dbl(circle_word::kFrame, a1);
  rec.set_dbl(circle_word::kFrame + 2, a2);
  rec.set_dbl(circle_word::kFrame + 4, a3);
}

void list_record(int32_t opcode, double x, double y, double z) {
  if (block_list_recording() == 0) return;
  PXFIL2(opcode, x, y, z);
}

}  // namespace

// Works out the requested sweep, lets XJCIR create and store the circle, then draws it. The
// defaults for fourth and ratio go into locals, and so does end, which XJCIR may overwrite, so the
// caller's arguments keep their values.
void XJCAD1(int32_t& centre, int32_t& start, int32_t& end, int32_t& fourth, int32_t& segments,
            int32_t& ratio, int32_t& n, int32_t& mode) {
  double c[3], s[3], e[3];
  pnt_get(centre, c[0], c[1], c[2]);
  pnt_get(start, s[0], s[1], s[2]);
  pnt_get(end, e[0], e[1], e[2]);
  double sweep = 0.0;
  C3ANG(s[0], s[1], s[2], c[0], c[1], c[2], e[0], e[1], e[2], sweep);
  // From (0, 1) to (1, 0) the counter-clockwise sweep is three quarters of a turn. As a minor arc
  // it becomes a quarter, which no longer matches the stored direction, so XJCIR exchanges the
  // ends.
  if (mode > 0) {
    int32_t minor = 1;
    ARCMIN(minor, sweep);
  }
  double work[kCircleWorkSize] = {c[0], c[1], c[2], s[0], s[1], s[2], sweep};
  XJCIR_COM.ratio = 10000;
  int32_t given_fourth = fourth == 0 ? start : fourth;
  int32_t given_ratio = ratio == 0 ? 10000 : ratio;
  int32_t end_point = end, count = 0, swapped = 0, opacity = 0;
  XJCIR(work, end_point, given_fourth, given_ratio, segments, count, n, swapped, opacity);
  if (n == 0) return;
  // XJCIR has already settled the order of start and end in the frame from GCTRAN; the symbol's
  // angles replace that frame only afterwards.
  if (mode < 0) {
    GSTCIR(n);
    set_frame_angles(XJCIRC.rec, XJTEXT.rec.dbl(symbol_word::kAngles),
                     XJTEXT.rec.dbl(symbol_word::kAngles + 2), XJTEXT.rec.dbl(symbol_word::kAngles + 4));
    PSTCIR(n);
  }
  int32_t normal = 0;
  LINMOD(normal);
  XJWCA(n);
}

void XJCIR(double* work, int32_t& end, int32_t& fourth, int32_t& ratio, int32_t& segments,
           int32_t& count, int32_t& n, int32_t& swapped, int32_t& opacity) {
  swapped = 0;
  float tol = -0.01f;
  int32_t centre = 0, start = 0;
  GSETPT(work[0], work[1], work[2], centre, tol);
  GSETPT(work[3], work[4], work[5], start, tol);
  if (centre == 0 || start == 0) {  // the point limit, already reported
    n = 0;
    return;
  }
  // Compared by number after merging, so two separate points at one place also count as a zero
  // radius.
  if (centre == start) {
    int32_t id = kZeroRadiusMessage;
    CERRZ(id);
    n = 0;
    return;
  }
  int32_t ierr = 0;
  // The number is taken before any point's user list is touched, so a refusal here leaves no entry
  // of a circle that does not exist.
  CIRINC(ierr, n);
  if (ierr != 0) {
    n = 0;
    return;
  }
  const bool end_given = end != 0;
  if (!end_given) end = start;
  GSETCI(centre, start, end, n);
  GSTCIR(n);
  CircleRecord& rec = XJCIRC.rec;
  rec.word(circle_word::kCentre) = centre;
  rec.word(circle_word::kStart) = start;
  rec.word(circle_word::kEnd) = end;
  rec.word(circle_word::kRatio) = ratio;
  if (ratio == 10000) {
    rec.word(circle_word::kFourth) = end;
  } else {
    int32_t p4 = fourth < 1 ? start : fourth;
    rec.word(circle_word::kFourth) = p4;
    GSETCE(p4, n);
  }
  double a1 = 0.0, a2 = 0.0, a3 = 0.0;
  // Must come before CIRTRA below: for a circle through three points the angles are read from
  // XJLOCA.circle_frame, which CIRTRA overwrites.
  GCTRAN(a1, a2, a3);
  set_frame_angles(rec, a1, a2, a3);
  CIRNSD(count);
  segments = count;
  rec.word(circle_word::kSegments) = count;
  rec.word(circle_word::kPen) = IPACK_PEN_LINETH();
  int32_t attributes = IPACK_LAYER_LINTYP();
  int32_t layer = ITHLAYQ();
  PUTLAY(attributes, layer);
  PUTOPA(attributes, opacity);
  rec.word(circle_word::kLayer) = attributes;
  double ext[6];
  SETMAX(ext);
  for (int32_t i = 0; i < 6; ++i) rec.set_dbl(circle_word::kExtents + 2 * i, ext[i]);
  // Stored already here because CIRTRA loads the circle by its number and builds the frame from
  // the record it finds.
  PSTCIR(n);

  if (end_given) {
    // The sweep the stored arc would have, counter-clockwise in its own frame.
    int32_t k = 0;
    CIRTRA(n, k);
    double ex = 0, ey = 0, ez = 0;
    pnt_get(end, ex, ey, ez);
    double cx = work[0], cy = work[1], cz = work[2];
    double sx = work[3], sy = work[4], sz = work[5];
    CIRLOC(ex, ey, ez);
    CIRLOC(cx, cy, cz);
    CIRLOC(sx, sy, sz);
    double t = 0.0;
    PROANG(sx, sy, ex, ey, cx, cy, t);
    // Only magnitudes are compared. A clockwise quarter has a sweep of -1.57, while the stored arc
    // would run 4.71 counter-clockwise; the difference of 3.14 exchanges the ends. A half turn
    // gives 3.14 both ways and stays as it is.
    if (std::fabs(std::fabs(t) - std::fabs(work[6])) > kSweepMismatch) {
      GSTCIR(n);
      // The user lists need no change, since both points already list the circle. The fourth point
      // stays too.
      SWAP(XJCIRC.rec.word(circle_word::kStart), XJCIRC.rec.word(circle_word::kEnd));
      PSTCIR(n);
      swapped = 1;
    }
  }
  PSTCIR(n);
}

namespace {

// The frame of the circle in XJCIRC, whose centre is (cx, cy, cz) in world.
void make_circle_frame(double cx, double cy, double cz) {
  double a1 = XJCIRC.rec.dbl(circle_word::kFrame);
  double a2 = XJCIRC.rec.dbl(circle_word::kFrame + 2);
  double a3 = XJCIRC.rec.dbl(circle_word::kFrame + 4);
  // A circle lying in the world plane z = 0 needs no frame, wherever its centre is in that plane.
  if (a1 == 0.0 && a2 == 0.0 && a3 == 0.0 && cz == 0.0) {
    XJLOCA.circle_in_use = 0;
    list_record(kListFrameOff, 0.0, 0.0, 0.0);
    return;
  }
  TRANLA_FROM_ANGS(cx, cy, cz, a1, a2, a3, XJLOCA.circle_inverse, XJLOCA.circle_frame,
                   XJLOCA.circle_in_use);
  list_record(kListFrameOrigin, cx, cy, cz);
  list_record(kListFrameAngles, a1, a2, a3);
}

}  // namespace

void CIRTRA(int32_t& n, int32_t& k) {
  k = 0;
  int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0, zero = 0;
  double ratio = 1.0, cx = 0, cy = 0, cz = 0, sx = 0, sy = 0, sz = 0, r = 0;
  CIRCOR(n, p1, p2, p3, p4, zero, ratio, cx, cy, cz, sx, sy, sz, r);
  make_circle_frame(cx, cy, cz);
}

void circle_frame_of_loaded(int32_t centre) {
  double cx = 0.0, cy = 0.0, cz = 0.0;
  pnt_get(centre, cx, cy, cz);
  make_circle_frame(cx, cy, cz);
}

void GCTRAN(double& a1, double& a2, double& a3) {
  a1 = a2 = a3 = 0.0;
  if (XJCIR2.three_point == 0) {
    int32_t mode = 0;
    ANGGLO(mode, a1, a2, a3);
  } else {
    int32_t ierr = 0;
    FINDRO(XJLOCA.circle_frame, a1, a2, a3, ierr);
  }
}

void CIRNSD(int32_t& k) { k = XJCIR_COM.segments; }

void CIRARC(int32_t& mode) {
  if (mode == 0) {
    HATRES();
    return;
  }
  // The value of mode is not passed on: any mode other than 0 gives the same call with four zeros.
  int32_t code = 0, fill = 0, origin = 0, angle10 = 0;
  HATSET(code, fill, origin, angle10);
}

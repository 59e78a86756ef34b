// Local frames from angles and from three points; conversions between world
// and frame coordinates.
#include "database/local_frames.h"

#include <cmath>
#include <cstring>

#include "database/entity_records.h"
#include "geometry/lines_planes.h"
#include "geometry/matrices.h"
#include "geometry/upcalls.h"
#include "geometry/vectors.h"
#include "geometry/view_matrices.h"
#include "runtime/int_stacks.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Inverse of a frame built from angles or orthonormal axes, which is always
// invertible; the inversion status is therefore not looked at.
void invert_frame(const double* frame, double* inverse) {
  std::memcpy(inverse, frame, 16 * sizeof(double));
  int32_t order = 4, ierr = 0;
  MATINV(order, inverse, order, ierr);
}

void apply_if(int32_t in_use, double* t, double& x, double& y, double& z) {
  if (in_use != 0) DOTV4M(t, x, y, z);
}

// The frame VTRAN0 makes of the shift and angles. Without a turn (and with a
// finite shift) that is the unit matrix with the shift in its last column,
// set here without VTRAN0's four matrix products: the same values, as each
// of its sums adds zeros to a 1 or to the shift.
void frame_from_angles(double& x0, double& y0, double& z0, double& ax, double& ay, double& az, double* frame) {
  if (ax == 0.0 && ay == 0.0 && az == 0.0 && std::isfinite(x0) && std::isfinite(y0) && std::isfinite(z0)) {
    UNITMT(frame);
    frame[3] = 0.0 + x0;
    frame[7] = 0.0 + y0;
    frame[11] = 0.0 + z0;
    return;
  }
  double one = 1.0;
  VTRAN0(one, one, one, x0, y0, z0, ax, ay, az, frame);
}

}  // namespace

void IROTLS_SET(int32_t& flag) {
  if (flag < 0) {
    ipop(XJLOCA.symbol_in_use);
  } else {
    ipush(XJLOCA.symbol_in_use);
    XJLOCA.symbol_in_use = 0;
  }
}

void TRANLA_FROM_ANGS(double& x0, double& y0, double& z0, double& ax, double& ay, double& az,
                      double* inverse, double* frame, int32_t& in_use) {
  if (x0 == 0.0 && y0 == 0.0 && z0 == 0.0 && ax == 0.0 && ay == 0.0 && az == 0.0) {
    in_use = 0;
    return;
  }
  frame_from_angles(x0, y0, z0, ax, ay, az, frame);
  invert_frame(frame, inverse);
  in_use = 1;
}

void symbol_frame_from_angles(double& x0, double& y0, double& z0, double& ax, double& ay, double& az) {
  if (x0 == 0.0 && y0 == 0.0 && z0 == 0.0 && ax == 0.0 && ay == 0.0 && az == 0.0) {
    XJLOCA.symbol_in_use = 0;
    return;
  }
  frame_from_angles(x0, y0, z0, ax, ay, az, XJLOCA.symbol_frame);
  XJLOCA.symbol_inverse_due = 1;
  XJLOCA.symbol_in_use = 1;
}

void TRANLA_FROM_PTS(int32_t& mode, double& x0, double& y0, double& z0, double& x1, double& y1,
                     double& z1, double& x2, double& y2, double& z2, double* inverse,
                     double* frame, int32_t& in_use) {
  if (MODE3DQ() == 0) {
    in_use = 0;
    return;
  }
  double u[3], v[3], length = 0.0;
  NORMV(x0, y0, z0, x1, y1, z1, u[0], u[1], u[2], length);
  NORMV(x0, y0, z0, x2, y2, z2, v[0], v[1], v[2], length);
  double angle = 0.0;
  C3ANG(x1, y1, z1, x0, y0, z0, x2, y2, z2, angle);
  // The normal on the side from which the points turn counter-clockwise.
  double n[3];
  if (angle > kPi) {
    CROSS(v[0], v[1], v[2], u[0], u[1], u[2], n[0], n[1], n[2]);
  } else {
    CROSS(u[0], u[1], u[2], v[0], v[1], v[2], n[0], n[1], n[2]);
  }
  NORVEC(n[0], n[1], n[2]);
  if (NOGO() == 1) {  // collinear (or coincident) points: no plane
    UNITMT(inverse);
    UNITMT(frame);
    in_use = 0;
    return;
  }
  double w[3];
  CROSN(n[0], n[1], n[2], u[0], u[1], u[2], w[0], w[1], w[2]);
  // Rows of the rotation: global = p0 + x u + y w + z n.
  double rows[9] = {u[0], w[0], n[0], u[1], w[1], n[1], u[2], w[2], n[2]};
  SET_SHIFT_ROT_MATRIX(x0, y0, z0, rows, frame);
  invert_frame(frame, inverse);
  in_use = 1;
  if (mode == 1) {
    DOTV4M(inverse, x0, y0, z0);
    DOTV4M(inverse, x1, y1, z1);
    DOTV4M(inverse, x2, y2, z2);
  }
}

void COLTRA(int32_t& mode, double& x0, double& y0, double& z0, double& x1, double& y1, double& z1,
            double& x2, double& y2, double& z2, int32_t& /*spare*/) {
  if (COLINE(x0, y0, z0, x1, y1, z1, x2, y2, z2) == 1) return;
  if (mode == -2) {
    int32_t keep = -1;
    TRANLA_FROM_PTS(keep, x0, y0, z0, x1, y1, z1, x2, y2, z2, XJLOCA.plane_inverse,
                    XJLOCA.plane_frame, XJLOCA.plane_in_use);
  } else {
    int32_t convert = 1;
    TRANLA_FROM_PTS(convert, x0, y0, z0, x1, y1, z1, x2, y2, z2, XJLOCA.circle_inverse,
                    XJLOCA.circle_frame, XJLOCA.circle_in_use);
    XJCIR2.three_point = 1;
  }
}

void VTCUV1(double& x, double& y, double& z) {
  int32_t mode = 3;
  double ox = 0.0, oy = 0.0, oz = 0.0;
  double px = XJCURV.rec.dbl(curve_word::kFrame);
  double py = XJCURV.rec.dbl(curve_word::kFrame + 2);
  double pz = XJCURV.rec.dbl(curve_word::kFrame + 4);
  TRANLA_FROM_PTS(mode, x, y, z, ox, oy, oz, px, py, pz, XJLOCA.curve_inverse, XJLOCA.curve_frame,
                  XJLOCA.curve_in_use);
}

void CIRLOC(double& x, double& y, double& z) { apply_if(XJLOCA.circle_in_use, XJLOCA.circle_inverse, x, y, z); }
void PLALOC(double& x, double& y, double& z) { apply_if(XJLOCA.plane_in_use, XJLOCA.plane_inverse, x, y, z); }
void SYMLOC(double& x, double& y, double& z) {
  if (XJLOCA.symbol_in_use != 0 && XJLOCA.symbol_inverse_due != 0) {
    invert_frame(XJLOCA.symbol_frame, XJLOCA.symbol_inverse);
    XJLOCA.symbol_inverse_due = 0;
  }
  apply_if(XJLOCA.symbol_in_use, XJLOCA.symbol_inverse, x, y, z);
}
void CUVLOC(double& x, double& y, double& z) { apply_if(XJLOCA.curve_in_use, XJLOCA.curve_inverse, x, y, z); }
void CIRGLO(double& x, double& y, double& z) { apply_if(XJLOCA.circle_in_use, XJLOCA.circle_frame, x, y, z); }
void PLAGLO(double& x, double& y, double& z) { apply_if(XJLOCA.plane_in_use, XJLOCA.plane_frame, x, y, z); }
void SYMGLO(double& x, double& y, double& z) { apply_if(XJLOCA.symbol_in_use, XJLOCA.symbol_frame, x, y, z); }
void CUVGLO(double& x, double& y, double& z) { apply_if(XJLOCA.curve_in_use, XJLOCA.curve_frame, x, y, z); }

void CIRLOZ(double& x, double& y, double& z, double& h) {
  double dir[3], eye[3];
  GETEYE(dir, eye);
  CIRLOC(x, y, z);
  // The line of sight is a direction: only the frame's rotation applies to it
  // (taking the view direction as a point would bend it by the frame's shift).
  if (XJLOCA.circle_in_use != 0) {
    const double* t = XJLOCA.circle_inverse;
    const double d[3] = {dir[0], dir[1], dir[2]};
    for (int32_t r = 0; r < 3; ++r) dir[r] = t[4 * r] * d[0] + t[4 * r + 1] * d[1] + t[4 * r + 2] * d[2];
  }
  double a = 0.0, b = 0.0, c = 1.0, d = -h;
  double ix = x, iy = y, iz = z;
  int32_t parallel = 0;
  LINPLA(a, b, c, d, x, y, z, dir[0], dir[1], dir[2], ix, iy, iz, parallel);
  if (parallel == 1) {
    z = h;
    return;
  }
  x = ix;
  y = iy;
  z = iz;
}

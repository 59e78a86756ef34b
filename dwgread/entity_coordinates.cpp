// Entity coordinate systems: the arbitrary-axis rule, the decomposition of
// an entity's plane into three rotation angles and their inverse, and the
// turning of directions between world and entity plane.
#include "dwgread/entity_coordinates.h"

#include <cmath>

#include "geometry/matrices.h"
#include "geometry/shared_constants.h"
#include "geometry/vectors.h"
#include "graphics/upcalls.h"

namespace {

const double kWx[3] = {1, 0, 0};
const double kWy[3] = {0, 1, 0};
const double kWz[3] = {0, 0, 1};

void copy3(double out[3], const double in[3]) {
  out[0] = in[0];
  out[1] = in[1];
  out[2] = in[2];
}

bool differs(const double a[3], const double b[3]) {
  return std::fabs(a[0] - b[0]) > kEqualTolerance || std::fabs(a[1] - b[1]) > kEqualTolerance ||
         std::fabs(a[2] - b[2]) > kEqualTolerance;
}

// v turned left-handed about axis through the origin by angle.
void rotate_left(const double axis[3], double angle, double v[3]) {
  // ROTPNT_LEFT gets copies of the axis, angle and point, so the const inputs stay as they are and
  // v can take the result while the old point is still being read.
  double ux = axis[0], uy = axis[1], uz = axis[2], a = angle, o = 0.0;
  double qx = v[0], qy = v[1], qz = v[2];
  ROTPNT_LEFT(ux, uy, uz, a, o, o, o, qx, qy, qz, v[0], v[1], v[2]);
}

void snap(double v[3]) {
  snap_vector(v);
  snap_vector_ones(v);
}

// A vector of no length is left at zero, so there is no division by zero.
void normalise(double v[3]) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len > 0) {
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
  }
}

}  // namespace

void snap_vector(double v[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(v[i]) < kSnapTolerance) v[i] = 0.0;
}

void snap_vector_ones(double v[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(v[i] - 1.0) < kSnapTolerance) v[i] = 1.0;
}

void unit_normal(double n[3]) {
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // An infinite length must stop here: infinity divided by infinity would put NaN into the normal.
  if (!std::isfinite(length) || !(length > 0) || std::fabs(length - 1.0) <= 1e-12) return;
  for (int i = 0; i < 3; ++i) n[i] /= length;
}

void arbitrary_axis_x_dir(double ax[3], const double n[3]) {
  // Near the Z axis Wz x N shrinks towards zero and its direction becomes unreliable, so Wy x N
  // takes over. N = (0.02, 0, 0.9998) passes 1/64 = 0.015625 and gives (0, 0.02, 0), normalised to
  // (0, 1, 0).
  if (std::fabs(n[0]) >= kArbitraryAxisLimit || std::fabs(n[1]) >= kArbitraryAxisLimit) {
    ax[0] = -n[1];  // Wz x N
    ax[1] = n[0];
    ax[2] = 0.0;
  } else {
    ax[0] = n[2];  // Wy x N
    ax[1] = 0.0;
    ax[2] = -n[0];
  }
  normalise(ax);
}

void arbitrary_x_axis(double nx, double ny, double nz, double a[3]) {
  if (std::fabs(nx) >= kArbitraryAxisLimit || std::fabs(ny) >= kArbitraryAxisLimit) {
    a[0] = -ny;
    a[1] = nx;
    a[2] = 0.0;
  } else {
    a[0] = nz;
    a[1] = 0.0;
    a[2] = -nx;
  }
  NORVEC(a[0], a[1], a[2]);
  NOGO();
  snap(a);
}

void arbitrary_axis_matrix(const double n[3], double m[4][4]) {
  double ax[3], ay[3];
  arbitrary_axis_x_dir(ax, n);
  // N x Ax in this order keeps the axes right-handed. For N = (0, 0, -1), Ax is (-1, 0, 0) and Ay
  // is (0, 1, 0).
  ay[0] = n[1] * ax[2] - n[2] * ax[1];
  ay[1] = n[2] * ax[0] - n[0] * ax[2];
  ay[2] = n[0] * ax[1] - n[1] * ax[0];
  normalise(ay);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
  for (int i = 0; i < 3; ++i) {
    m[i][0] = ax[i];
    m[i][1] = ay[i];
    m[i][2] = n[i];
  }
}

void ocs_to_wcs_point(const double n[3], double p[3]) {
  double m[4][4];
  arbitrary_axis_matrix(n, m);
  // Each row reads all of p, so the sums go to a buffer first. With N = (0, 0, -1) the point (1,
  // 2, 3) becomes (-1, 2, -3).
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3];
  copy3(p, out);
}

void extrusion_angles(const double n[3], const double ax[3], double& z_angle, double& x_angle) {
  double nx = n[0], ny = n[1], nz = n[2], wx = 0, wy = 0, wz = 1;
  ANGVEC(nx, ny, nz, wx, wy, wz, x_angle);
  double ax0 = ax[0], ax1 = ax[1], ax2 = ax[2], ux = 1, uy = 0, uz = 0;
  ANGVEC(ax0, ax1, ax2, ux, uy, uz, z_angle);
  // Turning Wz back through both angles shows whether z_angle has the right sense. N = (-1, 0, 0)
  // has Ax = (0, -1, 0) and two angles of 90 degrees, which lead to (1, 0, 0), so z_angle becomes
  // 270 degrees. N must be of unit length, or the comparison fails even for the right angle.
  double t[3] = {0, 0, 1};
  rotate_left(kWx, -x_angle, t);
  snap(t);
  rotate_left(kWz, -z_angle, t);
  snap(t);
  if (differs(t, n)) z_angle = kTwoPi - z_angle;
}

double signed_angle_about_axis(const double axis[3], const double u_in[3], const double w_in[3]) {
  double u[3], w[3];
  copy3(u, u_in);
  copy3(w, w_in);
  NORVEC(u[0], u[1], u[2]);
  NORVEC(w[0], w[1], w[2]);
  NOGO();
  snap(u);
  snap(w);
  double angle = 0;
  ANGVEC(u[0], u[1], u[2], w[0], w[1], w[2], angle);
  // The trial turn settles the sense. About Z, with u = Wy and w = Wx, the 90 degree angle turns w
  // left-handed to (0, -1, 0), so the result is 270 degrees.
  rotate_left(axis, angle, w);
  snap(w);
  if (differs(w, u)) angle = kTwoPi - angle;
  return angle;
}

void rotate_about_axis(const double axis[3], double angle, double v[3]) {
  rotate_left(axis, angle, v);
  snap(v);
}

void rotate_direction(double v[3], double z_angle, double x_angle) {
  rotate_left(kWz, z_angle, v);
  snap(v);
  rotate_left(kWx, x_angle, v);
  snap(v);
}

// Undoes rotate_direction: the same two turns with opposite signs and in reverse order. Changing
// the order in one of them breaks the round trip.
void turn_to_world(double v[3], double z_angle, double x_angle) {
  rotate_left(kWx, -x_angle, v);
  snap(v);
  rotate_left(kWz, -z_angle, v);
  snap(v);
}

// Finds the turns about Z, X and Y that bring the rotated plane back to the world axes, each
// worked out on vectors already turned by the ones before. angles_to_extrusion applies them in the
// opposite order: Y, X, Z.
void ocs_rotation_angles(const double n_in[3], double z_angle, double x_angle, double rotation, double& about_x,
                         double& about_y, double& about_z) {
  const double r = rotation * kPi / 180.0;
  double n[3], v[3] = {std::cos(r), std::sin(r), 0.0}, w[3];
  copy3(n, n_in);
  turn_to_world(v, z_angle, x_angle);
  // v is the plane's rotated X direction; a left-handed turn by minus 90 degrees about the normal
  // makes w its Y direction.
  copy3(w, v);
  rotate_left(n, -kPi / 2, w);
  snap(w);

  // The Z turn brings w above or below the Y axis. When w is nearly vertical its shadow on the XY
  // plane is too short to give a direction, so v is aligned with X instead.
  if (std::fabs(w[0]) >= kArbitraryAxisLimit || std::fabs(w[1]) >= kArbitraryAxisLimit) {
    const double plane[3] = {w[0], w[1], 0};
    about_z = signed_angle_about_axis(kWz, kWy, plane);
  } else {
    const double plane[3] = {v[0], v[1], 0};
    about_z = signed_angle_about_axis(kWz, kWx, plane);
  }
  rotate_about_axis(kWz, about_z, n);
  rotate_about_axis(kWz, about_z, v);
  rotate_about_axis(kWz, about_z, w);

  // The X turn brings the normal into the XZ plane; a normal lying nearly along X has no usable YZ
  // part, so w is aligned with Y instead.
  if (std::fabs(n[1]) >= kArbitraryAxisLimit || std::fabs(n[2]) >= kArbitraryAxisLimit) {
    const double plane[3] = {0, n[1], n[2]};
    about_x = signed_angle_about_axis(kWx, kWz, plane);
  } else {
    const double plane[3] = {0, w[1], w[2]};
    about_x = signed_angle_about_axis(kWx, kWy, plane);
  }
  double test[3];
  copy3(test, w);
  rotate_left(kWx, about_x, test);
  snap(test);
  // Aligning the normal may leave w pointing along -Y; half a turn less corrects that and leaves
  // the rest to about_y. For N = (0, 0, -1) without rotation, about_x goes from 180 to 0 and
  // about_y becomes 180.
  if (test[1] < 0) about_x -= kPi;
  rotate_about_axis(kWx, about_x, n);

  const double plane[3] = {n[0], 0, n[2]};
  about_y = signed_angle_about_axis(kWy, kWz, plane);

  about_x *= 180.0 / kPi;
  about_y *= 180.0 / kPi;
  about_z *= 180.0 / kPi;
}

int32_t ocs_arc_to_wcs(const double n[3], double rotation, double& about_x, double& about_y, double& about_z,
                       double& z_angle, double& x_angle) {
  double ax[3];
  arbitrary_x_axis(n[0], n[1], n[2], ax);
  extrusion_angles(n, ax, z_angle, x_angle);
  // z_angle and x_angle are in radians and rotation is in degrees, all held against the same
  // 1e-10. Both extrusion angles are set whichever value is returned.
  if (std::fabs(z_angle) >= kEqualTolerance || std::fabs(x_angle) >= kEqualTolerance ||
      std::fabs(rotation) >= kEqualTolerance) {
    ocs_rotation_angles(n, z_angle, x_angle, rotation, about_x, about_y, about_z);
    return 1;
  }
  about_x = about_y = about_z = 0.0;
  return 0;
}

double angle_between_about(const double u[3], const double w[3], const double axis[3]) {
  double a0 = u[0], a1 = u[1], a2 = u[2], b0 = w[0], b1 = w[1], b2 = w[2];
  double angle = 0;
  ANGVEC(a0, a1, a2, b0, b1, b2, angle);
  // A vanishing angle skips the test, since u would land on w and 0 would become a full turn.
  if (angle > kEqualTolerance) {
    double t[3];
    copy3(t, u);
    rotate_left(axis, angle, t);
    snap(t);
    NORVEC(t[0], t[1], t[2]);
    NOGO();
    snap(t);
    // The result is the right-handed angle from u to w. About Z from Wx, w = (0, 1, 0) gives 90
    // degrees and w = (0, -1, 0) gives 270. w must be of unit length to match t.
    if (!differs(t, w)) angle = kTwoPi - angle;
  }
  return angle;
}

void angles_to_extrusion(double a, double b, double c, double n[3], double& rotation, double& z_angle,
                         double& x_angle) {
  rotation = z_angle = x_angle = 0.0;
  n[0] = 0;
  n[1] = 0;
  n[2] = 1;
  const double ra = a * kPi / 180.0, rb = b * kPi / 180.0, rc = c * kPi / 180.0;
  const bool use_a = std::fabs(ra) > kEqualTolerance, use_b = std::fabs(rb) > kEqualTolerance,
             use_c = std::fabs(rc) > kEqualTolerance;
  // The extrusion: Wz turned about Y, then X, then Z.
  if (use_c) {
    n[0] = std::sin(rc);
    n[1] = 0;
    n[2] = std::cos(rc);
  }
  if (use_b) {
    // The turn about X leaves out the terms in n[1], which is still 0 here, so this step has to
    // come before the turn about Z.
    n[1] = -n[2] * std::sin(rb);
    n[2] = n[2] * std::cos(rb);
  }
  if (use_a) {
    const double x = n[0] * std::cos(ra) - n[1] * std::sin(ra);
    const double y = n[0] * std::sin(ra) + n[1] * std::cos(ra);
    n[0] = x;
    n[1] = y;
  }
  NORVEC(n[0], n[1], n[2]);
  NOGO();
  snap(n);
  double ax[3];
  arbitrary_x_axis(n[0], n[1], n[2], ax);
  // The turned X direction.
  double r[3] = {1, 0, 0};
  // r goes through the same turns as n, so it stays the X direction of the same plane and can be
  // measured against ax. For c = 90 alone, n is (1, 0, 0), ax (0, 1, 0) and r (0, 0, -1), a
  // rotation of 270 degrees, returned in radians.
  if (use_c) {
    r[0] = std::cos(rc);
    r[1] = 0;
    r[2] = -std::sin(rc);
  }
  if (use_b) {
    r[1] = -r[2] * std::sin(rb);
    r[2] = r[2] * std::cos(rb);
  }
  if (use_a) {
    const double x = r[0] * std::cos(ra) - r[1] * std::sin(ra);
    const double y = r[0] * std::sin(ra) + r[1] * std::cos(ra);
    r[0] = x;
    r[1] = y;
  }
  NORVEC(r[0], r[1], r[2]);
  NOGO();
  snap(r);
  rotation = angle_between_about(ax, r, n);
  extrusion_angles(n, ax, z_angle, x_angle);
}

double distance_3d(const double p[3], const double q[3]) {
  const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The coordinates are only read, but the non-const references mean that callers must pass
// variables, not literals.
double distance_2d(double& x1, double& y1, double& x2, double& y2) { return std::hypot(x2 - x1, y2 - y1); }

double angle_deg_2d(double dy, double dx) {
  if (std::fabs(dx) >= kEqualTolerance) {
    double a = std::atan(dy / dx) * 180.0 / kPi;
    // atan covers only -90 to 90 degrees, so the left half-plane needs half a turn more: dy = dx =
    // -1 gives 45 + 180 = 225.
    if (dx < 0) a += 180.0;
    return a;
  }
  // A zero vector also ends here and gives 90.
  return dy >= 0 ? 90.0 : -90.0;
}

void rotate_point_2d(double& x, double& y, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // The new x is held back because y still needs the old one. Positive angles, in radians, turn
  // counterclockwise, unlike the left-handed turns above.
  const double nx = x * c - y * s;
  y = x * s + y * c;
  x = nx;
}

int32_t intersect_lines_2d(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double& x, double& y) {
  const double dx1 = x2 - x1, dx2 = x4 - x3;
  if (dx1 != 0 && dx2 != 0) {
    const double m1 = (y2 - y1) / dx1, m2 = (y4 - y3) / dx2;
    const double c1 = y1 - x1 * m1, c2 = y3 - x3 * m2;
    // Equal slopes must leave before the division; coincident lines return 0 as well, with x and y
    // untouched.
    if (m1 == m2) return 0;
    x = (c2 - c1) / (m1 - m2);
    y = c1 + m1 * x;
    return 1;
  }
  if (dx1 != 0) {  // the second line is vertical
    const double m1 = (y2 - y1) / dx1, c1 = y1 - x1 * m1;
    x = x3;
    // A horizontal line gives its own y exactly, without rounding through slope and intercept.
    y = y2 == y1 ? y1 : c1 + m1 * x3;
    return 1;
  }
  if (dx2 != 0) {  // the first line is vertical
    const double m2 = (y4 - y3) / dx2, c2 = y3 - x3 * m2;
    x = x1;
    y = y4 == y3 ? y3 : c2 + m2 * x1;
    return 1;
  }
  return 0;
}

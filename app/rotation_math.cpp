/*
 * Builds up rotations in a 3 x 3 matrix and takes them apart again into three angles. The rotate
 * functions share one routine that mixes two columns in place, so a new turn is multiplied on the
 * right of what the matrix already holds and the order of calls matters. matrix_to_angles follows
 * the y and z axes through the matrix and recovers the angles with cross and dot products. No
 * state is kept between calls.
 */
#include "app/rotation_math.h"

#include <cmath>

double vec_length_squared(const Vec3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

double vec_length(const Vec3& v) { return std::sqrt(vec_length_squared(v)); }

double vec_normalize(Vec3& v) {
  const double length = vec_length(v);
  if (length != 0) {
    for (double& c : v) c /= length;
  }
  return length;
}

Vec3 vec_sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

double vec_dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3 vec_cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 vec_times_matrix(const Vec3& v, const Mat3& m) {
  Vec3 r{};
  for (int c = 0; c < 3; ++c) r[c] = v[0] * m[0][c] + v[1] * m[1][c] + v[2] * m[2][c];
  return r;
}

namespace {
// Turns the components i and j of every row: (i, j) -> (i cos a - j sin a, i sin a + j cos a).
void rotate_rows(Mat3& m, int i, int j, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (Vec3& row : m) {
    // Both old values are copied first, since the second assignment still needs the row[i] that
    // the first one overwrites.
    const double a = row[i], b = row[j];
    row[i] = a * c - b * s;
    row[j] = a * s + b * c;
  }
}

// acos of a value within [-1, 1], else 0.
double acos_or_zero(double v) { return std::fabs(v) <= 1 ? std::acos(v) : 0; }
}  // namespace

void rotate_rows_x(Mat3& m, double angle) { rotate_rows(m, 1, 2, angle); }
// About y: (x, z) -> (x cos a + z sin a, z cos a - x sin a).
void rotate_rows_y(Mat3& m, double angle) { rotate_rows(m, 2, 0, angle); }
void rotate_rows_z(Mat3& m, double angle) { rotate_rows(m, 0, 1, angle); }

void set_identity3(Mat3& m) { m = Mat3{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}; }

bool is_identity_matrix(const Mat3& m) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (m[r][c] != (r == c ? 1.0 : 0.0)) return false;
  return true;
}

bool matrix_to_angles(const Mat3& m, double& about_x, double& about_y, double& about_z) {
  const Vec3 origin = vec_times_matrix({0, 0, 0}, m);
  Vec3 y_axis = vec_sub(vec_times_matrix({0, 1, 0}, m), origin);
  vec_normalize(y_axis);
  Vec3 z_axis = vec_sub(vec_times_matrix({0, 0, 1}, m), origin);
  vec_normalize(z_axis);
  const Vec3 x_axis{1, 0, 0};
  Vec3 n = vec_cross(z_axis, x_axis);
  // When the z axis lies along x the cross product vanishes; taking the y axis instead makes gamma
  // zero and leaves the remaining turn to alpha.
  if (vec_normalize(n) == 0) n = y_axis;
  Vec3 w = vec_cross(x_axis, n);
  if (vec_normalize(w) == 0) return false;
  double gamma = acos_or_zero(vec_dot(n, y_axis));
  Vec3 v = vec_cross(n, z_axis);
  if (vec_normalize(v) == 0) return false;
  // acos gives a size without a direction, so the sign comes from the side of n on which the y
  // axis lies.
  if (vec_dot(v, y_axis) < 0) gamma = -gamma;
  double beta = acos_or_zero(vec_dot(z_axis, w));
  if (z_axis[0] > 0) beta = -beta;
  // For a turn of 0.3 about x alone, n is (0, cos 0.3, sin 0.3): alpha is 0.3, negated because
  // n[2] > 0, and about_x becomes 0.3.
  double alpha = acos_or_zero(n[1]);
  if (n[2] > 0) alpha = -alpha;
  about_x = -alpha;
  about_y = -beta;
  about_z = -gamma;
  return true;
}

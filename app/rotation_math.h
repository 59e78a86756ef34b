#pragma once
// Vector and matrix helpers of the "Rotated View" dialog: 3-vectors, 3 x 3
// matrices stored row-major, points as row vectors transformed as v x M.
#include <array>

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

double vec_length_squared(const Vec3& v);
double vec_length(const Vec3& v);
// Scales v to length 1 and returns its former length; a zero vector stays.
double vec_normalize(Vec3& v);
Vec3 vec_sub(const Vec3& a, const Vec3& b);
double vec_dot(const Vec3& a, const Vec3& b);
Vec3 vec_cross(const Vec3& a, const Vec3& b);
Vec3 vec_times_matrix(const Vec3& v, const Mat3& m);
// Turn every row of m by the angle (radians) about x, y or z.
void rotate_rows_x(Mat3& m, double angle);
void rotate_rows_y(Mat3& m, double angle);
void rotate_rows_z(Mat3& m, double angle);
void set_identity3(Mat3& m);
// Every element exactly equal to the identity's.
bool is_identity_matrix(const Mat3& m);
// The angles about x, y and z (radians) that turn the identity into m when
// it is turned about x by -x, about y by -y and about z by -z; false (no
// angle written) for a degenerate matrix.
bool matrix_to_angles(const Mat3& m, double& about_x, double& about_y, double& about_z);

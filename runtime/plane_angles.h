#pragma once
// Plane-geometry helpers of the Windows layer (DWG reader, plot-file reader,
// mark-up code): angles of vectors, angle ranges and line intersections.
// Angles are radians unless said.
#include <cstdint>

// Angle of the vector from point 1 to point 2, in -pi/2 .. 3pi/2.
double vec_angle(double x1, double y1, double x2, double y2);
// Brings an angle far beyond period (more than 64 periods) near the range
// with fmod, so that the stepping loops of the normalisers end (a step of one
// period vanishes below the precision of a huge angle).
void reduce_huge_angle(double& angle, double period);
// Degrees: flag nonzero into -360 .. 360 inclusive, flag 0 into the open range.
void norm_angle_360(double& angle, int flag);
// Degrees into 0 .. 360, 360 excluded.
void norm_angle_pos(double& angle);
// Any finite angle into -pi .. pi.
void norm_angle_pi(double& angle);
// d1 = start - reference, d2 = end - reference (all brought into -pi .. pi);
// difference = d2 - d1; 1 when d1 < 0, else 0.
int arc_angle_diff(double start, double end, double reference, double& difference);
// Counter-clockwise angle from vector 1 to vector 2 in [0, 2pi); 2pi when the
// vectors are equal.
void ccw_angle_between(double x1, double y1, double x2, double y2, double& angle);
// The same for the two points taken relative to the centre (cx, cy).
void ccw_angle_about(double x1, double y1, double x2, double y2, double cx, double cy,
                     double& angle);
// a x + b y + c = 0 through the two points, scaled so that max(|a|, |b|) = 1.
void line_coeffs(double x1, double y1, double x2, double y2, double& a, double& b, double& c);
// Angle between two lines given by their normals, 0 .. pi/2.
double normals_angle(double a1, double b1, double a2, double b2);
// Intersection of two lines in coefficient form: 0 (output untouched) when the
// lines are within 0.1 degree of parallel, else 1 and the point.
int solve_lines(double a1, double b1, double c1, double a2, double b2, double c2, double& x,
                double& y);
// Intersection of the line through points 1, 2 with the line through 3, 4.
int intersect_lines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4, double& x, double& y);
// 1 when the points agree within 1e-10 in x and y and, unless flag_2d, in z.
int is_point_equal(const double p1[3], const double p2[3], int flag_2d);

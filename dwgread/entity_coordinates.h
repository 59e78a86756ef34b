#pragma once
// Entity coordinate systems: planar entities store their points in a system
// given only by an extrusion vector N (the arbitrary-axis rule), and reach
// the engine in world coordinates with three rotation angles (about Z, X and
// Y, degrees). Also the turning of directions between world and entity
// plane, the B-spline fit through fit points and small plane helpers.
//
// Vectors are three doubles. Rotations called left-handed turn a point about
// an axis by minus the given angle (ROTPNT_LEFT).
#include <cstdint>

inline constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
inline constexpr double kSnapTolerance = 1e-20;
inline constexpr double kEqualTolerance = 1e-10;

// Components below 1e-20 in magnitude become 0; then those within 1e-20 of 1
// become exactly 1 (-1 is left alone).
void snap_vector(double v[3]);
void snap_vector_ones(double v[3]);

// An entity's normal brought to unit length (the arbitrary axis rule and
// heights along the normal take a unit normal); one already within 1e-12 of
// unit length, and one of no length or not finite, is left as it is.
void unit_normal(double n[3]);

// The entity's X axis: Wz x N when |Nx| or |Ny| reaches 1/64, else Wy x N,
// normalised; N itself is not normalised.
void arbitrary_axis_x_dir(double ax[3], const double n[3]);
// The same axis, normalised with NORVEC and snapped.
void arbitrary_x_axis(double nx, double ny, double nz, double a[3]);
// Identity with the columns Ax, Ay = N x Ax (normalised) and N in the upper
// 3 x 3 part; no translation. Rows of 4.
void arbitrary_axis_matrix(const double n[3], double m[4][4]);
// A point of the entity's system in world coordinates: x Ax + y Ay + z N.
void ocs_to_wcs_point(const double n[3], double p[3]);

// The Z angle (the entity's X axis against Wx) and the X angle (N against Wz)
// of the entity's plane.
void extrusion_angles(const double n[3], const double ax[3], double& z_angle, double& x_angle);
// The three OCS angles (degrees) of the plane turned by rotation (degrees)
// in it.
void ocs_rotation_angles(const double n[3], double z_angle, double x_angle, double rotation, double& about_x,
                         double& about_y, double& about_z);
// The OCS angles and the two extrusion angles of an entity; 0 when the plane
// is the world plane with no rotation (the angles are then 0 and the caller
// clears its OCS-active flag), else 1.
int32_t ocs_arc_to_wcs(const double n[3], double rotation, double& about_x, double& about_y, double& about_z,
                       double& z_angle, double& x_angle);
// A world direction turned into the entity's plane, and back.
void rotate_direction(double v[3], double z_angle, double x_angle);
void turn_to_world(double v[3], double z_angle, double x_angle);
// The writer's inverse: the extrusion, rotation (radians) and extrusion
// angles of three OCS angles a (about Z), b (about X), c (about Y), degrees.
void angles_to_extrusion(double a, double b, double c, double n[3], double& rotation, double& z_angle,
                         double& x_angle);

// The angle (radians, 0..2pi) that turns w onto u left-handed about axis.
double signed_angle_about_axis(const double axis[3], const double u[3], const double w[3]);
// The angle between u and w, taken the other way round (2pi - angle) when
// turning u by it about axis lands on w.
double angle_between_about(const double u[3], const double w[3], const double axis[3]);
// v turned left-handed about axis (through the origin) by angle, snapped.
void rotate_about_axis(const double axis[3], double angle, double v[3]);

// B-spline fitting: the control points of a clamped B-spline of degree p
// (chord-length knots) through the n fit points q, with end tangents t0 and
// t1: p_out gets n + 2 points. Returns n + 2, or 0 when no fit exists (fewer
// than 2 points, a zero pivot, coincident fit points or a degree the
// points cannot carry).
int32_t fit_bspline(int32_t p, const double* q, double* p_out, int32_t n, const double t0[3], const double t1[3]);
// The knot span of t (last control index m, degree p).
int32_t find_knot_span(int32_t m, int32_t p, double t, const double* knots);
// The p + 1 non-zero basis values at t in span s; false when a denominator
// vanishes.
bool bspline_basis(int32_t s, int32_t p, double t, const double* knots, double* b);

// Plane and vector helpers.
double distance_3d(const double p[3], const double q[3]);
double distance_2d(double& x1, double& y1, double& x2, double& y2);
// Direction of (dx, dy) in degrees: -90 to 270.
double angle_deg_2d(double dy, double dx);
void rotate_point_2d(double& x, double& y, double angle);
// 1 and the meeting point of the infinite lines (1, 2) and (3, 4); 0 when
// they are parallel.
int32_t intersect_lines_2d(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double& x, double& y);
// The plane distance of two engine points.
double point_distance_2d(int32_t p1, int32_t p2);

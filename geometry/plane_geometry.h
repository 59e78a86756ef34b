#pragma once
// Plane geometry of the engine: distances, direction angles, snapped sine and
// cosine, line equations, perpendiculars, the intersection of two lines, the
// centre of the circle through three points, rotation about a centre, the
// parametric angle on an ellipse and degree/radian conversion.
//
// Pure functions of their arguments (passed by reference); nothing is kept
// between calls. Angles are radians unless a routine says otherwise. A line is
// (a, b, c) of a*x + b*y + c = 0 with normal (a, b); the line PROLIN builds from
// point 1 to point 2 has its direction (-b, a) pointing from point 1 to point 2.
#include <cstdint>

// The engine's degree factor: a truncated pi/180, so RADIAN(180) is
// 3.1415926535897403 rather than pi. Stored drawings depend on it.
inline constexpr double kDegreeFactor = 0.017453292519943;

// Distance of two points in the plane (exact for axis-parallel pairs).
double PTDIS(double& x1, double& y1, double& x2, double& y2);
// Distance of two points in space.
double PTDIS3(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2);
// Distance d and direction angle t (-pi < t <= pi) of point 2 seen from point 1;
// coincident points give d = 0, t = 0.
void DISANG(double& x1, double& y1, double& x2, double& y2, double& d, double& t);
// Sine s and cosine c of t, snapped to the axes within about 0.0057 degrees;
// k = 1 when c is exactly 1 (no rotation), else 0.
void Q_SINCOS(double& t, double& s, double& c, int32_t& k);

// The sine and cosine of the last four angles asked for, each found by the
// bits of its angle (drawing asks for the same few angles over and over: the
// arcs' start angles, the chord steps of circles of a few sizes). Each user
// keeps a table of its own, so that one's angles do not push out another's.
class SinesCosinesKept {
 public:
  void get(double t, double& sine, double& cosine);

 private:
  struct Entry {
    double t = 0.0, sine = 0.0, cosine = 1.0;
  };
  Entry kept_[4];
  int32_t next_ = 0;
};
// Equation of the line through two points, scaled so the larger of |a|, |b| is 1.
void PROLIN(double& x1, double& y1, double& x2, double& y2, double& a, double& b, double& c);
// Line through (x, y) perpendicular to the line with normal (a, b).
void NORLIN(double& a, double& b, double& x, double& y, double& a2, double& b2, double& c2);
// Signed distance of (x, y) from the line, positive on the side the normal
// points to; (a, b) must not be (0, 0).
void NORDIS(double& a, double& b, double& c, double& x, double& y, double& d);
// Counter-clockwise angle swept about (cx, cy) from point 1 to point 2, 0..2pi.
void PROANG(double& x1, double& y1, double& x2, double& y2, double& cx, double& cy, double& t);
// PROANG of two distinct points where the direction angle t1 of point 1 is
// known (DISANG's of it from the centre): the same sweep, bit for bit, from
// the direction of point 2 alone.
double swept_from_direction(double t1, double& x2, double& y2, double& cx, double& cy);
// Angle in degrees (0..90) between two lines given by their normals.
void ANG2LN(double& a1, double& b1, double& a2, double& b2, double& t);
// Intersection (x, y) of two lines; k = 1 (x, y untouched) when they are within
// one degree of parallel, else 0.
void INTSEC(double& a1, double& b1, double& c1, double& a2, double& b2, double& c2,
            double& x, double& y, int32_t& k);
// The point at distance d from (x0, y0) along the direction (-b, a) of a line.
void SETDIS(double& a, double& b, double& d, double& x0, double& y0, double& x, double& y);
// Centre (xc, yc) of the circle through three points. When the points are
// collinear or nearly so (the chords within one degree of parallel) there is no
// such circle: k = 1 and the centre is set to the midpoint of points 1 and 3,
// so a caller that ignores k still gets finite values. Otherwise k = 0.
void PROCEN(double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
            double& xc, double& yc, int32_t& k);
// Point (px, py) rotated counter-clockwise by t about (cx, cy).
void ARCPNT(double& px, double& py, double& cx, double& cy, double& t, double& x, double& y);
// Arc cosine of a cosine that rounding may have pushed beyond +-1: 0 from 1 up,
// pi from -1 down.
double arccos_limited(double c);
// Radians to degrees and degrees to radians with the engine's degree factor.
double DEGREE(double& t);
double RADIAN(double& t);
// Direction from point 1 to point 2 as sine s, cosine c and length d, snapped to
// the axes when one difference is below 1e-6.
void ANGLE(double& x1, double& y1, double& x2, double& y2, double& s, double& c, double& d);
// Parametric angle e (0 <= e < 2pi) on an ellipse of axis ratio r (minor/major)
// for the true angle swept from point 1 to point 2 about the centre; r != 0.
void EANGLE(double& x1, double& y1, double& x2, double& y2, double& cx, double& cy, double& e,
            double& r);

// The dimension figures of the rubber band: two extension lines and the
// dimension line with an arrowhead at each end, aligned, horizontal or
// vertical, before the second point is taken and while the dimension line is
// placed. Each figure is three polylines of the curve point buffer, drawn as
// curves of the collected points' type; no text.
#include <cmath>
#include <initializer_list>

#include "database/local_frames.h"
#include "database/renumber_maps.h"
#include "geometry/plane_geometry.h"
#include "graphics/feedback.h"
#include "graphics/upcalls.h"

namespace {

constexpr double kZeroLength = 0.0001;  // world units

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

struct Point3 {
  double x = 0.0, y = 0.0, z = 0.0;
  Vec xy() const { return {x, y}; }
};

Point3 collected(int32_t i) {
  int32_t n = NEWPT(i);
  Point3 p;
  GETPCV(n, p.x, p.y, p.z);
  return p;
}

// Sizes from the label height t and the arrowhead style.
struct Sizes {
  double t, a, w;
};
Sizes sizes() {
  Sizes s{};
  measure_text_size(s.t);
  const int32_t style = get_arrow_head();
  s.a = style == 0 || style == 1 ? s.t : 0.0;
  s.w = style == 0 ? double(0.9f) * s.t : style == 1 ? 0.5 * s.t : 0.0;
  return s;
}

// One polyline of the figure: vertices stored one by one, then drawn.
class Polyline {
 public:
  void add(Vec p, double z) {
    double x = p.x, y = p.y;
    STOREC(count_, x, y, z, overflow_);
  }
  void draw() {
    int32_t stop = 0;
    SPLIN(count_, XJCURY.ITCURY, stop);
  }

 private:
  int32_t count_ = 0, overflow_ = 0;
};

// The arrowhead at tip t pointing along u into the dimension, normal v: a
// closed triangle outline from and back to its base centre.
void arrowhead(Polyline& line, const Sizes& s, Vec t, Vec u, Vec v, double z) {
  const Vec b = t + s.a * u;
  for (Vec p : {b, b + (s.w / 2) * v, t, b - (s.w / 2) * v, b}) line.add(p, z);
}

// The whole figure: extension line e1a-e1b (e1a carrying z1), the dimension
// line between tips t1 and t2, extension line e2a-e2b; every other vertex
// carries z.
struct Figure {
  Vec e1a, e1b, t1, u1, t2, u2, v, e2a, e2b;
};
void draw_figure(const Figure& f, const Sizes& s, double z1, double z) {
  Polyline first;
  first.add(f.e1a, z1);
  first.add(f.e1b, z);
  first.draw();
  Polyline dimension;
  arrowhead(dimension, s, f.t1, f.u1, f.v, z);
  arrowhead(dimension, s, f.t2, f.u2, f.v, z);
  dimension.draw();
  Polyline second;
  second.add(f.e2a, z);
  second.add(f.e2b, z);
  second.draw();
}

// Common start before placement: highlight, snap, zero-length test. False
// when nothing more is drawn; else p is the snapped cursor in the curve frame.
bool start_before_placement(int32_t mode, double& x, double& y, double& z, Point3& p) {
  FASPNT(x, y, z);
  p = {x, y, z};
  int32_t point = 0;
  float aperture = kSnapAperture;
  GGETPT(p.x, p.y, p.z, point, aperture);
  return IS_ZERO_LEN_DIM(mode, p.x, p.y, p.z, point) == 0;
}

// The sine and cosine of the direction from a to b.
void direction(Vec a, Vec b, double& s, double& c) {
  double d = 0.0;
  ANGLE(a.x, a.y, b.x, b.y, s, c, d);
}

double sign_at_least(double a, double b) { return a >= b ? 1.0 : -1.0; }

// The extension beyond the placed dimension line at signed offset d.
double overshoot(double d, double t) { return d >= 0.0 ? d + 0.5 * t : d - 0.5 * t; }

}  // namespace

int32_t IS_ZERO_LEN_DIM(int32_t& mode, double& x, double& y, double& z, int32_t& point) {
  int32_t first = 1;
  int32_t p1 = NEWPT(first);
  if (point == p1) return 1;
  CUVLOC(x, y, z);
  double x1 = 0.0, y1 = 0.0, z1 = 0.0;
  GETPCV(p1, x1, y1, z1);
  if (mode == 2) return std::fabs(y1 - y) < kZeroLength ? 1 : 0;
  if (mode == 1) return std::fabs(x1 - x) < kZeroLength ? 1 : 0;
  return 0;
}

void FASDIM(int32_t& mode, double& x, double& y, double& z) {
  Point3 p;
  if (!start_before_placement(mode, x, y, z, p)) return;
  const Sizes s = sizes();
  const Point3 q = collected(1);
  double sn = 0.0, cs = 1.0;
  direction(q.xy(), p.xy(), sn, cs);
  const Vec n{-sn, cs}, d{cs, sn};
  const double h = 2.0 * s.t, e = 2.5 * s.t;
  draw_figure({q.xy(), q.xy() + e * n, q.xy() + h * n, d, p.xy() + h * n, -1.0 * d, n, p.xy() + e * n, p.xy()}, s,
              q.z, p.z);
}

void FASDIM_HZ(int32_t& mode, double& x, double& y, double& z) {
  Point3 p;
  if (!start_before_placement(mode, x, y, z, p)) return;
  const Sizes s = sizes();
  const Point3 q = collected(1);
  const double sigma = sign_at_least(p.x, q.x);
  const double ye = q.y + 2.5 * s.t, yd = q.y + 2.0 * s.t;
  draw_figure({q.xy(), {q.x, ye}, {q.x, yd}, {sigma, 0.0}, {p.x, yd}, {-sigma, 0.0}, {0.0, 1.0}, {p.x, ye}, p.xy()},
              s, q.z, p.z);
}

void FASDIM_VT(int32_t& mode, double& x, double& y, double& z) {
  Point3 p;
  if (!start_before_placement(mode, x, y, z, p)) return;
  const Sizes s = sizes();
  const Point3 q = collected(1);
  const double sigma = sign_at_least(p.y, q.y);
  const double xe = q.x + 2.5 * s.t, xd = q.x + 2.0 * s.t;
  draw_figure({q.xy(), {xe, q.y}, {xd, q.y}, {0.0, sigma}, {xd, p.y}, {0.0, -sigma}, {1.0, 0.0}, {xe, p.y}, p.xy()},
              s, q.z, p.z);
}

void FASDIM_PLACE_DIM(double& x, double& y, double& z) {
  Point3 p{x, y, z};
  CUVLOC(p.x, p.y, p.z);
  const Sizes s = sizes();
  const Point3 q1 = collected(1), q2 = collected(2);
  double sn = 0.0, cs = 1.0;
  direction(q1.xy(), q2.xy(), sn, cs);
  const Vec n{-sn, cs}, d{cs, sn};
  // Signed distance of the cursor from the measured line, positive on n's side.
  const Vec r = p.xy() - q1.xy();
  const double dist = r.x * n.x + r.y * n.y;
  const double e = dist == 0.0 ? -0.5 * s.t : overshoot(dist, s.t);
  draw_figure({q1.xy(), q1.xy() + e * n, q1.xy() + dist * n, d, q2.xy() + dist * n, -1.0 * d, n, q2.xy() + e * n,
               q2.xy()},
              s, q1.z, q2.z);
}

void FASDIM_PLACE_DIM_HZ(double& x, double& y, double& z) {
  Point3 p{x, y, z};
  CUVLOC(p.x, p.y, p.z);
  const Sizes s = sizes();
  const Point3 q1 = collected(1), q2 = collected(2);
  const double ye = q1.y + overshoot(p.y - q1.y, s.t);
  const double sigma = q1.x <= q2.x ? 1.0 : -1.0;
  draw_figure({q1.xy(), {q1.x, ye}, {q1.x, p.y}, {sigma, 0.0}, {q2.x, p.y}, {-sigma, 0.0}, {0.0, 1.0}, {q2.x, ye},
               q2.xy()},
              s, q1.z, q2.z);
}

void FASDIM_PLACE_DIM_VT(double& x, double& y, double& z) {
  Point3 p{x, y, z};
  CUVLOC(p.x, p.y, p.z);
  const Sizes s = sizes();
  const Point3 q1 = collected(1), q2 = collected(2);
  const double xe = q1.x + overshoot(p.x - q1.x, s.t);
  const double sigma = sign_at_least(q2.y, q1.y);
  draw_figure({q1.xy(), {xe, q1.y}, {p.x, q1.y}, {0.0, sigma}, {p.x, q2.y}, {0.0, -sigma}, {1.0, 0.0}, {xe, q2.y},
               q2.xy()},
              s, q1.z, q2.z);
}

/*
 * Does the plane arithmetic behind lines, directions and arcs, with lines held as a*x + b*y + c =
 * 0. PROCEN chains the line routines: two chords from PROLIN, their perpendiculars from NORLIN,
 * then the crossing from INTSEC. Swept angles and turned points start from the polar form that
 * DISANG gives. Angles are in radians, except that ANG2LN answers in degrees. The only state kept
 * between calls is a small per-thread store of sines and cosines.
 */
#include "geometry/plane_geometry.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "geometry/shared_constants.h"

namespace {


// Thresholds the engine has always used as single-precision values.
constexpr double kTinyDistance = double(1e-24f);  // DISANG: no direction below this
constexpr double kPerpendicularDot = double(1e-16f);
constexpr double kAxisSnapLength = double(1e-6f);  // ANGLE
constexpr double kLineComponent = double(1e-5f);   // PROLIN
constexpr double kSinCosSnap = double(1e-4f);      // Q_SINCOS
constexpr double kAxisDifference = 1e-20;          // PTDIS

}  // namespace

double PTDIS(double& x1, double& y1, double& x2, double& y2) {
  double dx = x2 - x1, dy = y2 - y1;
  if (std::fabs(dx) < kAxisDifference) return std::fabs(dy);
  if (std::fabs(dy) < kAxisDifference) return std::fabs(dx);
  return std::sqrt(dx * dx + dy * dy);
}

double PTDIS3(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) {
  double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double arccos_limited(double c) {
  // Rounding can push a computed cosine just past 1 or -1, where acos would return NaN.
  if (c >= 1.0) return 0.0;
  if (c <= -1.0) return kPi;
  return std::acos(c);
}

void DISANG(double& x1, double& y1, double& x2, double& y2, double& d, double& t) {
  double dx = x2 - x1, dy = y2 - y1;
  double len = std::sqrt(dx * dx + dy * dy);
  if (len <= kTinyDistance) {
    d = 0.0;
    t = 0.0;
    return;
  }
  double angle = arccos_limited(dx / len);
  // acos covers only 0 to pi, so the sign of dy picks the half plane: straight down gives -pi/2,
  // while straight left stays at +pi.
  if (dy < 0.0) angle = -angle;
  d = len;
  t = angle;
}

void Q_SINCOS(double& t, double& s, double& c, int32_t& k) {
  // Below the snap the sine is no larger than the angle and the cosine is
  // positive: the answer is (0, 1) whatever the bits of sin(t) and cos(t).
  if (std::fabs(t) < kSinCosSnap) {
    s = 0.0;
    c = 1.0;
    k = 1;
    return;
  }
  // The arcs of a drawing start at a few angles, turned blocks at a few turns.
  static thread_local SinesCosinesKept kept;
  double sn = 0.0, cs = 1.0;
  kept.get(t, sn, cs);
  if (std::fabs(sn) < kSinCosSnap) {
    sn = 0.0;
    cs = sign_of(cs);
  } else if (std::fabs(cs) < kSinCosSnap) {
    cs = 0.0;
    sn = sign_of(sn);
  }
  s = sn;
  c = cs;
  k = cs == 1.0 ? 1 : 0;
}

void PROLIN(double& x1, double& y1, double& x2, double& y2, double& a, double& b, double& c) {
  double la = y2 - y1, lb = x1 - x2;
  if (std::fabs(la) < kLineComponent) la = 0.0;
  if (std::fabs(lb) < kLineComponent) lb = 0.0;
  if (la == 0.0 && lb == 0.0) {
    // Both components vanish for points that nearly coincide; the line then becomes the horizontal
    // through the first point, so callers still get a usable equation.
    lb = 1.0;
  } else {
    double scale = std::fmax(std::fabs(la), std::fabs(lb));
    la /= scale;
    lb /= scale;
  }
  // Computed after snapping and scaling, so the line still passes through the first point. For (0,
  // 2)-(4, 4), la = 2 and lb = -4 scale to 0.5 and -1, and c is 2.
  double lc = -(la * x1 + lb * y1);
  a = la;
  b = lb;
  c = lc;
}

void NORLIN(double& a, double& b, double& x, double& y, double& a2, double& b2, double& c2) {
  double na = -b, nb = a;
  double nc = -(na * x + nb * y);
  a2 = na;
  b2 = nb;
  c2 = nc;
}

void NORDIS(double& a, double& b, double& c, double& x, double& y, double& d) {
  // The sign tells the side of the line. The division is needed because PROLIN scales the larger
  // coefficient to size 1, not the normal to unit length.
  d = (a * x + b * y + c) / std::sqrt(a * a + b * b);
}

void PROANG(double& x1, double& y1, double& x2, double& y2, double& cx, double& cy, double& t) {
  if (x1 == x2 && y1 == y2) {
    t = 0.0;
    return;
  }
  double r1, t1;
  DISANG(cx, cy, x1, y1, r1, t1);
  t = swept_from_direction(t1, x2, y2, cx, cy);
}

double swept_from_direction(double t1, double& x2, double& y2, double& cx, double& cy) {
  double r2, t2;
  DISANG(cx, cy, x2, y2, r2, t2);
  // t2 is brought to 0..2 pi while a t1 from DISANG may be negative, so the difference can leave
  // the range either way. With t1 = -pi/2 and t2 = 7 pi/4 it is 9 pi/4, brought back to pi/4.
  if (t2 < 0.0) t2 += kTwoPi;
  double swept = t2 - t1;
  if (swept < 0.0) {
    swept += kTwoPi;
  } else if (swept > kTwoPi) {
    swept -= kTwoPi;
  }
  return swept;
}

void SinesCosinesKept::get(double t, double& sine, double& cosine) {
  const Entry* found = nullptr;
  // Comparing bits keeps 0.0 and -0.0 apart, so a stored result is reused only for the identical
  // angle.
  for (const Entry& e : kept_)
    if (std::bit_cast<uint64_t>(e.t) == std::bit_cast<uint64_t>(t)) found = &e;
  if (found == nullptr) {
    Entry& e = kept_[next_];
    next_ = (next_ + 1) % 4;
    e = {t, std::sin(t), std::cos(t)};
    found = &e;
  }
  sine = found->sine;
  cosine = found->cosine;
}

void ANG2LN(double& a1, double& b1, double& a2, double& b2, double& t) {
  double dot = a1 * a2 + b1 * b2;
  if (std::fabs(dot) < kPerpendicularDot) {
    t = 90.0;
    return;
  }
  double cross = a1 * b2 - a2 * b1;
  // The absolute value folds the angle into 0 to 90 degrees, so reversing either line changes
  // nothing.
  double rad = std::atan(std::fabs(cross / dot));
  t = DEGREE(rad);
}

void INTSEC(double& a1, double& b1, double& c1, double& a2, double& b2, double& c2,
            double& x, double& y, int32_t& k) {
  double t;
  ANG2LN(a1, b1, a2, b2, t);
  // Lines less than one degree apart count as parallel, and x and y keep their incoming values;
  // PROCEN depends on that.
  if (t < 1.0) {
    k = 1;
    return;
  }
  double det = a1 * b2 - a2 * b1;
  double ix = (b1 * c2 - b2 * c1) / det;
  double iy = (a2 * c1 - a1 * c2) / det;
  x = ix;
  y = iy;
  k = 0;
}

void SETDIS(double& a, double& b, double& d, double& x0, double& y0, double& x, double& y) {
  double ux, uy;
  // The step goes along (-b, a), the line's own direction; a negative d goes the other way.
  // Axis-parallel lines skip the square root and its rounding.
  if (b == 0.0) {
    ux = 0.0;
    uy = sign_of(a);
  } else if (a == 0.0) {
    ux = sign_of(-b);
    uy = 0.0;
  } else {
    double len = std::sqrt(a * a + b * b);
    ux = -b / len;
    uy = a / len;
  }
  double nx = x0 + d * ux, ny = y0 + d * uy;
  x = nx;
  y = ny;
}

void PROCEN(double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
            double& xc, double& yc, int32_t& k) {
  double a1, b1, c1, a2, b2, c2;
  PROLIN(x1, y1, x2, y2, a1, b1, c1);
  PROLIN(x2, y2, x3, y3, a2, b2, c2);
  double mx1 = (x1 + x2) / 2.0, my1 = (y1 + y2) / 2.0;
  double mx2 = (x2 + x3) / 2.0, my2 = (y2 + y3) / 2.0;
  double pa1, pb1, pc1, pa2, pb2, pc2;
  NORLIN(a1, b1, mx1, my1, pa1, pb1, pc1);
  NORLIN(a2, b2, mx2, my2, pa2, pb2, pc2);
  // Preset to the midpoint of the first and third points, which remains the answer when INTSEC
  // finds the perpendiculars parallel.
  double cx = (x1 + x3) / 2.0, cy = (y1 + y3) / 2.0;
  int32_t parallel;
  INTSEC(pa1, pb1, pc1, pa2, pb2, pc2, cx, cy, parallel);
  xc = cx;
  yc = cy;
  k = parallel;
}

void ARCPNT(double& px, double& py, double& cx, double& cy, double& t, double& x, double& y) {
  double r, t0;
  DISANG(cx, cy, px, py, r, t0);
  double nx = cx + r * std::cos(t0 + t);
  double ny = cy + r * std::sin(t0 + t);
  x = nx;
  y = ny;
}

double DEGREE(double& t) { return t / kDegreeFactor; }

double RADIAN(double& t) { return t * kDegreeFactor; }

void ANGLE(double& x1, double& y1, double& x2, double& y2, double& s, double& c, double& d) {
  double dx = x2 - x1, dy = y2 - y1;
  if (std::fabs(dy) < kAxisSnapLength) {
    s = 0.0;
    c = sign_of(dx);
    d = std::fabs(dx);
  } else if (std::fabs(dx) < kAxisSnapLength) {
    s = sign_of(dy);
    c = 0.0;
    d = std::fabs(dy);
  } else {
    double len = std::sqrt(dx * dx + dy * dy);
    s = dy / len;
    c = dx / len;
    d = len;
  }
}

void EANGLE(double& x1, double& y1, double& x2, double& y2, double& cx, double& cy, double& e,
            double& r) {
  double t;
  PROANG(x1, y1, x2, y2, cx, cy, t);
  double c = std::cos(t), q = std::sin(t) / r;
  double angle;
  if (c != 0.0) {
    angle = std::atan(q / c);
    // atan reaches only the right half plane, so a negative cosine needs a half turn more. With r
    // = 0.5 and t = pi/4, q / c is 2 and the angle is about 63.4 degrees.
    if (c < 0.0) angle += kPi;
  } else {
    angle = q < 0.0 ? -kPi / 2.0 : kPi / 2.0;
  }
  if (angle < 0.0) angle += kTwoPi;
  e = angle;
}

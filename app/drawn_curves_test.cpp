// Splines drawn by the program lie on their true shape at every size: a
// drawing of splines of degree 2 and 3, with uniform and uneven knots, a
// rational one (a circle) and a closed periodic one, saved as a picture with
// the splines 20, 200 and 2,000 pixels across. Every pixel of a spline's
// colour lies within 1.5 pixels of the curves computed here by de Boor's
// algorithm from the file's own numbers (and, for a pen more than a pixel
// wide, within its extra width more: a pen w pixels wide reaches up to w - 1
// pixels further on one side), and every part of each curve has a drawn
// pixel within 1.5 pixels. A red frame round the drawing gives the picture's
// scale and place, and the pen's width. Hatches with pattern lines of their
// own are held the same way against the dashes ezdxf's hatching computes
// from the file, and a drawing whose picture hangs on its draw order shows
// what the file draws last on top.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <utility>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/program_process.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

constexpr double kFrameWidth = 160, kFrameHeight = 120;

struct Xy {
  double x, y;
};

struct SplineCase {
  const char* what;
  int32_t degree;
  std::vector<double> knots;
  std::vector<Xy> control;  // within the unit square, placed and scaled by the drawing
  std::vector<double> weights;
  int32_t flags;  // 1 closed, 2 periodic
  Xy centre;      // where it sits when small
};

std::vector<SplineCase> cases() {
  const double r = std::sqrt(0.5);
  std::vector<Xy> ring = {{0.5, 0}, {1, 0.3}, {0.8, 1}, {0.2, 0.9}, {0, 0.2}};
  ring.insert(ring.end(), ring.begin(), ring.begin() + 3);
  return {
      {"degree 2, uniform knots", 2, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {0.2, 1}, {0.5, 0.1}, {0.8, 1}, {1, 0.3}}, {}, 0,
       {40, 30}},
      {"degree 3, uneven knots",
       3,
       {0, 0, 0, 0, 0.1, 0.5, 0.6, 1, 1, 1, 1},
       {{0, 0.5}, {0.1, 1}, {0.3, 0}, {0.5, 1}, {0.7, 0}, {0.9, 1}, {1, 0.5}},
       {},
       0,
       {120, 30}},
      {"rational circle",
       2,
       {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
       {{1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}, {0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}},
       {1, r, 1, r, 1, r, 1, r, 1},
       0,
       {40, 90}},
      {"closed periodic cubic", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, ring, {}, 3, {120, 90}},
  };
}

// The case's control points in the drawing: the unit square scaled by size
// about the centre.
std::vector<Xy> placed(const SplineCase& c, double size, Xy centre) {
  std::vector<Xy> out;
  for (Xy p : c.control) out.push_back({centre.x + size * (p.x - 0.5), centre.y + size * (p.y - 0.5)});
  return out;
}

// The point at u by de Boor's algorithm in homogeneous coordinates.
Xy de_boor(const SplineCase& c, const std::vector<Xy>& control, double u) {
  const int32_t p = c.degree, n = int32_t(control.size());
  int32_t span = p;
  while (span + 1 < n && u >= c.knots[size_t(span) + 1]) ++span;
  struct H {
    double x, y, w;
  };
  std::vector<H> d;
  for (int32_t j = 0; j <= p; ++j) {
    const size_t i = size_t(span - p + j);
    const double w = c.weights.empty() ? 1.0 : c.weights[i];
    d.push_back({w * control[i].x, w * control[i].y, w});
  }
  for (int32_t r = 1; r <= p; ++r)
    for (int32_t j = p; j >= r; --j) {
      const double lo = c.knots[size_t(span - p + j)], hi = c.knots[size_t(span + 1 + j - r)];
      const double a = (u - lo) / (hi - lo);
      H& e = d[size_t(j)];
      const H& f = d[size_t(j) - 1];
      e = {(1 - a) * f.x + a * e.x, (1 - a) * f.y + a * e.y, (1 - a) * f.w + a * e.w};
    }
  return {d[size_t(p)].x / d[size_t(p)].w, d[size_t(p)].y / d[size_t(p)].w};
}

// The SPLINE entity; fit points, where given, are written after the control
// points, as a CAD program saves a spline it fitted through them.
std::string spline_entity(const SplineCase& c, const std::vector<Xy>& control, const std::vector<Xy>& fit = {}) {
  std::ostringstream out;
  out.precision(17);
  const int32_t flags = 8 | c.flags | (c.weights.empty() ? 0 : 4);
  out << "0\nSPLINE\n8\n0\n62\n5\n210\n0\n220\n0\n230\n1\n70\n" << flags << "\n71\n" << c.degree << "\n72\n"
      << c.knots.size() << "\n73\n" << control.size() << "\n74\n" << fit.size() << "\n";
  for (double k : c.knots) out << "40\n" << k << "\n";
  for (double w : c.weights) out << "41\n" << w << "\n";
  for (Xy p : control) out << "10\n" << p.x << "\n20\n" << p.y << "\n30\n0\n";
  for (Xy p : fit) out << "11\n" << p.x << "\n21\n" << p.y << "\n31\n0\n";
  return out.str();
}

std::string frame_lines() {
  const Xy corners[] = {{0, 0}, {kFrameWidth, 0}, {kFrameWidth, kFrameHeight}, {0, kFrameHeight}};
  std::ostringstream out;
  for (int32_t i = 0; i < 4; ++i) {
    const Xy a = corners[i], b = corners[(i + 1) % 4];
    out << "0\nLINE\n8\n0\n62\n1\n10\n" << a.x << "\n20\n" << a.y << "\n30\n0\n11\n" << b.x << "\n21\n" << b.y
        << "\n31\n0\n";
  }
  return out.str();
}

// ---- Other curves and fills, each with its exact shape ----

// A plane's axes by the drawing format's arbitrary-axis rule: the entity's
// coordinates x, y, z stand for x * ax + y * ay + z * n in the world.
struct Plane {
  double ax[3], ay[3], n[3];
};
Plane plane_of(double nx, double ny, double nz) {
  Plane p;
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  p.n[0] = nx / length, p.n[1] = ny / length, p.n[2] = nz / length;
  const double* n = p.n;
  const bool near_z = std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64;
  // World y (near the z axis) or world z crossed with the normal.
  const double w[3] = {0, near_z ? 1.0 : 0.0, near_z ? 0.0 : 1.0};
  double* ax = p.ax;
  ax[0] = w[1] * n[2] - w[2] * n[1], ax[1] = w[2] * n[0] - w[0] * n[2], ax[2] = w[0] * n[1] - w[1] * n[0];
  const double a = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
  for (double& v : p.ax) v /= a;
  p.ay[0] = n[1] * ax[2] - n[2] * ax[1], p.ay[1] = n[2] * ax[0] - n[0] * ax[2], p.ay[2] = n[0] * ax[1] - n[1] * ax[0];
  return p;
}
const Plane kPlan = plane_of(0, 0, 1);
const Plane kTilted = plane_of(0.36, -0.48, 0.8);

// The plan view of plane point (x, y) at the elevation z.
Xy seen(const Plane& p, double x, double y, double z) {
  return {x * p.ax[0] + y * p.ay[0] + z * p.n[0], x * p.ax[1] + y * p.ay[1] + z * p.n[1]};
}
// The plane coordinates of the world point (c, 0).
void in_plane(const Plane& p, Xy c, double out[3]) {
  out[0] = c.x * p.ax[0] + c.y * p.ax[1];
  out[1] = c.x * p.ay[0] + c.y * p.ay[1];
  out[2] = c.x * p.n[0] + c.y * p.n[1];
}

std::string normal_groups(const Plane& p) {
  std::ostringstream out;
  out.precision(17);
  out << "210\n" << p.n[0] << "\n220\n" << p.n[1] << "\n230\n" << p.n[2] << "\n";
  return out.str();
}

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kSteps = 4000;  // exact points per piece, refined further in pixels

// A polyline segment with a bulge in plane coordinates: n + 1 points of the
// arc (of radius offset by grow), or of the straight line.
std::vector<Xy> bulge_points(Xy a, Xy b, double bulge, double grow, int32_t n) {
  std::vector<Xy> out;
  if (std::fabs(bulge) < 1e-12) {
    for (int32_t i = 0; i <= n; ++i) out.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
    return out;
  }
  const double c = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / c, uy = (b.y - a.y) / c;
  const double offset = c / 2 * (1 - bulge * bulge) / (2 * bulge);
  const Xy centre = {(a.x + b.x) / 2 - uy * offset, (a.y + b.y) / 2 + ux * offset};
  const double r = std::hypot(a.x - centre.x, a.y - centre.y) + grow;
  const double from = std::atan2(a.y - centre.y, a.x - centre.x), sweep = 4 * std::atan(bulge);
  for (int32_t i = 0; i <= n; ++i) {
    const double t = from + sweep * i / n;
    out.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
  }
  return out;
}

// A shape drawn by one entity: a curve (drawn pixels lie on its pieces) or a
// filled region (its pieces run round its boundary in order).
struct Shape {
  const char* what;
  bool filled;
  // The entity at this size (drawing units across) and centre, and its
  // exact pieces in the plan view.
  std::function<std::string(double, Xy)> entity;
  std::function<std::vector<std::vector<Xy>>(double, Xy)> pieces;
};

// An LWPOLYLINE in the plane through plane-coordinate points (the unit
// square's, scaled by size about the centre) with their bulges; w its
// constant width as a share of the size.
Shape polyline_shape(const char* what, const Plane& plane, std::vector<Xy> points, std::vector<double> bulges,
                     double w) {
  const auto place = [plane, points](double size, Xy centre) {
    double o[3];
    in_plane(plane, centre, o);
    std::vector<Xy> out;
    for (Xy p : points) out.push_back({o[0] + size * (p.x - 0.5), o[1] + size * (p.y - 0.5)});
    return std::pair{out, o[2]};
  };
  Shape s{what, w > 0, nullptr, nullptr};
  s.entity = [=](double size, Xy centre) {
    const auto [at, elevation] = place(size, centre);
    std::ostringstream out;
    out.precision(17);
    out << "0\nLWPOLYLINE\n8\n0\n62\n" << (w > 0 ? 3 : 5) << "\n100\nAcDbPolyline\n90\n" << at.size()
        << "\n70\n0\n43\n" << w * size << "\n38\n" << elevation << "\n";
    for (size_t i = 0; i < at.size(); ++i) out << "10\n" << at[i].x << "\n20\n" << at[i].y << "\n42\n" << bulges[i] << "\n";
    return out.str() + normal_groups(plane);
  };
  s.pieces = [=](double size, Xy centre) {
    const auto [at, elevation] = place(size, centre);
    std::vector<std::vector<Xy>> out;
    const auto to_world = [&](std::vector<Xy> in) {
      for (Xy& p : in) p = seen(plane, p.x, p.y, elevation);
      return in;
    };
    if (w > 0) {  // one wide segment: the band between its outer and inner edges
      std::vector<Xy> outer = bulge_points(at[0], at[1], bulges[0], w * size / 2, kSteps);
      std::vector<Xy> inner = bulge_points(at[0], at[1], bulges[0], -w * size / 2, kSteps);
      outer.insert(outer.end(), inner.rbegin(), inner.rend());
      outer.push_back(outer.front());
      out.push_back(to_world(outer));
      return out;
    }
    for (size_t i = 0; i + 1 < at.size(); ++i) out.push_back(to_world(bulge_points(at[i], at[i + 1], bulges[i], 0, kSteps)));
    return out;
  };
  return s;
}

// The shapes besides the splines: ellipses, arcs and circles in plan and in
// a tilted plane, bulged and wide polylines in both, and a solid hatch whose
// boundary has a line, an arc, an elliptic and a spline edge.
std::vector<Shape> other_shapes() {
  std::vector<Shape> out;
  // ELLIPSE: centre, major axis (angle, share of the size), ratio, parameters.
  const auto ellipse = [](const char* what, double angle, double ratio, double from, double to) {
    Shape s{what, false, nullptr, nullptr};
    s.entity = [=](double size, Xy c) {
      std::ostringstream out;
      out.precision(17);
      out << "0\nELLIPSE\n8\n0\n62\n5\n100\nAcDbEllipse\n10\n" << c.x << "\n20\n" << c.y << "\n30\n0\n11\n"
          << 0.5 * size * std::cos(angle) << "\n21\n" << 0.5 * size * std::sin(angle) << "\n31\n0\n40\n" << ratio
          << "\n41\n" << from << "\n42\n" << to << "\n";
      return out.str();
    };
    s.pieces = [=](double size, Xy c) {
      const Xy m = {0.5 * size * std::cos(angle), 0.5 * size * std::sin(angle)};
      std::vector<Xy> piece;
      for (int32_t i = 0; i <= kSteps; ++i) {
        const double t = from + (to - from) * i / kSteps;
        piece.push_back({c.x + std::cos(t) * m.x - std::sin(t) * ratio * m.y,
                         c.y + std::cos(t) * m.y + std::sin(t) * ratio * m.x});
      }
      return std::vector<std::vector<Xy>>{piece};
    };
    return s;
  };
  out.push_back(ellipse("ellipse", 0.5, 0.4, 0, 2 * kPi));
  out.push_back(ellipse("elliptic arc", -0.9, 0.6, 0.4, 4.5));
  // CIRCLE or ARC (angles in degrees; a circle without) in a plane.
  const auto arc = [](const char* what, const Plane& plane, double from, double to, bool circle) {
    Shape s{what, false, nullptr, nullptr};
    s.entity = [=](double size, Xy c) {
      double o[3];
      in_plane(plane, c, o);
      std::ostringstream out;
      out.precision(17);
      out << "0\n" << (circle ? "CIRCLE" : "ARC") << "\n8\n0\n62\n5\n10\n" << o[0] << "\n20\n" << o[1] << "\n30\n"
          << o[2] << "\n40\n" << 0.45 * size << "\n";
      if (!circle) out << "50\n" << from << "\n51\n" << to << "\n";
      return out.str() + normal_groups(plane);
    };
    s.pieces = [=](double size, Xy c) {
      double o[3];
      in_plane(plane, c, o);
      std::vector<Xy> piece;
      // Counter-clockwise from start to end, through 0 where the end is the smaller.
      const double a = circle ? 0 : from * kPi / 180, b = circle ? 2 * kPi : (to < from ? to + 360 : to) * kPi / 180;
      for (int32_t i = 0; i <= kSteps; ++i) {
        const double t = a + (b - a) * i / kSteps;
        piece.push_back(seen(plane, o[0] + 0.45 * size * std::cos(t), o[1] + 0.45 * size * std::sin(t), o[2]));
      }
      return std::vector<std::vector<Xy>>{piece};
    };
    return s;
  };
  out.push_back(arc("circle in a tilted plane", kTilted, 0, 0, true));
  out.push_back(arc("arc in a tilted plane", kTilted, 20, 250, false));
  out.push_back(arc("arc in plan", kPlan, 120, 40, false));
  const std::vector<Xy> zigzag = {{0, 0.3}, {0.7, 0.2}, {0.9, 0.8}, {0.2, 0.9}};
  const std::vector<double> bulges = {0.4, -1.0, 0.3, 0};
  out.push_back(polyline_shape("bulged polyline in plan", kPlan, zigzag, bulges, 0));
  out.push_back(polyline_shape("bulged polyline in a tilted plane", kTilted, zigzag, bulges, 0));
  out.push_back(polyline_shape("wide arc in plan", kPlan, {{0.1, 0.5}, {0.9, 0.5}}, {0.8, 0}, 0.12));
  out.push_back(polyline_shape("wide arc in a tilted plane", kTilted, {{0.1, 0.5}, {0.9, 0.5}}, {0.8, 0}, 0.12));
  out.push_back(polyline_shape("wide arc bulging the other way", kTilted, {{0.1, 0.7}, {0.9, 0.7}}, {-0.5, 0}, 0.1));
  // A solid HATCH in plan: a line edge (0, 0.2)-(0.6, 0.2), an arc edge about
  // (0.6, 0.45) of radius 0.25 from -90 to 90 degrees, an elliptic edge about
  // (0.35, 0.7) with major axis (0.25, 0) and ratio 0.6 from 0 to 180
  // degrees, and a cubic spline edge back to the start.
  Shape h{"hatch with arc, elliptic and spline edges", true, nullptr, nullptr};
  const std::vector<Xy> spline = {{0.1, 0.7}, {-0.05, 0.55}, {0.15, 0.35}, {0, 0.2}};
  h.entity = [spline](double size, Xy c) {
    const auto at = [&](double x, double y) { return Xy{c.x + size * (x - 0.5), c.y + size * (y - 0.5)}; };
    std::ostringstream out;
    out.precision(17);
    const Xy l0 = at(0, 0.2), l1 = at(0.6, 0.2), ac = at(0.6, 0.45), ec = at(0.35, 0.7);
    out << "0\nHATCH\n8\n0\n62\n3\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n"
        << "91\n1\n92\n1\n93\n4\n";
    out << "72\n1\n10\n" << l0.x << "\n20\n" << l0.y << "\n11\n" << l1.x << "\n21\n" << l1.y << "\n";
    out << "72\n2\n10\n" << ac.x << "\n20\n" << ac.y << "\n40\n" << 0.25 * size << "\n50\n-90\n51\n90\n73\n1\n";
    out << "72\n3\n10\n" << ec.x << "\n20\n" << ec.y << "\n11\n" << 0.25 * size << "\n21\n0\n40\n0.6\n50\n0\n51\n180\n73\n1\n";
    out << "72\n4\n94\n3\n73\n0\n74\n0\n95\n8\n96\n4\n";
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) out << "40\n" << k << "\n";
    for (Xy p : spline) {
      const Xy q = at(p.x, p.y);
      out << "10\n" << q.x << "\n20\n" << q.y << "\n";
    }
    out << "97\n0\n75\n0\n76\n1\n98\n0\n";
    return out.str();
  };
  h.pieces = [spline](double size, Xy c) {
    const auto at = [&](double x, double y) { return Xy{c.x + size * (x - 0.5), c.y + size * (y - 0.5)}; };
    std::vector<Xy> loop;
    for (int32_t i = 0; i <= kSteps; ++i) loop.push_back(at(0.6 * i / kSteps, 0.2));
    for (int32_t i = 0; i <= kSteps; ++i) {
      const double t = -kPi / 2 + kPi * i / kSteps;
      loop.push_back(at(0.6 + 0.25 * std::cos(t), 0.45 + 0.25 * std::sin(t)));
    }
    for (int32_t i = 0; i <= kSteps; ++i) {
      const double t = kPi * i / kSteps;
      loop.push_back(at(0.35 + 0.25 * std::cos(t), 0.7 + 0.15 * std::sin(t)));
    }
    for (int32_t i = 0; i <= kSteps; ++i) {
      const double t = double(i) / kSteps, u = 1 - t;
      const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
      double x = 0, y = 0;
      for (int k = 0; k < 4; ++k) x += b[k] * spline[size_t(k)].x, y += b[k] * spline[size_t(k)].y;
      loop.push_back(at(x, y));
    }
    return std::vector<std::vector<Xy>>{loop};
  };
  out.push_back(h);
  return out;
}

// Every shape: the splines of cases() and the others.
std::vector<Shape> all_shapes() {
  std::vector<Shape> out;
  for (const SplineCase& c : cases()) {
    Shape s{c.what, false, nullptr, nullptr};
    s.entity = [c](double size, Xy centre) { return spline_entity(c, placed(c, size, centre)); };
    s.pieces = [c](double size, Xy centre) {
      const std::vector<Xy> control = placed(c, size, centre);
      const double from = c.knots[size_t(c.degree)], to = c.knots[control.size()];
      std::vector<Xy> piece;
      for (int32_t i = 0; i <= kSteps; ++i) piece.push_back(de_boor(c, control, from + (to - from) * i / kSteps));
      return std::vector<std::vector<Xy>>{piece};
    };
    out.push_back(s);
  }
  // A spline that keeps its fit points beside its control points, as CAD
  // programs save one fitted through points: it is drawn from its control
  // points and knots (the fit points lie on that curve, at its knots).
  const SplineCase fitted = cases()[1];
  Shape s{"degree 3 with fit points besides its control points", false, nullptr, nullptr};
  s.entity = [fitted](double size, Xy centre) {
    const std::vector<Xy> control = placed(fitted, size, centre);
    std::vector<Xy> fit;
    for (size_t i = size_t(fitted.degree); i < control.size() + 1; ++i)
      if (i == size_t(fitted.degree) || fitted.knots[i] != fitted.knots[i - 1])
        fit.push_back(de_boor(fitted, control, std::min(fitted.knots[i], fitted.knots[control.size()] - 1e-12)));
    return spline_entity(fitted, control, fit);
  };
  s.pieces = out[1].pieces;
  out.push_back(s);
  for (Shape& other : other_shapes()) out.push_back(other);
  return out;
}

bool is_frame(QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; }
bool is_curve(QRgb c) { return qBlue(c) - qRed(c) > 60; }

class DrawnCurves : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_ = private_program_environment(tmp_);
  }
  // The testdata drawing `fixture`, copied into the test's folder as `dxf`,
  // saved by a hidden run as a 1200 x 600 picture: the picture, null where
  // the run failed.
  QImage fixture_picture(const std::string& fixture, const std::string& dxf) {
    const std::string png = dxf + ".png";
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/" + fixture, dxf);
    const int ended = run_program_to_end(env_, tmp_.path(),
                                         {"/h", "/ne", "/s=png", "/sz=1200x600", QString::fromStdString("/out=" + png),
                                          QString::fromStdString(dxf)});
    EXPECT_EQ(ended, 0) << fixture;
    if (ended != 0) return {};
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  }
  TempDir tmp_;
  QProcessEnvironment env_;
};

// Every shape at about 20, 200 and 2,000 pixels across: a curve's pixels
// (blue) lie within reach of its exact pieces and every part of them has a
// drawn pixel within 1.5 pixels; a filled region's pixels (green) lie inside
// its exact boundary or within reach of it, and every pixel inside farther
// than that is filled.
TEST_F(DrawnCurves, CurvesAndFillsLieOnTheirTrueShapeAtEverySize) {
  const std::vector<Shape> shapes = all_shapes();
  struct Drawing {
    double units;  // the shapes' size in drawing units
    int width, height;
    std::vector<size_t> shapes;
    bool apart;  // each in a cell of its own, else all at the frame's centre
  };
  std::vector<size_t> curves, fills, every;
  for (size_t k = 0; k < shapes.size(); ++k) {
    (shapes[k].filled ? fills : curves).push_back(k);
    every.push_back(k);
  }
  // The frame is about 3.6 pixels a unit at 640 x 480, 7.2 at 1280 x 960
  // and 16.9 at 3000 x 2250. Large curves share the frame's centre; large
  // fills (which would hide the others) are drawn one at a time.
  std::vector<Drawing> drawings = {{5.5, 640, 480, every, true}, {27.5, 1280, 960, every, true},
                                   {118, 3000, 2250, curves, false}};
  for (size_t k : fills) drawings.push_back({118, 3000, 2250, {k}, false});
  for (const Drawing& drawing : drawings) {
    SCOPED_TRACE(testing::Message() << drawing.units << " units"
                                    << (drawing.shapes.size() == 1 ? std::string(", ") + shapes[drawing.shapes[0]].what : ""));
    // Cells of 40 x 30 units, four by four.
    const auto centre_of = [&](size_t i) {
      return drawing.apart ? Xy{20.0 + 40.0 * double(i % 4), 15.0 + 30.0 * double(i / 4)} : Xy{80, 60};
    };
    std::string entities = frame_lines();
    std::vector<std::vector<std::vector<Xy>>> pieces;
    for (size_t i = 0; i < drawing.shapes.size(); ++i) {
      const Shape& shape = shapes[drawing.shapes[i]];
      entities += shape.entity(drawing.units, centre_of(i));
      pieces.push_back(shape.pieces(drawing.units, centre_of(i)));
    }
    const std::string dxf = tmp_.file("curves.dxf"), png = tmp_.file("curves.png");
    std::ofstream(dxf) << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$FILLMODE\n70\n1\n0\nENDSEC\n"
                       << "0\nSECTION\n2\nENTITIES\n" << entities << "0\nENDSEC\n0\nEOF\n";
    const QString sz = QString("/sz=%1x%2").arg(drawing.width).arg(drawing.height);
    ASSERT_EQ(run_program_to_end(env_, tmp_.path(),
                                 {"/h", "/ne", "/s=png", sz, QString::fromStdString("/out=" + png),
                                  QString::fromStdString(dxf)}),
              0);
    const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(drawing.width, drawing.height));
    const int w = image.width(), h = image.height();
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (is_frame(image.pixel(x, y))) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(right - left, w / 2) << "the frame is drawn";
    int pen = 0;
    while (top + pen < h && is_frame(image.pixel((left + right) / 2, top + pen))) ++pen;
    ASSERT_GE(pen, 1);
    const double reach = 1.5 + (pen - 1);
    const double sx = (right - left) / kFrameWidth, sy = (bottom - top) / kFrameHeight;
    auto to_pixel = [&](Xy p) { return Xy{left + p.x * sx, bottom - p.y * sy}; };
    // Each shape's pieces in pixels, points a tenth of a pixel apart at most.
    std::vector<std::vector<std::vector<Xy>>> traced(pieces.size());
    for (size_t k = 0; k < pieces.size(); ++k)
      for (const std::vector<Xy>& piece : pieces[k]) {
        std::vector<Xy> fine = {to_pixel(piece.front())};
        for (size_t i = 1; i < piece.size(); ++i) {
          const Xy a = to_pixel(piece[i - 1]), b = to_pixel(piece[i]);
          const int32_t n = std::max(1, int32_t(std::ceil(10 * std::hypot(b.x - a.x, b.y - a.y))));
          for (int32_t j = 1; j <= n; ++j) fine.push_back({a.x + (b.x - a.x) * j / n, a.y + (b.y - a.y) * j / n});
        }
        traced[k].push_back(fine);
      }
    // Pixels within reach of a curve, of a fill's boundary, and inside a
    // fill (by the crossings of its boundary along the pixel's row).
    std::vector<char> near_curve(size_t(w) * size_t(h), 0), near_edge(near_curve), inside(near_curve);
    const auto stamp = [&](std::vector<char>& mask, Xy s, double r) {
      for (int y = int(std::floor(s.y - r)); y <= int(std::ceil(s.y + r)); ++y)
        for (int x = int(std::floor(s.x - r)); x <= int(std::ceil(s.x + r)); ++x)
          if (x >= 0 && y >= 0 && x < w && y < h && std::hypot(x - s.x, y - s.y) <= r)
            mask[size_t(y) * size_t(w) + size_t(x)] = 1;
    };
    for (size_t k = 0; k < traced.size(); ++k) {
      const bool filled = shapes[drawing.shapes[k]].filled;
      for (const std::vector<Xy>& piece : traced[k])
        for (Xy s : piece) stamp(filled ? near_edge : near_curve, s, reach);
      if (!filled) continue;
      const std::vector<Xy>& loop = traced[k].front();
      for (int y = 0; y < h; ++y) {
        std::vector<double> crossings;
        for (size_t i = 0; i + 1 < loop.size(); ++i) {
          const Xy a = loop[i], b = loop[i + 1];
          if ((a.y <= y) != (b.y <= y)) crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
          for (int x = std::max(0, int(std::ceil(crossings[i]))); x <= std::min(w - 1, int(std::floor(crossings[i + 1]))); ++x)
            inside[size_t(y) * size_t(w) + size_t(x)] = 1;
      }
    }
    const auto is_fill = [](QRgb c) { return qGreen(c) - qRed(c) > 60 && qGreen(c) - qBlue(c) > 60; };
    int drawn = 0, astray = 0, filled_astray = 0, unfilled = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t at = size_t(y) * size_t(w) + size_t(x);
        const QRgb c = image.pixel(x, y);
        if (is_curve(c)) {
          ++drawn;
          if (near_curve[at] == 0 && astray++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << " lies off every curve";
        } else if (is_fill(c)) {
          if (inside[at] == 0 && near_edge[at] == 0 && filled_astray++ < 5)
            ADD_FAILURE() << "pixel " << x << ", " << y << " lies outside every fill";
        } else if (inside[at] != 0 && near_edge[at] == 0 && unfilled++ < 5) {
          ADD_FAILURE() << "pixel " << x << ", " << y << " inside a fill is not filled";
        }
      }
    const bool has_curve = std::any_of(drawing.shapes.begin(), drawing.shapes.end(), [&](size_t k) { return !shapes[k].filled; });
    EXPECT_EQ(drawn > 0, has_curve);
    EXPECT_EQ(astray, 0);
    EXPECT_EQ(filled_astray, 0);
    EXPECT_EQ(unfilled, 0);
    // Every part of each curve has a pixel of its colour within 1.5 pixels,
    // every part of a fill's boundary within the reach (a fill's edge runs
    // on its chords, within a pixel inside the true outline), where a
    // pixel's centre that near lies inside it (the tip of a sharp corner
    // holds none).
    for (size_t k = 0; k < traced.size(); ++k) {
      const bool filled = shapes[drawing.shapes[k]].filled;
      const double r = filled ? reach : 1.5;
      int uncovered = 0;
      for (const std::vector<Xy>& piece : traced[k])
        for (size_t i = 0; i < piece.size(); i += 10) {
          const Xy s = piece[i];
          bool covered = false, fillable = !filled;
          for (int y = int(std::floor(s.y - r)); y <= int(std::ceil(s.y + r)) && !covered; ++y)
            for (int x = int(std::floor(s.x - r)); x <= int(std::ceil(s.x + r)) && !covered; ++x) {
              if (x < 0 || y < 0 || x >= w || y >= h || std::hypot(x - s.x, y - s.y) > r) continue;
              covered = filled ? is_fill(image.pixel(x, y)) : is_curve(image.pixel(x, y));
              fillable = fillable || inside[size_t(y) * size_t(w) + size_t(x)] != 0;
            }
          if (!covered && fillable && uncovered++ < 3)
            ADD_FAILURE() << shapes[drawing.shapes[k]].what << ": nothing drawn near " << s.x << ", " << s.y;
        }
      EXPECT_EQ(uncovered, 0) << shapes[drawing.shapes[k]].what;
    }
  }
}

// ezdxf__VP4.dxf ($FILLMODE 1) holds a polyline whose half-circle segment
// (radius 30) is 4 units wide: the saved picture shows it as a filled band,
// a run of its colour across the band about 4/60 of the arc's height, where
// its outline alone gave two thin lines with white between.
TEST_F(DrawnCurves, AWidePolylineArcIsFilledAsSolidsAre) {
  const std::string dxf = tmp_.file("vp4.dxf"), png = tmp_.file("vp4.png");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__VP4.dxf", dxf);
  ASSERT_EQ(run_program_to_end(env_, tmp_.path(),
                               {"/h", "/ne", "/s=png", "/sz=800x600", QString::fromStdString("/out=" + png),
                                QString::fromStdString(dxf)}),
            0);
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  const auto cyan = [&](int x, int y) {
    const QRgb c = image.pixel(x, y);
    return qRed(c) < 100 && qGreen(c) > 150 && qBlue(c) > 150;
  };
  // The arc is the rightmost thing of its colour; its band's top and bottom
  // rows are found in the columns near its far side.
  int right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (cyan(x, y)) right = std::max(right, x);
  ASSERT_GT(right, 0);
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x <= right; ++x)
      if (cyan(x, y) && x > right - 120) top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GT(bottom - top, 40) << "the arc spans rows";
  const int middle = (top + bottom) / 2;
  int run = 0;
  for (int x = right; x >= 0 && cyan(x, middle); --x) ++run;
  EXPECT_GE(run, int(0.05 * (bottom - top))) << "a band, not an outline";
}

// The place in a picture of a frame of width x height units: its left and
// bottom pixel, pixels per unit, and the pen's width; false when no frame is
// drawn.
struct Frame {
  int left = 0, bottom = 0, pen = 0;
  double sx = 0, sy = 0;
};
bool find_frame(const QImage& image, double width, double height, Frame& f) {
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (is_frame(image.pixel(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right - left < image.width() / 2) return false;
  while (top + f.pen < image.height() && is_frame(image.pixel((left + right) / 2, top + f.pen))) ++f.pen;
  f.left = left;
  f.bottom = bottom;
  f.sx = (right - left) / width;
  f.sy = (bottom - top) / height;
  return f.pen >= 1;
}

// ezdxf's hatching of every HATCH of a drawing: one line per dash, "x1 y1 x2
// y2 spacing" (a dot as a dash of no length; spacing is the distance between
// the lines of the dash's family), and one per boundary edge, "edge x1 y1 x2
// y2".
constexpr const char* kEzdxfHatching = R"(
import sys
try:
    import ezdxf
    from ezdxf.render import hatching
except ImportError:
    print("MISSING python3-ezdxf")
    sys.exit(3)
doc = ezdxf.readfile(sys.argv[1])
for h in doc.modelspace().query("HATCH"):
    paths = hatching.hatch_boundary_paths(h)
    for path in paths:
        v = list(path.flattening(0.001))
        for a, b in zip(v, v[1:] + v[:1]):
            print("edge", a.x, a.y, b.x, b.y)
    for base in hatching.pattern_baselines(h):
        for line in hatching.hatch_paths(base, paths):
            for s, e in base.pattern_renderer(line.distance).render(line.start, line.end):
                print(s.x, s.y, e.x, e.y, abs(base.normal_distance))
)";

struct Dash {
  Xy a, b;
  double spacing;
};

struct Hatching {
  std::vector<Dash> dashes;
  std::vector<std::pair<Xy, Xy>> edges;
};

Hatching ezdxf_hatching(const std::string& dxf) {
  QProcess python;
  python.start("/usr/bin/python3", {"-c", kEzdxfHatching, QString::fromStdString(dxf)});
  python.waitForFinished(120000);
  const QByteArray out = python.readAllStandardOutput();
  EXPECT_NE(python.exitCode(), 3) << "Debian package python3-ezdxf is missing (scripts/deps.sh installs it)";
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  Hatching hatching;
  std::istringstream in(out.toStdString());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Dash d{};
    if (line.rfind("edge ", 0) == 0) {
      std::string word;
      if (fields >> word >> d.a.x >> d.a.y >> d.b.x >> d.b.y) hatching.edges.push_back({d.a, d.b});
    } else if (fields >> d.a.x >> d.a.y >> d.b.x >> d.b.y >> d.spacing) {
      hatching.dashes.push_back(d);
    }
  }
  return hatching;
}

// The distance from p to the segment from a to b.
double to_segment(Xy p, Xy a, Xy b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

}  // namespace

// The six patterned hatches of ACadSharp's sample drawing (ANSI31, AR-PARQ1
// and four patterns of 55 to 232 lines), each with its pattern lines
// stored: every pixel drawn in the hatches' colour lies on a dash ezdxf
// computes from those lines (within 1.5 pixels and the pen's extra width),
// and every dash of a family whose lines lie at least three pixels apart is
// covered along its length. Before, ANSI31 came out as a dense fill of the
// engine's own spacing and the others as the engine's grid or diagonals.
TEST_F(DrawnCurves, HatchPatternsAreDrawnFromTheLinesTheHatchStores) {
  const std::string dxf = tmp_.file("patterns.dxf"), png = tmp_.file("patterns.png");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/hatch/acadsharp_patterns.dxf", dxf);
  ASSERT_EQ(run_program_to_end(env_, tmp_.path(),
                               {"/h", "/ne", "/s=png", "/sz=2000x1000", QString::fromStdString("/out=" + png),
                                QString::fromStdString(dxf)}),
            0);
  const Hatching hatching = ezdxf_hatching(dxf);
  const std::vector<Dash>& dashes = hatching.dashes;
  ASSERT_GT(dashes.size(), 1000u);
  ASSERT_GE(hatching.edges.size(), 6u);
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  Frame f;
  ASSERT_TRUE(find_frame(image, 120, 60, f)) << "the frame is drawn";
  const double reach = 1.5 + (f.pen - 1);
  auto to_pixel = [&](Xy p) { return Xy{f.left + p.x * f.sx, f.bottom - p.y * f.sy}; };
  const int w = image.width(), h = image.height();
  // A pattern line that runs along the boundary is drawn or left out by
  // where the two hatchers put a crossing exactly at an edge's end: the
  // pixels within reach of the boundary are not judged.
  std::vector<char> on_boundary(size_t(w) * size_t(h), 0);
  for (const auto& [ea, eb] : hatching.edges) {
    const Xy a = to_pixel(ea), b = to_pixel(eb);
    for (int y = int(std::floor(std::min(a.y, b.y) - reach)); y <= int(std::ceil(std::max(a.y, b.y) + reach)); ++y)
      for (int x = int(std::floor(std::min(a.x, b.x) - reach)); x <= int(std::ceil(std::max(a.x, b.x) + reach)); ++x)
        if (x >= 0 && y >= 0 && x < w && y < h && to_segment(Xy{double(x), double(y)}, a, b) <= reach)
          on_boundary[size_t(y) * size_t(w) + size_t(x)] = 1;
  }
  auto judged = [&](double x, double y) {
    const int ix = int(std::lround(x)), iy = int(std::lround(y));
    return ix < 0 || iy < 0 || ix >= w || iy >= h || on_boundary[size_t(iy) * size_t(w) + size_t(ix)] == 0;
  };
  std::vector<char> near(size_t(w) * size_t(h), 0);
  for (const Dash& d : dashes) {
    const Xy a = to_pixel(d.a), b = to_pixel(d.b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const int steps = std::max(1, int(length * 4));
    for (int i = 0; i <= steps; ++i) {
      const Xy s{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps};
      for (int y = int(std::floor(s.y - reach)); y <= int(std::ceil(s.y + reach)); ++y)
        for (int x = int(std::floor(s.x - reach)); x <= int(std::ceil(s.x + reach)); ++x)
          if (x >= 0 && y >= 0 && x < w && y < h && std::hypot(x - s.x, y - s.y) <= reach)
            near[size_t(y) * size_t(w) + size_t(x)] = 1;
    }
  }
  int drawn = 0, astray = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (is_curve(image.pixel(x, y))) {
        ++drawn;
        if (near[size_t(y) * size_t(w) + size_t(x)] == 0 && judged(x, y) && astray++ < 5)
          ADD_FAILURE() << "pixel " << x << ", " << y << " lies on no dash of the patterns";
      }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(astray, 0);
  // Coverage: points a pixel apart along each dash, leaving a pixel and a
  // half at its ends (where it meets the boundary or the next gap).
  int samples = 0, uncovered = 0;
  for (const Dash& d : dashes) {
    if (d.spacing * f.sx < 3.0) continue;
    const Xy a = to_pixel(d.a), b = to_pixel(d.b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    for (double t = 1.5; t <= length - 1.5; t += 1.0) {
      const Xy s{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length};
      if (!judged(s.x, s.y)) continue;
      bool covered = false;
      for (int y = int(std::floor(s.y - 1.5)); y <= int(std::ceil(s.y + 1.5)) && !covered; ++y)
        for (int x = int(std::floor(s.x - 1.5)); x <= int(std::ceil(s.x + 1.5)) && !covered; ++x)
          covered = x >= 0 && y >= 0 && x < w && y < h && std::hypot(x - s.x, y - s.y) <= 1.5 &&
                    is_curve(image.pixel(x, y));
      ++samples;
      if (!covered && uncovered++ < 5) ADD_FAILURE() << "dash point " << s.x << ", " << s.y << " is not drawn";
    }
  }
  EXPECT_GT(samples, 10000);
  EXPECT_EQ(uncovered, 0);
}

// testdata/draw_order/draw_order.dxf (see make_draw_order.py beside it): a
// block draws its wipe-out first and its blue line and circle after it, a
// table cell's block its cyan fill first and its blue text after it, and the
// sort table puts the first of two such doors beneath the green wall. What
// the file draws after a wipe-out or fill shows: the doors' lines and the
// cell's text are drawn, the wall shows across the first door and is wiped
// out across the second. Before, every plane was painted again over
// everything (no blue at all) and the wall crossed both doors.
TEST_F(DrawnCurves, WipeOutsAndFillsHideOnlyWhatTheFileDrawsBeforeThem) {
  const std::string dxf = tmp_.file("order.dxf");
  const QImage image = fixture_picture("draw_order/draw_order.dxf", dxf);
  ASSERT_FALSE(image.isNull());
  Frame f;
  ASSERT_TRUE(find_frame(image, 120, 60, f)) << "the frame is drawn";
  const auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; };
  const auto green = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100; };
  // Pixels of a colour inside the drawing's box from (x0, y0) to (x1, y1).
  const auto count = [&](auto is, double x0, double y0, double x1, double y1) {
    int n = 0;
    for (int y = int(f.bottom - y1 * f.sy); y <= int(f.bottom - y0 * f.sy); ++y)
      for (int x = int(f.left + x0 * f.sx); x <= int(f.left + x1 * f.sx); ++x)
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && is(image.pixel(x, y))) ++n;
    return n;
  };
  const double line_pixels = 16 * f.sx;  // the door's line, 16 units long
  EXPECT_GT(count(blue, 10, 30, 30, 40), line_pixels) << "the first door's line and circle";
  EXPECT_GT(count(blue, 40, 30, 60, 40), line_pixels) << "the second door's line and circle";
  EXPECT_GT(count(blue, 80, 30, 110, 40), 20) << "the cell's text on its fill";
  EXPECT_GT(count(green, 12, 33, 28, 37), 0.8 * line_pixels) << "the wall across the door beneath it";
  EXPECT_EQ(count(green, 43, 33, 57, 37), 0) << "the wall wiped out across the door above it";
  EXPECT_GT(count(green, 31, 33, 39, 37), 0.8 * 8 * f.sx) << "the wall between the doors";
}

// testdata/mline/mlines.dxf (see make_mlines.py beside it): a multi-line of
// a three-element style (blue, green, blue) with a corner, and one of the
// standard style scaled by 8. Every pixel drawn in the multi-lines' colours
// lies on a line of ezdxf's exploding of them (within 1.5 pixels and the
// pen's extra width), each of those lines is drawn along its length, and
// the middle element is drawn in its own colour. Before, only the reference
// line was drawn.
TEST_F(DrawnCurves, MultiLinesDrawTheElementsOfTheirStyle) {
  const std::string dxf = tmp_.file("mlines.dxf");
  const QImage image = fixture_picture("mline/mlines.dxf", dxf);
  ASSERT_FALSE(image.isNull());
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import sys, ezdxf\n"
                "for m in ezdxf.readfile(sys.argv[1]).modelspace().query('MLINE'):\n"
                "    for v in m.virtual_entities():\n"
                "        if v.dxftype() == 'LINE':\n"
                "            print(v.dxf.start.x, v.dxf.start.y, v.dxf.end.x, v.dxf.end.y, v.dxf.color)\n",
                QString::fromStdString(dxf)});
  ASSERT_TRUE(python.waitForFinished(120000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  struct Element {
    Xy a, b;
    int colour;
  };
  std::vector<Element> lines;
  std::istringstream in(python.readAllStandardOutput().toStdString());
  Element e{};
  while (in >> e.a.x >> e.a.y >> e.b.x >> e.b.y >> e.colour) lines.push_back(e);
  ASSERT_EQ(lines.size(), 8u) << "three elements over two segments, two over one";
  Frame f;
  ASSERT_TRUE(find_frame(image, 120, 60, f)) << "the frame is drawn";
  const double reach = 1.5 + (f.pen - 1);
  auto to_pixel = [&](Xy p) { return Xy{f.left + p.x * f.sx, f.bottom - p.y * f.sy}; };
  const auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; };
  const auto green = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100; };
  int drawn = 0, astray = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (!blue(c) && !green(c)) continue;
      ++drawn;
      double nearest = 1e9;
      for (const Element& l : lines) nearest = std::min(nearest, to_segment(Xy{double(x), double(y)}, to_pixel(l.a), to_pixel(l.b)));
      if (nearest > reach && astray++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << " lies on no element";
    }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(astray, 0);
  for (const Element& l : lines) {
    const Xy a = to_pixel(l.a), b = to_pixel(l.b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    int uncovered = 0, wrong_colour = 0;
    for (double t = 2; t <= length - 2; t += 1) {
      const Xy s{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length};
      bool covered = false, in_green = false;
      for (int y = int(std::floor(s.y - 1.5)); y <= int(std::ceil(s.y + 1.5)); ++y)
        for (int x = int(std::floor(s.x - 1.5)); x <= int(std::ceil(s.x + 1.5)); ++x) {
          if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || std::hypot(x - s.x, y - s.y) > 1.5) continue;
          const QRgb c = image.pixel(x, y);
          covered = covered || blue(c) || green(c);
          in_green = in_green || green(c);
        }
      if (!covered) ++uncovered;
      if ((l.colour == 3) != in_green) ++wrong_colour;
    }
    EXPECT_EQ(uncovered, 0) << l.a.x << "," << l.a.y << " to " << l.b.x << "," << l.b.y;
    EXPECT_EQ(wrong_colour, 0) << l.a.x << "," << l.a.y << " to " << l.b.x << "," << l.b.y;
  }
}

// A multi-line draws what its style adds to the elements' lines, as ezdxf
// explodes it: the fill beneath the lines (in the style's fill colour), the
// miter lines, a square start cap, a round end cap with its inner arc, and
// round caps that turn half in one element's colour and half in the
// other's. Every pixel in a line colour lies on one of ezdxf's lines or
// arcs, each of those is drawn along its length in its element's colour,
// and the yellow fill covers the inside of ezdxf's fill outline and nothing
// outside it. Before, only the elements' lines were drawn.
TEST_F(DrawnCurves, MultiLinesDrawTheirCapsMitersAndFill) {
  const std::string dxf = tmp_.file("caps.dxf");
  const QImage image = fixture_picture("mline/mline_caps.dxf", dxf);
  ASSERT_FALSE(image.isNull());
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import sys, math, ezdxf\n"
                "from ezdxf import path\n"
                "for m in ezdxf.readfile(sys.argv[1]).modelspace().query('MLINE'):\n"
                "    for v in m.virtual_entities():\n"
                "        t = v.dxftype()\n"
                "        if t == 'LINE':\n"
                "            print('L', v.dxf.start.x, v.dxf.start.y, v.dxf.end.x, v.dxf.end.y, v.dxf.color)\n"
                "        elif t == 'ARC':\n"
                "            print('A', v.dxf.center.x, v.dxf.center.y, v.dxf.radius, v.dxf.start_angle,\n"
                "                  v.dxf.end_angle, v.dxf.color)\n"
                "        elif t == 'HATCH':\n"
                "            for p in path.make_path(v).flattening(0.01):\n"
                "                print('F', p.x, p.y, 0, 0, v.dxf.color)\n",
                QString::fromStdString(dxf)});
  ASSERT_TRUE(python.waitForFinished(120000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  struct Line {
    Xy a, b;
    int colour;
  };
  struct Arc {
    Xy centre;
    double radius, from, to;  // degrees, counter-clockwise
    int colour;
  };
  std::vector<Line> lines;
  std::vector<Arc> arcs;
  std::vector<Xy> fill;
  std::istringstream in(python.readAllStandardOutput().toStdString());
  std::string kind;
  while (in >> kind) {
    if (kind == "A") {
      Arc a{};
      in >> a.centre.x >> a.centre.y >> a.radius >> a.from >> a.to >> a.colour;
      arcs.push_back(a);
    } else {
      Line l{};
      in >> l.a.x >> l.a.y >> l.b.x >> l.b.y >> l.colour;
      if (kind == "L") lines.push_back(l);
      if (kind == "F") fill.push_back(l.a);
    }
  }
  ASSERT_EQ(lines.size(), 14u);
  ASSERT_EQ(arcs.size(), 6u);
  ASSERT_GT(fill.size(), 20u);
  Frame f;
  ASSERT_TRUE(find_frame(image, 120, 60, f)) << "the frame is drawn";
  const double reach = 1.5 + (f.pen - 1);
  auto to_pixel = [&](Xy p) { return Xy{f.left + p.x * f.sx, f.bottom - p.y * f.sy}; };
  auto from_pixel = [&](double x, double y) { return Xy{(x - f.left) / f.sx, (f.bottom - y) / f.sy}; };
  // The colours by number: 3 green, 4 cyan, 5 blue, 6 magenta, 2 yellow.
  auto colour_of = [](QRgb c) {
    const bool r = qRed(c) > 150, g = qGreen(c) > 150, b = qBlue(c) > 150;
    const bool r0 = qRed(c) < 100, g0 = qGreen(c) < 100, b0 = qBlue(c) < 100;
    if (r0 && g && b0) return 3;
    if (r0 && g && b) return 4;
    if (r0 && g0 && b) return 5;
    if (r && g0 && b) return 6;
    if (r && g && b0) return 2;
    return 0;
  };
  auto arc_point = [&](const Arc& a, double degrees) {
    const double t = degrees * M_PI / 180;
    return to_pixel(Xy{a.centre.x + a.radius * std::cos(t), a.centre.y + a.radius * std::sin(t)});
  };
  auto to_arc = [&](Xy p, const Arc& a) {
    double nearest = 1e9;
    for (double d = a.from; d <= a.to; d += 0.25) {
      const Xy q = arc_point(a, d);
      nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
    }
    return nearest;
  };
  int drawn = 0, astray = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int c = colour_of(image.pixel(x, y));
      if (c == 0 || c == 2) continue;
      ++drawn;
      double nearest = 1e9;
      const Xy p{double(x), double(y)};
      for (const Line& l : lines) nearest = std::min(nearest, to_segment(p, to_pixel(l.a), to_pixel(l.b)));
      for (const Arc& a : arcs) nearest = std::min(nearest, to_arc(p, a));
      if (nearest > reach && astray++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << " lies on no line or arc";
    }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(astray, 0);
  // Along each line and arc, its own colour within 1.5 pixels.
  auto covered_in = [&](Xy s, int colour) {
    for (int y = int(std::floor(s.y - 1.5)); y <= int(std::ceil(s.y + 1.5)); ++y)
      for (int x = int(std::floor(s.x - 1.5)); x <= int(std::ceil(s.x + 1.5)); ++x)
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && std::hypot(x - s.x, y - s.y) <= 1.5 &&
            colour_of(image.pixel(x, y)) == colour)
          return true;
    return false;
  };
  for (const Line& l : lines) {
    const Xy a = to_pixel(l.a), b = to_pixel(l.b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    int missing = 0;
    for (double t = 3; t <= length - 3; t += 1)
      if (!covered_in(Xy{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length}, l.colour)) ++missing;
    EXPECT_EQ(missing, 0) << "line " << l.a.x << "," << l.a.y << " to " << l.b.x << "," << l.b.y;
  }
  for (const Arc& a : arcs) {
    const double step = 180 / (M_PI * a.radius * f.sx);  // about a pixel
    int missing = 0;
    for (double d = a.from + 8; d <= a.to - 8; d += step)
      if (!covered_in(arc_point(a, d), a.colour)) ++missing;
    EXPECT_EQ(missing, 0) << "arc round " << a.centre.x << "," << a.centre.y << " radius " << a.radius;
  }
  // The fill: yellow inside ezdxf's outline away from its lines, nowhere
  // outside it.
  auto inside = [&](Xy p) {
    bool in = false;
    for (size_t i = 0, j = fill.size() - 1; i < fill.size(); j = i++)
      if ((fill[i].y > p.y) != (fill[j].y > p.y) &&
          p.x < (fill[j].x - fill[i].x) * (p.y - fill[i].y) / (fill[j].y - fill[i].y) + fill[i].x)
        in = !in;
    return in;
  };
  auto to_outline = [&](Xy p) {
    double nearest = 1e9;
    for (size_t i = 0, j = fill.size() - 1; i < fill.size(); j = i++)
      nearest = std::min(nearest, to_segment(to_pixel(p), to_pixel(fill[j]), to_pixel(fill[i])));
    return nearest;
  };
  int yellow_outside = 0, yellow = 0, unfilled = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Xy p = from_pixel(x, y);
      const int c = colour_of(image.pixel(x, y));
      if (c == 2) ++yellow;
      if (to_outline(p) <= reach) continue;
      if (c == 2 && !inside(p)) ++yellow_outside;
      if (c == 0 && inside(p)) {
        double nearest = 1e9;
        for (const Line& l : lines) nearest = std::min(nearest, to_segment(Xy{double(x), double(y)}, to_pixel(l.a), to_pixel(l.b)));
        for (const Arc& a : arcs) nearest = std::min(nearest, to_arc(Xy{double(x), double(y)}, a));
        if (nearest > reach) ++unfilled;
      }
    }
  EXPECT_GT(yellow, 1000);
  EXPECT_EQ(yellow_outside, 0);
  EXPECT_EQ(unfilled, 0);
}

// testdata/mline/mline_breaks.dxf (see make_mline_breaks.py beside it):
// multi-lines whose element parameters break their elements' lines and
// whose area-fill parameters break their fill. The lines drawn, worked by
// hand from the parameters (each a distance along its segment from where
// the element meets the vertex's miter): every pixel in an element's
// colour lies on one of them, each is drawn along its length, the gaps
// stay empty, and the fill covers its two pieces and not the gap between.
// Before, every element was drawn whole and the fill was one piece.
TEST_F(DrawnCurves, MultiLinesBreakTheirElementsAndFillWhereTheirParametersSay) {
  const std::string dxf = tmp_.file("breaks.dxf");
  const QImage image = fixture_picture("mline/mline_breaks.dxf", dxf);
  ASSERT_FALSE(image.isNull());
  Frame f;
  ASSERT_TRUE(find_frame(image, 120, 60, f)) << "the frame is drawn";
  const double reach = 1.5 + (f.pen - 1);
  auto to_pixel = [&](Xy p) { return Xy{f.left + p.x * f.sx, f.bottom - p.y * f.sy}; };
  const auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; };
  const auto green = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100; };
  const auto yellow = [](QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 100; };
  struct Line {
    Xy a, b;
    bool green;
  };
  const Line lines[] = {
      {{10, 32}, {20, 32}, false},  {{25, 32}, {48, 32}, false},  {{48, 35}, {48, 50}, false},
      {{10, 28}, {52, 28}, true},   {{52, 28}, {52, 33}, true},   {{52, 36}, {52, 50}, true},
      {{65, 18}, {110, 18}, false}, {{65, 12}, {110, 12}, false},
  };
  int drawn = 0, astray = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (!blue(c) && !green(c)) continue;
      ++drawn;
      double nearest = 1e9;
      for (const Line& l : lines)
        if (l.green == green(c)) nearest = std::min(nearest, to_segment(Xy{double(x), double(y)}, to_pixel(l.a), to_pixel(l.b)));
      if (nearest > reach && astray++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << " lies on no drawn stretch";
    }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(astray, 0);
  for (const Line& l : lines) {
    const Xy a = to_pixel(l.a), b = to_pixel(l.b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    int uncovered = 0;
    for (double t = 3; t <= length - 3; t += 1) {
      const Xy s{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length};
      bool covered = false;
      for (int y = int(std::floor(s.y - 1.5)); y <= int(std::ceil(s.y + 1.5)); ++y)
        for (int x = int(std::floor(s.x - 1.5)); x <= int(std::ceil(s.x + 1.5)); ++x)
          if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && std::hypot(x - s.x, y - s.y) <= 1.5)
            covered = covered || (l.green ? green(image.pixel(x, y)) : blue(image.pixel(x, y)));
      if (!covered) ++uncovered;
    }
    EXPECT_EQ(uncovered, 0) << l.a.x << "," << l.a.y << " to " << l.b.x << "," << l.b.y;
  }
  // Yellow pixels in a box of the drawing (inside its edges by a unit).
  const auto yellows = [&](double x0, double y0, double x1, double y1) {
    int n = 0, all = 0;
    for (int y = int(std::ceil(f.bottom - (y1 - 1) * f.sy)); y <= int(f.bottom - (y0 + 1) * f.sy); ++y)
      for (int x = int(std::ceil(f.left + (x0 + 1) * f.sx)); x <= int(f.left + (x1 - 1) * f.sx); ++x, ++all)
        if (yellow(image.pixel(x, y))) ++n;
    return std::make_pair(n, all);
  };
  const auto first = yellows(65, 12, 75, 18), gap = yellows(75, 12, 85, 18), second = yellows(85, 12, 110, 18);
  EXPECT_GT(first.second, 0);
  EXPECT_EQ(first.first, first.second) << "the fill before its break";
  EXPECT_EQ(gap.first, 0) << "the fill's break";
  EXPECT_EQ(second.first, second.second) << "the fill after its break";
}

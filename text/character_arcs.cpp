#include "text/character_arcs.h"

#include <algorithm>
#include <cmath>

#include "database/add_points_lines.h"
#include "database/circles_through_points.h"
#include "database/local_frames.h"
#include "geometry/plane_geometry.h"
#include "geometry/shared_constants.h"
#include "runtime/upcalls.h"
#include "text/character_strokes.h"
#include "text/line_state.h"
#include "text/text_widths.h"
#include "text/upcalls.h"

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr double kNoRadius = 1e-12;
constexpr int32_t kDefaultSegments = 25;
constexpr int32_t kMostPrintedSegments = 360;

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// Restores the dash continuation mode on every way out.
class KeepDashContinuation {
 public:
  KeepDashContinuation() : kept_(LINCOQ()) {
    int32_t on = 1;
    LINCON(on);
  }
  ~KeepDashContinuation() { LINCON(kept_); }

 private:
  int32_t kept_;
};

// A point of the arc in the text's local units to drawing coordinates: x
// through the x factor q, then the text transform and the origin.
Point to_drawing(double px, double py, double q, int32_t transform, double ox, double oy) {
  double x = px * q, y = py;
  if (transform == 1) SYMTRA(x, y, x, y);
  return {x + ox, y + oy};
}

// The segment count: an explicit count of 1..24 as it is; otherwise a chord
// of about the tolerance, at most the count on screen (3 times as many, at
// most 360, while printing), never more than one per degree, in a multiple
// of m.
int32_t segment_count(int32_t segments, double sweep, double radius, double tolerance, int32_t m) {
  const int32_t asked = segments == 0 ? kDefaultSegments : segments;
  if (asked >= 1 && asked <= 24) return asked;
  const double steps = tolerance > 0.0 ? std::fabs(sweep) * radius / tolerance : 1e9;
  const int32_t nn = static_cast<int32_t>(std::min(steps, 1e9)) + 2;
  int32_t n = print_running() != 0 ? std::min(3 * nn, kMostPrintedSegments) : std::min(asked, nn);
  const int32_t degrees = static_cast<int32_t>(std::fabs(sweep) * kDegrees);
  if (n > degrees) n = degrees;
  return ((n - 1) / m + 1) * m;
}

// While a block reference is exploded: the arc's points become drawing
// points and the arc a circle or arc entity (end to start when mirrored).
void add_arc_entity(const Point* p, double q, int32_t transform, double ox, double oy, int32_t segments,
                    int32_t mode) {
  int32_t number[4] = {};
  for (int32_t i = 0; i < 4; ++i) {
    const Point d = to_drawing(p[i].x, p[i].y, q, transform, ox, oy);
    double x = d.x, y = d.y, z = 0.0;
    SYMGLO(x, y, z);
    float tolerance = -0.01f;
    GSETPT(x, y, z, number[i], tolerance);
  }
  int32_t centre = number[0], start = number[1], end = number[2], fourth = number[3];
  if (q < 0.0) std::swap(start, end);
  int32_t made = 0, flag = -1, count = segments, ratio = mode;
  XJCAD1(centre, start, end, fourth, count, ratio, made, flag);
}

}  // namespace

void SYMCIR(int32_t& previous_x, int32_t& previous_y, int32_t* X, int32_t* Y, double& x, double& y, double& z,
            double& x_step, double& y_step, int32_t& transform, int32_t& segments, int32_t& mode) {
  KeepDashContinuation continuation;
  if (y_step == 0.0) return;
  const double q = x_step / y_step;
  const double tolerance = display_scale_unit() * arc_coarseness();
  XJCLIP.margin = tolerance;
  const double ratio = mode / 10000.0;
  if (mode == kCircularArcs) {
    X[3] = X[1];
    Y[3] = Y[1];
  }
  Point p[4];
  for (int32_t i = 0; i < 4; ++i) p[i] = {X[i] * y_step, Y[i] * y_step};
  if (explode_running() != 0) add_arc_entity(p, q, transform, x, y, segments, mode);

  const bool full = X[1] == X[2] && Y[1] == Y[2];
  const bool forward = full || (previous_x == X[1] && previous_y == Y[1]);
  Point start = forward ? p[1] : p[2];
  Point end = forward ? p[2] : p[1];

  double d = 0.0, phi = 0.0;
  DISANG(p[0].x, p[0].y, start.x, start.y, d, phi);
  if (d < kNoRadius) return;
  double s = 0.0, c = 1.0;
  int32_t unturned = 0;
  Q_SINCOS(phi, s, c, unturned);

  double rx = d, ry = d * ratio;
  double rmax = std::max(rx, ry);
  double sweep = kTwoPi;
  int32_t m = 6;
  bool spiral = false;
  double w = d;
  if (!full) {
    m = 2;
    PROANG(p[1].x, p[1].y, p[2].x, p[2].y, p[0].x, p[0].y, sweep);
    w = PTDIS(p[0].x, p[0].y, end.x, end.y);
    if (std::fabs(w - d) < 0.1 * tolerance) w = d;
    rmax = std::max(rmax, w);
    const long degrees = std::lround(std::fabs(sweep) * kDegrees);
    if (degrees == 90 || degrees == 270)
      ry = w;
    else
      spiral = true;
    if (!forward) sweep = -sweep;
  }
  const int32_t n = segment_count(segments, sweep, rmax, tolerance, m);
  if (n < 1) return;
  const double grow = spiral ? (w - d) / n : 0.0;

  Point from = to_drawing(start.x, start.y, q, transform, x, y);
  LINSTS(from.x, from.y, z);
  const double delta = sweep / n, cd = std::cos(delta), sd = std::sin(delta);
  double vx = 1.0, vy = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    const double turned = vx * cd - vy * sd;
    vy = vx * sd + vy * cd;
    vx = turned;
    rx += grow;
    ry += grow;
    double lx = vx * rx, ly = vy * ry;
    if (unturned != 1) {
      const double t = lx * c - ly * s;
      ly = lx * s + ly * c;
      lx = t;
    }
    Point to = to_drawing(p[0].x + lx, p[0].y + ly, q, transform, x, y);
    if (XJCLIP.vertices != 0) {
      int32_t new_line = 0;
      DRWLNS(from.x, from.y, to.x, to.y, new_line);
    } else {
      DRAWAS(to.x, to.y, z);
    }
    from = to;
  }
}

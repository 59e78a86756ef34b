// Cubic Bezier curves (BZ absolute, BR relative) as strokes of points along
// the curve: the pen and three control points per curve, evaluated by the
// B-spline evaluator, more points the larger the curve.
#include <algorithm>
#include <cmath>

#include "dwgread/upcalls.h"
#include "plotimport/hpgl_interpreter.h"

namespace {

// The points to draw a curve of the size (user units) with.
int32_t point_count(double size, bool relative) {
  const double limits[5] = {8, relative ? 40.0 : 32.0, relative ? 200.0 : 160.0, relative ? 400.0 : 320.0,
                            relative ? 800.0 : 640.0};
  const int32_t counts[5] = {6, 10, 20, 30, 40};
  for (int32_t i = 0; i < 5; ++i)
    if (size < limits[i]) return counts[i];
  return 50;
}

void bezier_curves(bool relative) {
  double control[12] = {S.pen_x, S.pen_y, 0};
  double out[3 * 50];
  while (read_params(6) >= 1) {
    const double* p = S.par_real;
    const double size = relative ? std::max(std::fabs(p[4]), std::fabs(p[5]))
                                 : std::max(std::fabs(p[0] - p[4]), std::fabs(p[1] - p[5]));
    for (int32_t k = 0; k < 3; ++k) {
      double x = 0, y = 0;
      transform_point(p[2 * k], p[2 * k + 1], x, y, relative ? 0 : 1);
      control[3 * (k + 1)] = relative ? S.pen_x + x : x;
      control[3 * (k + 1) + 1] = relative ? S.pen_y + y : y;
      control[3 * (k + 1) + 2] = 0;
    }
    int32_t n = 4, m = point_count(size, relative);
    bspline_points(control, n, out, m);
    // The first point is the pen, which the stroke already holds.
    if (S.pen_down != 0 || S.poly_mode != 0)
      for (int32_t j = 1; j < m; ++j) add_path_point(out[3 * j], out[3 * j + 1], 0, 0);
    S.pen_x = control[9];
    S.pen_y = control[10];
    control[0] = S.pen_x;
    control[1] = S.pen_y;
  }
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
}

}  // namespace

void cmd_bz() { bezier_curves(false); }
void cmd_br() { bezier_curves(true); }

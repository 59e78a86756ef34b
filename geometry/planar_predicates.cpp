/*
 * Answers yes-or-no questions about 2-D points and axis-parallel boxes with plain comparisons and
 * one cross-product sum. The segment test relies on the collinearity test, and box containment
 * puts each corner of one box through the point test. Nothing is kept between calls, so the
 * functions can be called in any order.
 */
#include "geometry/planar_predicates.h"

#include <algorithm>
#include <cmath>

int32_t pt_collinear(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Twice the signed area, summed in this order so that results stay
  // bit-for-bit the same as the callers have always seen them.
  const double s = (x1 * y2 - y1 * x2) + (x3 * y1 - y3 * x1) + (y3 * x2 - x3 * y2);
  return std::fabs(s) < 1e-20 ? 1 : 0;
}

namespace {
// 1 when a and b have strictly opposite signs (one below 0, the other above).
bool opposite_signs(double a, double b) { return (a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0); }
}  // namespace

int32_t pt_on_segment(double x0, double y0, double x1, double y1, double x2, double y2) {
  // Exact end matches are settled first, so a segment shrunk to one point reports 2 for that point
  // and never 3.
  if (x0 == x1 && y0 == y1) return 2;
  if (x0 == x2 && y0 == y2) return 3;
  if (!pt_collinear(x0, y0, x1, y1, x2, y2)) return 0;
  if (opposite_signs(x0 - x1, x0 - x2)) return 1;
  // y decides where x cannot: on a vertical segment both x differences are 0 and have no opposite
  // signs. For (1, 0) against (1, -1)-(1, 1) the y differences are 1 and -1, which gives 1.
  if (opposite_signs(y0 - y1, y0 - y2)) return 1;
  return 0;
}

int32_t box_overlap(double xmin1, double ymin1, double xmax1, double ymax1, double xmin2,
                    double ymin2, double xmax2, double ymax2) {
  return (std::max(xmin1, xmin2) <= std::min(xmax1, xmax2) &&
          std::max(ymin1, ymin2) <= std::min(ymax1, ymax2))
             ? 1
             : 0;
}

void box_overlap_ref(double& xmin1, double& ymin1, double& xmax1, double& ymax1, double& xmin2,
                     double& ymin2, double& xmax2, double& ymax2, int32_t& result) {
  result = box_overlap(xmin1, ymin1, xmax1, ymax1, xmin2, ymin2, xmax2, ymax2);
}

int32_t pt_in_box(const PlanarPoint& point, const PlanarBox& box) {
  return (box.xmin <= point.x && point.x <= box.xmax && box.ymin <= point.y &&
          point.y <= box.ymax)
             ? 1
             : 0;
}

int32_t box_inside_box(const PlanarBox& box1, const PlanarBox& box2) {
  const PlanarPoint corners[4] = {{box1.xmin, box1.ymin, 0.0},
                                  {box1.xmin, box1.ymax, 0.0},
                                  {box1.xmax, box1.ymax, 0.0},
                                  {box1.xmax, box1.ymin, 0.0}};
  for (const PlanarPoint& corner : corners) {
    if (!pt_in_box(corner, box2)) return 0;
  }
  return 1;
}

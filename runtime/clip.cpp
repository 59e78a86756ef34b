#include "runtime/clip.h"

#include "runtime/upcalls.h"

namespace {
struct ClipRect {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
} clip_rect;

// Clips the segment against low <= u <= high along one axis; u are the
// coordinates on that axis, v on the other. false when both ends lie outside
// on the same side.
bool clip_axis(double& u1, double& v1, double& u2, double& v2, double low, double high) {
  int side1 = u1 < low ? -1 : (u1 > high ? 1 : 0);
  int side2 = u2 < low ? -1 : (u2 > high ? 1 : 0);
  if (side1 != 0 && side1 == side2) return false;
  if (side1 != 0) {
    double bound = side1 < 0 ? low : high;
    v1 = v1 + (v2 - v1) * (bound - u1) / (u2 - u1);
    u1 = bound;
  }
  if (side2 != 0) {
    double bound = side2 < 0 ? low : high;
    v2 = v2 + (v1 - v2) * (bound - u2) / (u1 - u2);
    u2 = bound;
  }
  return true;
}
}  // namespace

void clip_set_rect(double& xmin, double& ymin, double& xmax, double& ymax) {
  clip_rect = {xmin, ymin, xmax, ymax};
}

bool clip_rect_holds(double x, double y) {
  return !(x < clip_rect.xmin) && !(x > clip_rect.xmax) && !(y < clip_rect.ymin) && !(y > clip_rect.ymax);
}

void clip_segment(double& x1, double& y1, double& x2, double& y2, int32_t& visible) {
  if (print_job_printing()) {
    visible = 1;
    return;
  }
  visible = 0;
  if (!clip_axis(x1, y1, x2, y2, clip_rect.xmin, clip_rect.xmax)) return;
  if (!clip_axis(y1, x1, y2, x2, clip_rect.ymin, clip_rect.ymax)) return;
  visible = 1;
}

#pragma once
// Extents of entities and of the whole drawing, and the readers of a
// circle's defining points.
//
// 3-D extents: xmax, xmin, ymax, ymin, zmax, zmin; unset -1e20, +1e20, -1e20,
// +1e20, -1e120, +1e120 (the first point widened in sets every value).
// 2-D extents: xmax, xmin, ymax, ymin.
#include <cmath>
#include <cstdint>

#include "database/counters.h"
#include "database/upcalls.h"
#include "geometry/extents_widen.h"
#include "geometry/pick_tests.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"

// Sets a 3-D extents array to unset.
void SETMAX(double* ext);
// Widens ext to take in the point (no limit or range-box test).
void CHKXYM(double* ext, double& x, double& y, double& z);
// Widens the drawing extents by the point, unless it lies beyond the
// coordinate limit (then the out-of-limit flag is set) or outside the range
// box while that is on.
void CHKMXY(double& x, double& y, double& z);
// CHKMXY, then also widens the 2-D extents ext2 by the point as the screen
// shows it.
void CHKMXY_2(double* ext2, double& x, double& y, double& z);
// The tests of CHKMXY: whether the drawing's extents take the point. Not
// beyond the coordinate limit (else beyond_limit is set) and, with a range
// box (xmin, xmax, ymin, ymax, zmin, zmax), not outside it.
inline bool drawing_takes_point(double x, double y, double z, double limit, const double* box, bool& beyond_limit) {
  if (std::fabs(x) > limit || std::fabs(y) > limit || std::fabs(z) > limit) {
    beyond_limit = true;
    return false;
  }
  if (box && (x < box[0] || x > box[1] || y < box[2] || y > box[3] || z < box[4] || z > box[5])) return false;
  return true;
}

// CHKMXY_2 and CHKXY3 for many points and entity extents in turn, as the
// drawing's range walk takes them: the drawing's extents and ext2 are
// widened in copies of their own, which finish() writes back, setting the
// out-of-limit flag then if a point lay beyond the limit. Every bound comes
// out as those routines one call at a time give it, bit for bit. Until
// finish(), nothing else may use those extents or change the limit, the
// range box or the view.
class RangeWalkExtents {
 public:
  explicit RangeWalkExtents(double* ext2)
      : ext2_(ext2),
        limit_(XJCONT.coord_limit),
        box_(XJCONT.range_box_on == 1 ? XJCONT.range_box : nullptr),
        projected_(XJM11.view_mode != 0) {
    for (int i = 0; i < 6; ++i) drawing_[i] = XJCONT.extents[i];
    for (int i = 0; i < 4; ++i) screen_[i] = ext2[i];
    ordered_ = bounds_ordered();
  }

  void add(double x, double y, double z) {
    if (!drawing_takes_point(x, y, z, limit_, box_, beyond_limit_)) return;
    double sx = x, sy = y;
    if (projected_) SCRPTY(x, y, z, sx, sy);
    // With no NaN among the values and the bounds, each widening is a plain
    // comparison: what widened_max and widened_min give then.
    if (ordered_ && !__builtin_isunordered(x, y) && !__builtin_isunordered(z, sx) && !__builtin_isunordered(sy, sy)) {
      plain_max(drawing_[0], x), plain_min(drawing_[1], x);
      plain_max(drawing_[2], y), plain_min(drawing_[3], y);
      plain_max(drawing_[4], z), plain_min(drawing_[5], z);
      plain_max(screen_[0], sx), plain_min(screen_[1], sx);
      plain_max(screen_[2], sy), plain_min(screen_[3], sy);
      return;
    }
    widen_extents(drawing_, x, y, z);
    widen_extents_2d(screen_, sx, sy);
    ordered_ = bounds_ordered();
  }

  // CHKXY3(ext2, box): an entity's 3-D extents, and their screen extents.
  void add_box(double* box) {
    double screen[4];
    SCRMAX(box, screen);
    const bool takes = !(box[0] <= -1e19);  // CHKXY1 leaves unset extents out
    if (ordered_ && !__builtin_isunordered(box[0], box[1]) && !__builtin_isunordered(box[2], box[3]) &&
        !__builtin_isunordered(box[4], box[5]) && !__builtin_isunordered(screen[0], screen[1]) &&
        !__builtin_isunordered(screen[2], screen[3])) {
      if (takes) {
        plain_max(drawing_[0], box[0]), plain_min(drawing_[1], box[1]);
        plain_max(drawing_[2], box[2]), plain_min(drawing_[3], box[3]);
        plain_max(drawing_[4], box[4]), plain_min(drawing_[5], box[5]);
      }
      plain_max(screen_[0], screen[0]), plain_min(screen_[1], screen[1]);
      plain_max(screen_[2], screen[2]), plain_min(screen_[3], screen[3]);
      return;
    }
    if (takes) {
      for (int i = 0; i < 6; i += 2) {
        drawing_[i] = widened_max(drawing_[i], box[i]);
        drawing_[i + 1] = widened_min(drawing_[i + 1], box[i + 1]);
      }
    }
    for (int i = 0; i < 4; i += 2) {
      screen_[i] = widened_max(screen_[i], screen[i]);
      screen_[i + 1] = widened_min(screen_[i + 1], screen[i + 1]);
    }
    ordered_ = bounds_ordered();
  }

  void finish() {
    for (int i = 0; i < 6; ++i) XJCONT.extents[i] = drawing_[i];
    for (int i = 0; i < 4; ++i) ext2_[i] = screen_[i];
    if (beyond_limit_) out_of_limit_flag() = 1;
  }

 private:
  double* ext2_;
  double limit_;
  const double* box_;
  bool projected_;
  static void plain_max(double& bound, double v) { bound = v > bound ? v : bound; }
  static void plain_min(double& bound, double v) { bound = v < bound ? v : bound; }
  bool bounds_ordered() const {
    for (double b : drawing_)
      if (b != b) return false;
    for (double b : screen_)
      if (b != b) return false;
    return true;
  }

  bool beyond_limit_ = false;
  bool ordered_ = true;  // no bound is a NaN
  double drawing_[6];
  double screen_[4];
};

// Widens the drawing extents by an entity's extents (unless unset).
void CHKXY1(double* ext);
// CHKXY1, then widens the 2-D extents ext2 by ext's screen extents.
void CHKXY3(double* ext2, double* ext);
// Merges the extents of a reference symbol inserted at x, y, z.
void CHKXY1_REF(double* ext, double& x, double& y, double& z);
// The point numbers and axis ratio of circle |circle|; p1 = 0 when the
// circle is removed (or, for a positive number, uses an inactive point).
void XJCPTS(int32_t& circle, int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4, int32_t& zero,
            double& ratio);
// XJCPTS, then centre, start point and radius when p1 > 0.
void CIRCPT(int32_t& circle, double& ratio, double& x1, double& y1, double& z1, double& x2,
            double& y2, double& z2, double& r);
void CIRCOR(int32_t& circle, int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4, int32_t& zero,
            double& ratio, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
            double& r);
void SWAP(int32_t& a, int32_t& b);
void SWAPR(double& a, double& b);

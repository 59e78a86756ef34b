// Entity and drawing extents, and circle point readers.
#include "database/extents.h"

#include <cmath>
#include <utility>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/upcalls.h"
#include "geometry/extents_widen.h"
#include "geometry/plane_geometry.h"
#include "geometry/pick_tests.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "runtime/paged_store.h"

namespace {

// The tests of CHKMXY; true when the point was taken into the extents.
bool widen_drawing(double x, double y, double z) {
  bool beyond_limit = false;
  // With no box, drawing_takes_point skips the range test; any range_box_on value other than 1
  // counts as off.
  const double* box = XJCONT.range_box_on == 1 ? XJCONT.range_box : nullptr;
  if (!drawing_takes_point(x, y, z, XJCONT.coord_limit, box, beyond_limit)) {
    // The limit is tested before the range box, so a point that fails both still raises the flag.
    if (beyond_limit) out_of_limit_flag() = 1;
    return false;
  }
  widen_extents(XJCONT.extents, x, y, z);
  return true;
}

}  // namespace

const double* drawing_extents() { return XJCONT.extents; }

void SETMAX(double* ext) {
  ext[0] = -1e20;
  ext[1] = 1e20;
  ext[2] = -1e20;
  ext[3] = 1e20;
  ext[4] = -1e120;
  ext[5] = 1e120;
}

void CHKXYM(double* ext, double& x, double& y, double& z) { widen_extents(ext, x, y, z); }

void CHKMXY(double& x, double& y, double& z) { widen_drawing(x, y, z); }

void CHKMXY_2(double* ext2, double& x, double& y, double& z) {
  // A refused point must leave ext2 alone as well, so that both extents cover the same points.
  if (!widen_drawing(x, y, z)) return;
  double sx = x, sy = y;
  if (XJM11.view_mode != 0) SCRPTY(x, y, z, sx, sy);
  widen_extents_2d(ext2, sx, sy);
}

void CHKXY1(double* ext) {
  // One slot decides for the whole array: an xmax of -2e19 counts as unset even if the other five
  // values are ordinary.
  if (ext[0] <= -1e19) return;
  double* d = XJCONT.extents;
  d[0] = widened_max(d[0], ext[0]);
  d[1] = widened_min(d[1], ext[1]);
  d[2] = widened_max(d[2], ext[2]);
  d[3] = widened_min(d[3], ext[3]);
  d[4] = widened_max(d[4], ext[4]);
  d[5] = widened_min(d[5], ext[5]);
}

void CHKXY3(double* ext2, double* ext) {
  // CHKXY1 may skip an unset ext, but the screen step below runs regardless, so what ext2 takes
  // then depends on what SCRMAX returns.
  CHKXY1(ext);
  double screen[4];
  SCRMAX(ext, screen);
  ext2[0] = widened_max(ext2[0], screen[0]);
  ext2[1] = widened_min(ext2[1], screen[1]);
  ext2[2] = widened_max(ext2[2], screen[2]);
  ext2[3] = widened_min(ext2[3], screen[3]);
}

void CHKXY1_REF(double* ext, double& x, double& y, double& z) {
  if (ext[0] <= -1e10) return;
  // Extents shrunk to a single point add nothing, not even that point.
  if (ext[0] == ext[1] && ext[2] == ext[3] && ext[4] == ext[5]) return;
  CHKXY1(ext);
  double* d = XJCONT.extents;
  // Looks at the merged x and y bounds, not z. With unset drawing extents, a symbol box of 2e19,
  // 0, 10, 0, 1, 0 inserted at 50, 60, 0 makes xmax 2e19, so the drawing extents and ext both
  // become 50, 50, 60, 60, 0, 0.
  if (d[0] <= 1e19 && d[1] >= -1e19 && d[2] <= 1e19 && d[3] >= -1e19) return;
  // Extents that ran off to infinity: fall back on the insertion point.
  d[0] = d[1] = x;
  d[2] = d[3] = y;
  d[4] = d[5] = z;
  for (int i = 0; i < 6; ++i) ext[i] = d[i];
}

void XJCPTS(int32_t& circle, int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4, int32_t& zero,
            double& ratio) {
  int32_t n = circle < 0 ? -circle : circle;
  // Has to come before the reads of XJCIRC.rec below, which take this circle's words from it.
  GSTCIR(n);
  const CircleRecord& rec = XJCIRC.rec;
  ratio = 1.0;
  int32_t centre = rec.word(circle_word::kCentre);
  // Leaves p2, p3, p4 and zero as the caller passed them; only p1 and ratio are set.
  if (centre == 0) {  // removed for good
    p1 = 0;
    return;
  }
  p1 = centre < 0 ? -centre : centre;
  p2 = rec.word(circle_word::kStart);
  p3 = rec.word(circle_word::kEnd);
  // A missing end point means a full circle, reported as ending where it starts.
  if (p3 == 0) p3 = p2;
  p4 = rec.word(circle_word::kFourth);
  zero = 0;
  int32_t ratio_word = rec.word(circle_word::kRatio);
  // The word counts ten-thousandths: 5000 gives 0.5, while 0 and 10000 both keep the 1.0 set
  // above.
  if (ratio_word != 0 && ratio_word != 10000) ratio = ratio_word * 0.0001;
  // A full circle ends on its start point: that point is tested once.
  if (circle > 0 && (G_PTINAC(p1) || G_PTINAC(p2) || (p3 != p2 && G_PTINAC(p3)))) p1 = 0;
}

void CIRCOR(int32_t& circle, int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4, int32_t& zero,
            double& ratio, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
            double& r) {
  XJCPTS(circle, p1, p2, p3, p4, zero, ratio);
  // The coordinates and r keep the caller's values here, so test p1 before using them.
  if (p1 <= 0) return;
  pnt_get(p1, x1, y1, z1);
  pnt_get(p2, x2, y2, z2);
  r = PTDIS3(x1, y1, z1, x2, y2, z2);
}

void CIRCPT(int32_t& circle, double& ratio, double& x1, double& y1, double& z1, double& x2,
            double& y2, double& z2, double& r) {
  // The point numbers stay local, so a caller sees a removed circle only by x1 to r being left
  // unchanged.
  int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0, zero = 0;
  CIRCOR(circle, p1, p2, p3, p4, zero, ratio, x1, y1, z1, x2, y2, z2, r);
}

void SWAP(int32_t& a, int32_t& b) { std::swap(a, b); }

void SWAPR(double& a, double& b) { std::swap(a, b); }

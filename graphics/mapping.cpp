// World-to-pixel mapping of the current output target, the window tests and
// the eye-plane cut.
#include <cmath>

#include "database/counters.h"
#include "database/upcalls.h"
#include "geometry/pick_tests.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "graphics/pixel_mapping.h"
#include "runtime/upcalls.h"

XjGscaBlock XJGSCA;
XjGrotBlock XJGROT;
XjMcdpBlock XJMCDP;
XjGwidBlock XJGWID;
XjClpxBlock XJCLPX;

void ZCONXY(double& x, double& y, int32_t& ix, int32_t& iy) {
  if (XJGROT.IROT == 0) {
    map_unturned_to_pixel(x, y, ix, iy);
    return;
  }
  const double u = (x - XJGSCA.X0) * XJGSCA.SX - XJMCDP.IPIVX;
  const double v = (y - XJGSCA.Y0) * XJGSCA.SX - XJMCDP.IPIVY;
  ix = clamp_pixel(static_cast<double>(NINT(XJGROT.ROTCOS * u - XJGROT.ROTSIN * v)) + XJMCDP.IPIVX);
  iy = clamp_pixel(static_cast<double>(NINT(XJGROT.ROTSIN * u + XJGROT.ROTCOS * v)) + XJMCDP.IPIVY);
}

void ZCNXY1(double& x, double& y, double& px, double& py) {
  if (XJGROT.IROT == 0) {
    px = (x - XJGSCA.X0) * XJGSCA.SX;
    py = (y - XJGSCA.Y0) * XJGSCA.SY;
    return;
  }
  const double u = (x - XJGSCA.X0) * XJGSCA.SX - XJMCDP.IPIVX;
  const double v = (y - XJGSCA.Y0) * XJGSCA.SX - XJMCDP.IPIVY;
  px = XJGROT.ROTCOS * u - XJGROT.ROTSIN * v + XJMCDP.IPIVX;
  py = XJGROT.ROTSIN * u + XJGROT.ROTCOS * v + XJMCDP.IPIVY;
}

void ZCNXY3(double& x, double& y, double& z, double& px, double& py) {
  double sx = 0.0, sy = 0.0;
  SCRPTY(x, y, z, sx, sy);
  ZCNXY1(sx, sy, px, py);
}

void ZCNXY2(double& px, double& py, double& x, double& y) {
  if (XJGROT.IROT == 0) {
    x = px / XJGSCA.SX + XJGSCA.X0;
    y = py / XJGSCA.SY + XJGSCA.Y0;
    return;
  }
  const double du = px - XJMCDP.IPIVX;
  const double dv = py - XJMCDP.IPIVY;
  x = (XJGROT.ROTCOS * du + XJGROT.ROTSIN * dv + XJMCDP.IPIVX) / XJGSCA.SX + XJGSCA.X0;
  y = (XJGROT.ROTCOS * dv - XJGROT.ROTSIN * du + XJMCDP.IPIVY) / XJGSCA.SX + XJGSCA.Y0;
}

void ZCNIXY(int32_t& ix, int32_t& iy, double& x, double& y) {
  double px = ix, py = iy;
  ZCNXY2(px, py, x, y);
}

int32_t INQROT() { return XJGROT.IROT; }

void display_scales(double& sx, double& sy) {
  sx = XJGSCA.SX;
  sy = XJGSCA.SY;
}

void CLIP3D(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, int32_t& result) {
  result = 1;
  if (!(XJM11.view_mode > 0 && XJM11.perspective != 0)) return;
  if (z1 <= 0.0 && z2 <= 0.0) return;
  if (z1 > 0.0 && z2 > 0.0) {
    result = 0;
    return;
  }
  result = 2;
  if (z1 > 0.0) {
    const double t = -z1 / (z1 - z2);
    x1 = x1 + (x1 - x2) * t;
    y1 = y1 + (y1 - y2) * t;
    z1 = 0.0;
  } else {
    const double t = -z2 / (z2 - z1);
    x2 = x2 + (x2 - x1) * t;
    y2 = y2 + (y2 - y1) * t;
    z2 = 0.0;
  }
}

namespace {

// SCRMAX projects boxes whose x max lies at or above this (unset is -1e20).
constexpr double kNoScreenExtents = -9999999827968.0;

// Outside (0), crossing (1) or inside (-1) of a box against a window whose
// edges run through the centres of its edge pixels. A box is outside only
// when it lies more than (mx, my), half a pixel, beyond an edge: a point
// nearer than that rounds to a pixel on the edge, and where the device
// clips (on the targets the engine leaves unclipped) the entity sets it.
// Culling such a box would lose pixels that the same entity sets when drawn
// without the test, as a reference replayed from its block's display list
// draws every entity of its definition.
int32_t box_against(double xmax, double xmin, double ymax, double ymin, double wxmax, double wxmin,
                    double wymax, double wymin, double mx, double my) {
  if (wxmax + mx < xmin || wymax + my < ymin || wxmin - mx > xmax || wymin - my > ymax) return 0;
  if (xmin >= wxmin && xmax <= wxmax && ymin >= wymin && ymax <= wymax) return -1;
  return 1;
}

// Half a pixel in world units along an axis of the given scale.
double half_pixel(double scale) { return 0.5 / std::fabs(scale); }

// box_against() of a box in world units against the window in world units.
int32_t world_box_against_window(double xmax, double xmin, double ymax, double ymin) {
  return box_against(xmax, xmin, ymax, ymin, XJCLPX.WXMAX, XJCLPX.WXMIN, XJCLPX.WYMAX, XJCLPX.WYMIN,
                     half_pixel(XJGSCA.SX), half_pixel(XJGSCA.SY));
}

}  // namespace

void GCHECK(double* box, int32_t& result) {
  result = 1;
  if (block_list_recording() != 0 && viewport_clip_depth() == 0) return;
  if (box[0] < static_cast<double>(-1.0e13f)) return;
  double xmax = box[0], xmin = box[1], ymax = box[2], ymin = box[3];
  if (XJGROT.IROT == 0) {
    result = world_box_against_window(xmax, xmin, ymax, ymin);
    return;
  }
  const double cx[4] = {xmin, xmax, xmin, xmax};
  const double cy[4] = {ymin, ymax, ymax, ymin};
  double pxmax = -HUGE_VAL, pxmin = HUGE_VAL, pymax = -HUGE_VAL, pymin = HUGE_VAL;
  for (int32_t i = 0; i < 4; ++i) {
    double wx = cx[i], wy = cy[i], px = 0.0, py = 0.0;
    ZCNXY1(wx, wy, px, py);
    pxmax = std::fmax(pxmax, px);
    pxmin = std::fmin(pxmin, px);
    pymax = std::fmax(pymax, py);
    pymin = std::fmin(pymin, py);
  }
  result = box_against(pxmax, pxmin, pymax, pymin, XJCLPX.XMAXP, XJCLPX.XMINP, XJCLPX.YMAXP, XJCLPX.YMINP, 0.5, 0.5);
}

void GCHEC3(double* extents, int32_t& result) {
  double screen[6] = {};
  SCRMAX(extents, screen);
  GCHECK(screen, result);
}

bool extents_inside_window(double* extents) {
  const double* e = extents;
  // Only the projected box under a view, against an unturned window, is
  // tested here; the rest costs little in GCHEC3.
  const bool projected = XJM11.view_mode != 0 && !(e[0] < kNoScreenExtents) && XJGROT.IROT == 0 &&
                         !(block_list_recording() != 0 && viewport_clip_depth() == 0);
  if (!projected) {
    int32_t result = 0;
    GCHEC3(extents, result);
    return result < 0;
  }
  // SCRMAX's corners and box, with the same arithmetic: a corner outside the
  // window puts the box's side beyond it, so the box is not inside.
  const double* t = XJM11.view_matrix;
  const double xs[2] = {e[0], e[1]}, ys[2] = {e[2], e[3]}, zs[2] = {e[4], e[5]};
  double xmax = -1e19, xmin = 1e20, ymax = -1e19, ymin = 1e20;
  for (const double px : xs) {
    for (const double py : ys) {
      for (const double pz : zs) {
        const double x = t[0] * px + t[1] * py + t[2] * pz + t[3];
        const double y = t[4] * px + t[5] * py + t[6] * pz + t[7];
        if (x > XJCLPX.WXMAX || x < XJCLPX.WXMIN || y > XJCLPX.WYMAX || y < XJCLPX.WYMIN) return false;
        xmax = std::fmax(xmax, x);
        xmin = std::fmin(xmin, x);
        ymax = std::fmax(ymax, y);
        ymin = std::fmin(ymin, y);
      }
    }
  }
  if (xmax < static_cast<double>(-1.0e13f)) return false;
  return world_box_against_window(xmax, xmin, ymax, ymin) < 0;
}

void GCHEC0(double& x1, double& y1, double& x2, double& y2, int32_t& result) {
  if (block_list_recording() != 0) {
    result = 1;
    return;
  }
  result = world_box_against_window(std::fmax(x1, x2), std::fmin(x1, x2), std::fmax(y1, y2), std::fmin(y1, y2));
}

int32_t PTINWN(double& x, double& y) {
  int32_t ix = 0, iy = 0;
  ZCONXY(x, y, ix, iy);
  return ix >= 0 && ix <= XJGWID.IWIDTH && iy >= 0 && iy <= XJGWID.IHEIGHT ? 1 : 0;
}

int32_t SAMESIDE_WN(double& x1, double& y1, double& x2, double& y2) {
  double px1 = 0.0, py1 = 0.0, px2 = 0.0, py2 = 0.0;
  ZCNXY1(x1, y1, px1, py1);
  ZCNXY1(x2, y2, px2, py2);
  const double w = XJGWID.IWIDTH, h = XJGWID.IHEIGHT;
  const bool same = (px1 < 0.0 && px2 < 0.0) || (px1 > w && px2 > w) || (py1 < 0.0 && py2 < 0.0) ||
                    (py1 > h && py2 > h);
  return same ? 1 : 0;
}

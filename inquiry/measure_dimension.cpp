// Measure > Dimension, Horizontal Dimension and Vertical Dimension: the user
// clicks two definition points and the position of the dimension text; the
// dimension line passes through that position, extension lines run from the
// definition points to half a text height beyond it (when switched on), an
// arrow sits at each end and the measured distance, scaled and formatted, is
// a text centred on the line that never reads upside down.
#include <cmath>
#include <numbers>

#include "database/add_points_lines.h"
#include "database/curve_create.h"
#include "database/layer_table.h"
#include "database/local_frames.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "geometry/plane_geometry.h"
#include "graphics/cursors.h"
#include "graphics/feedback.h"
#include "import/upcalls.h"
#include "inquiry/measure_arrows.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/measure_tools.h"
#include "runtime/upcalls.h"
#include "views/point_locate.h"

namespace {

constexpr int32_t kDimensionEnded = 2;  // keys above end a locate
constexpr int32_t kDimensionCurveType = 6, kDimensionThickness = 8;
constexpr int32_t kDimensionFeedbackOff = 0, kFeedbackDimensionLine = 40, kFeedbackTextPlace = 45, kDimensionFeedbackSnap = 50;
constexpr int32_t kTextPositionPrompt = 1186;
constexpr int32_t kHighlightToggle = 2;
constexpr int32_t kAligned = 0, kHorizontal = 1, kVertical = 2;
// List positions of the dimension's points.
constexpr int32_t kP1 = 1, kP2 = 2, kD1 = 3, kD2 = 4, kE1 = 5, kE2 = 6;

void dimension_feedback(int32_t kind) { SETFAS(kind); }
void dimension_cursor_kind(int32_t kind) { set_cursor_kind(kind); }

void point_at(int32_t position, double* xyz) {
  int32_t p = NEWPT(position);
  GETXYZ(p, xyz);
}

// A new point (z = 0) at the next list position; false at the point limit.
bool add_point(double x, double y, int32_t& npts) {
  double z = 0;
  int32_t point = 0, ierr = 0;
  GSETP1(x, y, z, point, ierr);
  if (ierr != 0 || point == 0) return false;
  ++npts;
  PNEWPT(npts, point);
  return true;
}

int32_t two_point_curve(int32_t from, int32_t to) {
  int32_t pts[2] = {NEWPT(from), NEWPT(to)};
  int32_t n = 2, type = kDimensionCurveType, thickness = kDimensionThickness, curve = 0, ierr = 0;
  ADD_CUR(pts, n, type, curve, ierr, thickness);
  return ierr == 0 ? curve : 0;
}

// The points D1, D2, E1 and E2, the dimension and extension lines and the
// arrows; angle the direction from D1 to D2 (the arrows turned that way).
void make_parts(const double (&d1)[2], const double (&d2)[2], const double (&e1)[2], const double (&e2)[2],
                int32_t& npts, double& angle) {
  double p1[3], p2[3];
  point_at(kP1, p1);
  point_at(kP2, p2);
  for (const double* xy : {d1, d2, e1, e2})
    if (!add_point(xy[0], xy[1], npts)) return;
  MeasureComBlock& m = MEASURE_COM;
  m.dimension_line = two_point_curve(kD1, kD2);
  m.extension_line1 = m.extension_line2 = 0;
  if (get_dim_extension_lines() != 0) {
    m.extension_line1 = two_point_curve(kP1, kE1);
    m.extension_line2 = two_point_curve(kP2, kE2);
  }
  double x1 = d1[0], y1 = d1[1], x2 = d2[0], y2 = d2[1], z = 0;
  GET_ROT_ANGLE(x1, y1, z, x2, y2, z, angle);
  if (get_arrow_head() >= kNoArrows) return;
  int32_t force = 0;
  ADD_DIM_ARROW1(m.arrow1, force, x1, y1, p1[2]);
  if (m.arrow1 != 0) SET_ROT_ANGLE(m.arrow1, x2, y2, z, angle);
  ADD_DIM_ARROW2(m.arrow2, force, x2, y2, p2[2]);
  double back = 0;
  if (m.arrow2 != 0) SET_ROT_ANGLE(m.arrow2, x1, y1, z, back);
}

double half_height_towards(double offset) {
  double h = 0;
  measure_text_size(h);
  return offset >= 0 ? 0.5 * h : -0.5 * h;
}

}  // namespace

void GET_DIM_DEFN_POINTS(int32_t& itype, int32_t& npts) {
  npts = 0;
  int32_t first = 0;
  for (;;) {
    if (npts == 0) dimension_feedback(kDimensionFeedbackSnap);
    int32_t point = 0, key = 0, start = 0;
    double x = 0, y = 0, z = 0;
    SELECT_PT(point, x, y, z, key, start);
    // The snap's marker that the locate left on the point under the pointer
    // goes before the feedback is switched (which forgets it): only the
    // first point's own marker stays while the second is located.
    erase_snap_highlight();
    if (key > kDimensionEnded) {
      int32_t mode = kHighlightToggle;
      if (npts == 1) DRAW_REMOVE_PT_HILITE(first, mode);
      return;
    }
    dimension_feedback(kFeedbackDimensionLine + itype);
    // A second point giving no length is ignored before anything is made.
    if (npts == 1) {
      double cx = x, cy = y, cz = z;
      int32_t candidate = point > 0 ? point : 0;
      if (IS_ZERO_LEN_DIM(itype, cx, cy, cz, candidate) == 1) continue;
    }
    int32_t ierr = 0;
    if (point <= 0) {
      point = 0;
      GSETP1(x, y, z, point, ierr);
    }
    if (ierr != 0 || point == 0) continue;
    ++npts;
    PNEWPT(npts, point);
    int32_t mode = kHighlightToggle;
    if (npts == 1) {
      VTCUV1(x, y, z);
      first = point;
      DRAW_REMOVE_PT_HILITE(first, mode);
    } else {
      DRAW_REMOVE_PT_HILITE(first, mode);
      return;
    }
  }
}

void MAKE_DIM_2PTS(double& xt, double& yt, double& zt, int32_t& npts, double& dist, double& xm, double& ym,
                   int32_t& side, double& angle) {
  XJCURY.ITCURY = kDimensionCurveType;
  double p1[3], p2[3];
  point_at(kP1, p1);
  point_at(kP2, p2);
  double a = 0, b = 0, c = 0, s = 0, co = 0;
  PROLIN(p1[0], p1[1], p2[0], p2[1], a, b, c);
  ANGLE(p1[0], p1[1], p2[0], p2[1], s, co, dist);
  CUVLOC(xt, yt, zt);
  double d = 0;
  NORDIS(a, b, c, xt, yt, d);
  const double extension = d + half_height_towards(d);
  // The unit normal on the right of P1 to P2.
  const double nx = s, ny = -co;
  const double d1[2] = {p1[0] + d * nx, p1[1] + d * ny}, d2[2] = {p2[0] + d * nx, p2[1] + d * ny};
  const double e1[2] = {p1[0] + extension * nx, p1[1] + extension * ny};
  const double e2[2] = {p2[0] + extension * nx, p2[1] + extension * ny};
  xm = 0.5 * (d1[0] + d2[0]);
  ym = 0.5 * (d1[1] + d2[1]);
  side = d >= 0 ? 1 : -1;
  make_parts(d1, d2, e1, e2, npts, angle);
}

void MAKE_DIM_HORZ(double& xt, double& yt, double& zt, int32_t& npts, double& dist, double& xm, double& ym,
                   int32_t& side, double& angle) {
  XJCURY.ITCURY = kDimensionCurveType;
  double p1[3], p2[3];
  point_at(kP1, p1);
  point_at(kP2, p2);
  dist = std::fabs(p2[0] - p1[0]);
  CUVLOC(xt, yt, zt);
  const double dy = yt - p1[1], far = yt + half_height_towards(dy);
  const double d1[2] = {p1[0], yt}, d2[2] = {p2[0], yt}, e1[2] = {p1[0], far}, e2[2] = {p2[0], far};
  xm = 0.5 * (p1[0] + p2[0]);
  ym = yt;
  side = dy >= 0 ? 1 : -1;
  make_parts(d1, d2, e1, e2, npts, angle);
}

void MAKE_DIM_VERT(double& xt, double& yt, double& zt, int32_t& npts, double& dist, double& xm, double& ym,
                   int32_t& side, double& angle) {
  XJCURY.ITCURY = kDimensionCurveType;
  double p1[3], p2[3];
  point_at(kP1, p1);
  point_at(kP2, p2);
  dist = std::fabs(p2[1] - p1[1]);
  CUVLOC(xt, yt, zt);
  const double dx = xt - p1[0], far = xt + half_height_towards(dx);
  const double d1[2] = {xt, p1[1]}, d2[2] = {xt, p2[1]}, e1[2] = {far, p1[1]}, e2[2] = {far, p2[1]};
  xm = xt;
  ym = 0.5 * (p1[1] + p2[1]);
  side = dx >= 0 ? 1 : -1;
  make_parts(d1, d2, e1, e2, npts, angle);
}

void ADD_SINGLE_DIM(int32_t& itype, double& dist, double& xm, double& ym, int32_t& side, double& angle,
                    int32_t& iret) {
  XJCURY.ITCURY = kDimensionCurveType;
  iret = 1;
  MEASURE_COM.arrow1 = MEASURE_COM.arrow2 = 0;
  engine_quiet_flag() = 0;
  int32_t npts = 0;
  GET_DIM_DEFN_POINTS(itype, npts);
  if (npts >= 2) {
    // The text position: where the cursor is, never snapped.
    dimension_feedback(kFeedbackTextPlace + itype);
    locate_no_snap = 1;
    int32_t point = 0, key = 0, prompt = kTextPositionPrompt, start = 0;
    double xt = 0, yt = 0, zt = 0;
    SEL1PT(point, xt, yt, zt, key, prompt, start);
    locate_no_snap = 0;
    dimension_feedback(kDimensionFeedbackOff);
    dimension_cursor_kind(0);
    if (key <= kDimensionEnded) {
      if (itype == kHorizontal)
        MAKE_DIM_HORZ(xt, yt, zt, npts, dist, xm, ym, side, angle);
      else if (itype == kVertical)
        MAKE_DIM_VERT(xt, yt, zt, npts, dist, xm, ym, side, angle);
      else
        MAKE_DIM_2PTS(xt, yt, zt, npts, dist, xm, ym, side, angle);
      iret = 0;
    }
  }
  dimension_feedback(kDimensionFeedbackOff);
  dimension_cursor_kind(0);
  engine_quiet_flag() = 1;
}

void MEAS_DIM(int32_t& itype, int32_t& iret) {
  iret = 0;
  int32_t layer = 0;
  ADD_MARKUP_LAYER(layer);
  for (;;) {
    double dist = 0, xm = 0, ym = 0, angle = 0;
    int32_t side = 1;
    ADD_SINGLE_DIM(itype, dist, xm, ym, side, angle, iret);
    // The text never reads upside down; a vertical one reads bottom to top.
    if (itype == kHorizontal) {
      angle = 0;
    } else if (itype == kVertical) {
      angle = std::numbers::pi / 2;
    } else if (angle > 1.5707973267948958 && angle <= 4.712388980384689) {
      angle -= std::numbers::pi;
    } else if (angle > -4.712388980384689 && angle <= -1.570796326794896) {
      angle += std::numbers::pi;
    }
    if (iret == 1) break;
    if (get_arrow_head() < kNoArrows) {
      int32_t mode = 0, work = 0;
      for (int32_t arrow : {MEASURE_COM.arrow1, MEASURE_COM.arrow2})
        if (arrow != 0) XJWS1(arrow, mode, work);
    }
    int32_t text = 0, key = 0;
    add_dimension_text(dist, text, xm, ym, side, angle, key);
    FLAG_MARKUPS_NEED_SAVE();
  }
}

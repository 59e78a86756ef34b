#include "views/point_locate.h"

#include <cmath>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/store_accessors.h"
#include "geometry/point_transforms.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"

int32_t locate_no_snap = 0;

namespace {

constexpr int32_t kSnapOnPlainClick = -7;
constexpr int32_t kPlainClick = 1, kShiftClick = 2;
constexpr float kSnapWindow = 2.0f;
constexpr int32_t kNoPointHere = 1091;      // "Point not found, or Point linked to invisible entities only"
constexpr int32_t kOutsideRange = 1141;     // "Coordinate outside selection range"
constexpr int32_t kSelectedPointAt = 1196;  // "Selected Point is at:-"
constexpr int32_t kLocatePointSnapping = 1186;
constexpr int32_t kLocatePointFree = 1180;
constexpr int32_t kLocatePointForCopy = 1181;
// Point number the entries hand in before a locate.
constexpr int32_t kNoPointYet = -9999;
// JCOORD's answer for a free position when no point entity is made.
constexpr int32_t kFreePosition = -999;
// Finding or adding the point at a located position: a tenth of a thousandth
// of the drawing tolerance.
constexpr float kSamePointTolerance = -0.01f;

void keep_last_located(double x, double y, double z) {
  XJPLST.XLOC = x;
  XJPLST.YLOC = y;
  XJPLST.ZLOC = z;
}

bool beyond_limit(double x, double y, double z) {
  const double limit = XJCONT.coord_limit;
  return std::fabs(x) > limit || std::fabs(y) > limit || std::fabs(z) > limit;
}

}  // namespace

void SEL1PZ(int32_t& point, double& x, double& y, double& z, int32_t& key, int32_t& message, int32_t& start) {
  const int32_t snap_key = key == kSnapOnPlainClick ? kPlainClick : kShiftClick;
  if (start != 1) {
    x = XJPLST.XLOC;
    y = XJPLST.YLOC;
    z = XJPLST.ZLOC;
  }
  const double back_x = x, back_y = y, back_z = z;
  int32_t found = 0;
  for (;;) {
    C_PRNTZ(message);
    VGTPOI(x, y, z, key);
    if (key > 2) {
      point = 0;
      return;
    }
    if (key == snap_key && locate_no_snap != 1) {
      float window = kSnapWindow;
      GGETPT(x, y, z, found, window);
      if (found != 0) break;
      int32_t error = kNoPointHere;
      CERRZ(error);
      keep_last_located(back_x, back_y, back_z);
      RSETCU();
      continue;
    }
    if (beyond_limit(x, y, z)) {
      int32_t error = kOutsideRange;
      CERRZ(error);
      continue;
    }
    // Through the local axes and back, as every typed or located position.
    GLOLOC(x, y, z);
    LOCGLO(x, y, z);
    SETCUR(x, y, z);
    found = 0;
    break;
  }
  point = found;
  SETCUR(x, y, z);
  int32_t selected = kSelectedPointAt;
  C_PRT3R(selected, x, y, z);
  keep_last_located(x, y, z);
}

void SEL1PT(int32_t& point, double& x, double& y, double& z, int32_t& key, int32_t& message, int32_t& start) {
  point = kNoPointYet;
  key = 0;
  SEL1PZ(point, x, y, z, key, message, start);
}

void SEL1PS(int32_t& point, double& x, double& y, double& z, int32_t& key, int32_t& message, int32_t& start) {
  point = kNoPointYet;
  key = kSnapOnPlainClick;
  SEL1PZ(point, x, y, z, key, message, start);
}

void SELECT_PT(int32_t& point, double& x, double& y, double& z, int32_t& key, int32_t& start) {
  if (IS_RASTER_DOCUMENT() != 0 || IS_PDF_DOCUMENT() != 0) {
    int32_t message = kLocatePointFree;
    SEL1PT(point, x, y, z, key, message, start);
  } else {
    int32_t message = kLocatePointSnapping;
    SEL1PS(point, x, y, z, key, message, start);
  }
}

void JCOORD(int32_t& code, double& x, double& y, double& z, int32_t& point, int32_t& status) {
  status = 0;
  int32_t located = 0, key = 0, message = kLocatePointForCopy, start = 0;
  // A plain click snaps and Shift takes the clicked position, as the prompt
  // tells the user ("Use SHIFT key if NOT snapping to a Point").
  SEL1PS(located, x, y, z, key, message, start);
  if (key > 2) {
    point = 0;
    return;
  }
  if (code < 0) {
    point = located == 0 ? kFreePosition : located;
    return;
  }
  float tolerance = kSamePointTolerance;
  GSETPT(x, y, z, point, tolerance);
}

void DRAW_REMOVE_PT_HILITE(int32_t& point, int32_t& mode) {
  if (point == 0) return;
  double xyz[3] = {0.0, 0.0, 0.0};
  GETXYZ(point, xyz);
  DRAW_REMOVE_XYZ_HILITE(xyz[0], xyz[1], xyz[2], mode);
}

void DRAW_REMOVE_XYZ_HILITE(double& x, double& y, double& z, int32_t& mode) {
  int32_t view = 1;
  SELVP(view);
  DRAWPT_BOX(x, y, z, mode);
}

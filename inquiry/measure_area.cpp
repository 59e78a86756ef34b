// Measure > Rectangular and Polygon Area: the user outlines an area (two
// corners of an axis-parallel rectangle, or the points of a polygon); the
// outline becomes a closed boundary curve, the area a hatched plane on the
// mark-up layer, and its value, scaled and in the chosen area unit, a label
// the user places. Plane, boundary and label are linked to each other.
#include <cmath>
#include <vector>

#include "database/add_points_lines.h"
#include "database/attributes.h"
#include "database/counters.h"
#include "database/curve_create.h"
#include "database/delete_restore.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/plane_queries.h"
#include "display/redraw.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "graphics/feedback.h"
#include "graphics/kernel.h"
#include "import/hatches.h"
#include "import/upcalls.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/measure_tools.h"
#include "runtime/engine_messages.h"
#include "runtime/upcalls.h"
#include "views/point_locate.h"
#include "views/zoom.h"

namespace {

constexpr int32_t kAreaCurveKind = 3, kAreaSymbolKind = 5, kPlaneKind = 6;
constexpr int32_t kAreaEnded = 2;      // keys above end a locate
constexpr int32_t kAreaNotPlaced = 4;  // a label placement ended with this key or above
constexpr int32_t kAreaCurveType = 6, kAreaThickness = 12;
constexpr int32_t kAreaHatchPattern = 2;
constexpr double kHatchScalePerTextHeight = 0.25;
constexpr int32_t kAreaFeedbackOff = 0, kAreaFeedbackSnap = 50;
constexpr int32_t kBoxPrompt = 1281, kSameXOrY = 1284, kLimitExceeded = 1114;
constexpr int32_t kRefreshFromBackground = 9;

void area_link(int32_t kind, int32_t n, int32_t key, int32_t value) {
  if (key == 0 || n == 0) return;
  IPUTNGA(kind, n, key, value);
}

// Switching the snap feedback off takes its marker off the view first (the
// switch alone forgets it): the corner under the pointer when a locate ended.
void area_feedback(int32_t kind) {
  if (kind == kAreaFeedbackOff) erase_snap_highlight();
  SETFAS(kind);
}
void crosshair_flags(int32_t flags) { CURACT(flags); }

// Removes the boundary curve of an area that got no plane.
void remove_curve(int32_t curve) {
  int32_t erase = -1, remove = 2;
  CURDL1(curve, erase);
  CURDL1(curve, remove);
}

}  // namespace

std::vector<int32_t>& measure_point_list() {
  static std::vector<int32_t> points;
  return points;
}

void GET_RECT(double& x1, double& y1, double& x2, double& y2, int32_t& iabort, int32_t& msg) {
  engine_quiet_flag() = 0;
  int32_t oblique_off = 0;
  OBLSTY(oblique_off);
  iabort = 1;
  for (;;) {
    int32_t prompt = msg != 0 ? msg : kBoxPrompt;
    C_PRNTZ(prompt);
    crosshair_flags(0);
    area_feedback(kAreaFeedbackSnap);
    int32_t point = 0, key = 0, start = 0;
    double z1 = 0;
    SELECT_PT(point, x1, y1, z1, key, start);
    if (key > kAreaEnded) break;
    SCRPTZ(x1, y1, z1);
    // The second corner: the rubber box from the first.
    crosshair_flags(-2);
    x2 = x1;
    y2 = y1;
    double z2 = z1;
    start = 1;
    SELECT_PT(point, x2, y2, z2, key, start);
    area_feedback(kAreaFeedbackOff);
    SCRPTZ(x2, y2, z2);
    crosshair_flags(0);
    hide_cursor();
    if (key > kAreaEnded) break;
    if (x1 != x2 && y1 != y2) {
      int32_t target = IGETVP();
      SELVP(target);
      LBOX1(x1, y1, x2, y2);
      iabort = 0;
      break;
    }
    int32_t message = kSameXOrY;
    CERRZ(message);
  }
  // A tool ended at its first corner leaves the snap feedback on: drawn
  // references would stop at once, and the edit file's blocks would be
  // saved empty.
  area_feedback(kAreaFeedbackOff);
  crosshair_flags(0);
  int32_t oblique_back = -1;
  OBLSTY(oblique_back);
  engine_quiet_flag() = 1;
}

void ADD_MEASURE_RECT(int32_t& icurve, int32_t& npts, int32_t& iret) {
  iret = 1;
  icurve = 0;
  npts = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t iabort = 1, default_prompt = 0;
  GET_RECT(x1, y1, x2, y2, iabort, default_prompt);
  if (iabort == 1) return;
  XJCURY.ITCURY = kAreaCurveType;
  double extents[6];
  SETMAX(extents);
  std::vector<int32_t>& points = measure_point_list();
  points.clear();
  const double corners[4][2] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
  for (const auto& corner : corners) {
    double x = corner[0], y = corner[1], z = 0;
    int32_t point = 0, ierr = 0;
    GSETP1(x, y, z, point, ierr);
    if (ierr != 0 || point == 0) return;  // the point limit: no rectangle
    CHKXYM(extents, x, y, z);
    points.push_back(point);
  }
  points.push_back(points.front());
  int32_t n = static_cast<int32_t>(points.size()), type = kAreaCurveType, thickness = kAreaThickness;
  int32_t curve = 0, ierr = 0;
  ADD_CUR(points.data(), n, type, curve, ierr, thickness);
  if (ierr != 0 || curve == 0) return;  // the curve limit: no rectangle
  GSTCUR(curve);
  for (int32_t i = 0; i < 6; ++i) XJCURV.rec.set_dbl(curve_word::kExtents + 2 * i, extents[i]);
  PSTCUR(curve);
  icurve = curve;
  npts = n;
  iret = 0;
}

void HATCH_AREA(int32_t& npts, int32_t& iplane) {
  iplane = 0;
  int32_t ierr = 0, n = 0;
  PLAINC(ierr, n);
  if (ierr != 0 || n == 0) return;
  GSTPLA(n);
  PlaneRecord& r = XJPLAN.rec;
  double extents[6];
  SETMAX(extents);
  double text_height = 0;
  measure_text_size(text_height);
  r.set_dbl(plane_word::kPatternScale, kHatchScalePerTextHeight * text_height);
  int32_t pattern = kAreaHatchPattern, percent = 0, option = 0;
  double added_angle = 0;
  SET_HATCH_PAT(pattern, added_angle, percent, option);
  int32_t pen = dimension_pen(), line_type = 0, thickness = 0;
  set_current_line_state(pen, line_type, thickness);
  XJLAY0.current_layer = IDX_MU_LAYER();
  r.word(plane_word::kLayer) = IPACK_LAYER_LINTYP();
  const int32_t pen_word = IPACK_PEN_LINETH();
  r.word(plane_word::kPen) = pen_word < 0 ? 0 : pen_word;
  const std::vector<int32_t>& points = measure_point_list();
  const int32_t count = npts < static_cast<int32_t>(points.size()) ? npts : static_cast<int32_t>(points.size());
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t i = 0; i < count; ++i) {
    int32_t point = points[i];
    LPTSTO(point, cell);
    GSETPL(point, n);
    double xyz[3];
    GETXYZ(point, xyz);
    CHKXYM(extents, xyz[0], xyz[1], xyz[2]);
  }
  int32_t end = 0;
  LPTSTO(end, cell);
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, extents[i]);
  PSTPLA(n);
  iplane = n;
  int32_t first = n, last = n, stop = 0, thick = 0, wipeout = 0, highlight = 0;
  XJWPL(first, last, stop, thick, wipeout, highlight);
}

void MEASURE_AREA(int32_t& mode, int32_t& iret) {
  int32_t layer = 0;
  ADD_MARKUP_LAYER(layer);
  for (;;) {
    int32_t curve = 0, n = 0;
    if (mode == 1) {
      ADD_MEASURE_RECT(curve, n, iret);
    } else {
      int32_t closed = 1;
      ADD_MEASURE_POLY(closed, curve, n, iret);
    }
    if (iret == 1) break;
    int32_t plane = 0;
    HATCH_AREA(n, plane);
    if (plane == 0) {
      // Nothing is linked to plane 0: the boundary goes again, the user is
      // told the plane limit and the command ends.
      remove_curve(curve);
      int32_t message = kLimitExceeded, limit = XJLIMT.limit[kPlaneKind - 1];
      C_PRT1I(message, limit);
      iret = 1;
      break;
    }
    double area = 0, perimeter = 0, sx = 0, sy = 0, ixx = 0, iyy = 0, cx = 0, cy = 0, cz = 0, unit = 0, volume = 0;
    int32_t vertices = 0, status = 0;
    INQPL1(plane, area, vertices, perimeter, sx, sy, ixx, iyy, cx, cy, cz, unit, volume, status);
    area = std::fabs(area);
    int32_t label = 0, is_area = 1, key = 0;
    add_measure_label(area, label, is_area, key);
    const MeasureComBlock& m = MEASURE_COM;
    area_link(kPlaneKind, plane, m.key_area, plane);
    area_link(kPlaneKind, plane, m.key_boundary, curve);
    area_link(kAreaCurveKind, curve, m.key_area, plane);
    area_link(kAreaCurveKind, curve, m.key_boundary, curve);
    if (key < kAreaNotPlaced && label != 0) {
      area_link(kAreaSymbolKind, label, m.key_area, plane);
      area_link(kAreaSymbolKind, label, m.key_boundary, curve);
      area_link(kAreaSymbolKind, label, m.key_label, label);
      area_link(kPlaneKind, plane, m.key_label, label);
      area_link(kAreaCurveKind, curve, m.key_label, label);
      int32_t kind = kAreaSymbolKind;
      STO_PAGENUM(label, kind);
      int32_t refresh = kRefreshFromBackground;
      DRAW_BG_MAP_FG(refresh);
    }
    int32_t kind = kPlaneKind;
    STO_PAGENUM(plane, kind);
    FLAG_MARKUPS_NEED_SAVE();
  }
}

// Measure menu: the measuring command and its path length. A path is a curve
// of the clicked points on the mark-up layer with an arrow head at each end;
// its length, scaled and formatted, becomes a label the user places, linked
// to the curve.
#include <vector>

#include "database/add_points_lines.h"
#include "database/attributes.h"
#include "database/counters.h"
#include "database/curve_create.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/layer_table.h"
#include "database/local_frames.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/curves.h"
#include "display/upcalls.h"
#include "documents/session_list.h"
#include "geometry/point_transforms.h"
#include "graphics/cursors.h"
#include "graphics/feedback.h"
#include "graphics/kernel.h"
#include "import/upcalls.h"
#include "inquiry/inquiry_commands.h"
#include "inquiry/measure_arrows.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/measure_tools.h"
#include "inquiry/upcalls.h"
#include "runtime/upcalls.h"
#include "views/point_locate.h"
#include "views/upcalls.h"

namespace {

constexpr int32_t kCurveKind = 3, kSymbolKind = 5;
constexpr int32_t kPathCurveType = 6, kPathThickness = 12;
constexpr int32_t kMaxPathPoints = 507000;
constexpr int32_t kEnded = 2;       // keys above end a locate
constexpr int32_t kNotPlaced = 4;   // a label placement ended with this key or above
constexpr int32_t kFeedbackOff = 0, kFeedbackPath = 33, kFeedbackSnap = 50;

void feedback(int32_t kind) { SETFAS(kind); }
// The cross-hair's rubber kind: 1 a line from the last point to the pointer,
// 4 a line from the pointer back to the first point. The locate loop takes
// the kind from the cursor-active value at each locate, so the kind goes
// there too; set alone, it was gone before the pointer moved and no rubber
// line showed between the first two clicks.
void cursor_kind(int32_t kind) {
  CURACT(kind);
  set_cursor_kind(kind);
}

void link(int32_t kind, int32_t n, int32_t key, int32_t value) {
  if (key == 0 || n == 0) return;
  IPUTNGA(kind, n, key, value);
}

// Points of one located position.
struct Located {
  double x = 0, y = 0, z = 0;
  int32_t point = 0, key = 0;
};

Located locate(int32_t start) {
  Located at;
  int32_t s = start;
  SELECT_PT(at.point, at.x, at.y, at.z, at.key, s);
  return at;
}

}  // namespace

void ADD_EDIT_M_LABEL(int32_t& iret) { iret = 0; }

void ADD_MEASURE_POLY(int32_t& iclose, int32_t& icurve, int32_t& npts, int32_t& iret) {
  engine_quiet_flag() = 0;
  XJCURY.ITCURY = kPathCurveType;
  iret = 1;
  npts = 0;
  icurve = 0;
  MEASURE_COM.arrow1 = MEASURE_COM.arrow2 = 0;

  // The path's extents, given to its curve record.
  double extents[6];
  SETMAX(extents);

  std::vector<int32_t> points;
  int32_t count = 0, last = 0;
  // The drawing point the snap had marked when the first point was clicked:
  // its marker stays while the path is clicked, and goes when it ends.
  int32_t first_marked = 0;
  const auto end_markers = [&first_marked] {
    erase_snap_highlight();
    if (first_marked != 0) {
      int32_t mode = 2;
      DRAW_REMOVE_PT_HILITE(first_marked, mode);
    }
  };
  bool made = false;
  for (;;) {
    XJCURY.NPCURY = count;
    if (iclose == 1 && count > 2) cursor_kind(4);
    if (count == 0) feedback(kFeedbackSnap);
    Located at = locate(count == 0 ? 1 : 0);
    if (at.key > kEnded && count <= 1) {
      end_markers();
      break;
    }
    if (count == 0) {
      double sx = 0, sy = 0;
      SCRPTY(at.x, at.y, at.z, sx, sy);
      int32_t ix = 0, iy = 0;
      ZCONXY(sx, sy, ix, iy);
      set_rubber_anchor(ix, iy);
      first_marked = XJFCIR.IPTHIL;
      XJFCIR.IPTHIL = 0;  // the first point stays marked
      cursor_kind(1);
    }
    if (iclose == 1 && count == 3) cursor_kind(5);
    if (at.key > kEnded) {
      end_markers();
      made = true;
      break;
    }
    // A snapped click takes the drawing's point, a free one a new point.
    int32_t point = at.point > 0 ? at.point : 0, ierr = 0;
    if (point == 0) GSETP1(at.x, at.y, at.z, point, ierr);
    if (ierr != 0 || point == 0) continue;
    if (point != last && count < kMaxPathPoints) {
      CHKXYM(extents, at.x, at.y, at.z);
      ++count;
      PNEWPT(count, point);
      points.push_back(point);
      last = point;
    }
    if (count == 1) VTCUV1(at.x, at.y, at.z);
    if (count >= 2) {
      feedback(kFeedbackPath);
      cursor_kind(0);
    }
  }
  if (made && !(iclose == 1 && count < 3)) {
    if (iclose == 1) points.push_back(points[0]);
    measure_point_list() = points;
    feedback(kFeedbackOff);
    int32_t n = static_cast<int32_t>(points.size()), type = kPathCurveType, thickness = kPathThickness;
    int32_t curve = 0, ierr = 0;
    ADD_CUR(points.data(), n, type, curve, ierr, thickness);
    if (ierr == 0 && curve != 0) {
      GSTCUR(curve);
      for (int i = 0; i < 6; ++i) XJCURV.rec.set_dbl(curve_word::kExtents + 2 * i, extents[i]);
      PSTCUR(curve);
      icurve = curve;
      iret = 0;
      npts = n;
      if (iclose == 0 && get_arrow_head() < kNoArrows) {
        double first[3], second[3], end[3], before[3];
        int32_t ids[4] = {points.front(), points[1], points.back(), points[points.size() - 2]};
        double* xyz[4] = {first, second, end, before};
        for (int i = 0; i < 4; ++i) GETXYZ(ids[i], xyz[i]);
        int32_t force = 1;
        double angle = 0;
        ADD_DIM_ARROW1(MEASURE_COM.arrow1, force, first[0], first[1], first[2]);
        if (MEASURE_COM.arrow1 != 0) SET_ROT_ANGLE(MEASURE_COM.arrow1, second[0], second[1], second[2], angle);
        ADD_DIM_ARROW2(MEASURE_COM.arrow2, force, end[0], end[1], end[2]);
        if (MEASURE_COM.arrow2 != 0) SET_ROT_ANGLE(MEASURE_COM.arrow2, before[0], before[1], before[2], angle);
      }
    }
  }
  feedback(kFeedbackOff);
  cursor_kind(0);
  engine_quiet_flag() = 1;
}

void MEASURE_POLY_DIST(int32_t& iret) {
  engine_quiet_flag() = 0;
  int32_t layer = 0;
  ADD_MARKUP_LAYER(layer);
  for (;;) {
    int32_t open = 0, curve = 0, n = 0;
    ADD_MEASURE_POLY(open, curve, n, iret);
    if (iret == 1) break;
    double length = 0;
    XJWC2(curve, length);
    if (get_arrow_head() < kNoArrows) {
      int32_t mode = 0, work = 0;
      for (int32_t arrow : {MEASURE_COM.arrow1, MEASURE_COM.arrow2})
        if (arrow != 0) XJWS1(arrow, mode, work);
    }
    int32_t label = 0, path = 0, key = 0;
    add_measure_label(length, label, path, key);
    const MeasureComBlock& m = MEASURE_COM;
    link(kCurveKind, curve, m.key_leng, curve);
    if (key < kNotPlaced && label != 0) {
      link(kSymbolKind, label, m.key_leng, curve);
      link(kSymbolKind, label, m.key_label, label);
      link(kCurveKind, curve, m.key_label, label);
      int32_t kind = kSymbolKind;
      STO_PAGENUM(label, kind);
    }
    FLAG_MARKUPS_NEED_SAVE();
  }
  engine_quiet_flag() = 1;
}

void MEASURE(int32_t& icmd) {
  if (session_list.hist_count == 0) return;
  int32_t iret = 1;
  if (INQ_MARKUP_LAYER_STATE() == 0) TOGGLE_MARKUP_LAYER();
  load_measure_settings();
  INIT_MEASURE_TAGS();
  switch (icmd) {
    case 1: MEASURE_POLY_DIST(iret); break;
    case 2: {
      int32_t mode = 1;
      MEASURE_AREA(mode, iret);
      break;
    }
    case 3: ADD_EDIT_M_LABEL(iret); break;
    case 4: {
      int32_t mode = 2;
      MEASURE_AREA(mode, iret);
      break;
    }
    case 5:
    case 6:
    case 7: {
      int32_t type = icmd - 5;
      MEAS_DIM(type, iret);
      break;
    }
    default: break;
  }
  set_subdrawing_stale(1);
  FLAG_MARKUPS_NEED_SAVE();
  DRAW_MARKUPS();
  update_menu_states();
}

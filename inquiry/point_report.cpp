// Inquire > Point, Inquire > Point to Point and the two-point distance.
#include "inquiry/point_report.h"

#include <cmath>
#include <vector>

#include "database/attributes.h"
#include "database/link_cells.h"
#include "documents/document_kinds.h"
#include "geometry/plane_geometry.h"
#include "graphics/feedback.h"
#include "graphics/kernel.h"
#include "import/header_section.h"
#include "inquiry/line_report.h"
#include "inquiry/point_line_pick.h"
#include "inquiry/report_format.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/paged_store.h"
#include "runtime/upcalls.h"
#include "views/point_locate.h"

PointPickList point_pick_list;

namespace {

constexpr int32_t kLocateReportPoint = 1179, kMeasuring = 1185;
constexpr int32_t kSnapWithShift = 1180, kSnapUnlessShift = 1181;
constexpr int32_t kPointNumber = 2777, kCoordinates = 2776, kPointLabel = 2201, kToPoint = 2782, kPointers = 2780;
constexpr int32_t kPointSnapFeedback = 50, kNoFeedback = 0, kPointKind = 1;
constexpr int32_t kMaxPointers = 507000, kPointersPerLine = 6;

// Messages with the bell beep while an inquiry of points runs.
void begin(int32_t feedback) {
  engine_quiet_flag() = 0;
  int32_t kind = feedback;
  SETFAS(kind);
}

void end() {
  int32_t none = kNoFeedback;
  SETFAS(none);
  engine_quiet_flag() = 1;
}

// Draws (or, drawn again, removes) the marker of pick-list entry i.
void entry_marker(int32_t i) {
  PointPickList& l = point_pick_list;
  int32_t invert = kReportInvert;
  if (l.point[i - 1] >= 1) {
    DRAW_REMOVE_PT_HILITE(l.point[i - 1], invert);
  } else {
    double* p = l.xyz[i - 1];
    DRAW_REMOVE_XYZ_HILITE(p[0], p[1], p[2], invert);
  }
}

// Takes away the point highlight the point-snap feedback left on the view
// when the locate ended, unless it marks the point picked (kept as that
// entry's marker); the highlight it forgets would otherwise stay behind.
// true when it was kept.
bool settle_feedback_highlight(int32_t picked) {
  int32_t lit = XJFCIR.IPTHIL, invert = kReportInvert;
  XJFCIR.IPTHIL = 0;
  if (lit != 0 && lit == picked) return true;
  if (lit != 0) DRAW_REMOVE_PT_HILITE(lit, invert);
  return false;
}

// Locates pick-list entry i and marks it; false when the user ended.
bool locate_entry(int32_t i) {
  PointPickList& l = point_pick_list;
  int32_t& point = l.point[i - 1];
  double* p = l.xyz[i - 1];
  int32_t key = 0, start = 0;
  point = 0;
  const bool raster = IS_RASTER_DOCUMENT() != 0;
  int32_t prompt = raster ? kSnapWithShift : kSnapUnlessShift;
  if (raster)
    SEL1PT(point, p[0], p[1], p[2], key, prompt, start);
  else
    SEL1PS(point, p[0], p[1], p[2], key, prompt, start);
  if (key > 2) point = 0;
  // A drawing point snapped to on a drawing is already marked by the
  // feedback; every other entry gets its marker here.
  const bool kept = settle_feedback_highlight(raster || key > 2 ? 0 : point);
  if (key <= 2 && !kept) entry_marker(i);
  return key <= 2;
}

// Both entries; false when the user ended either (the first one's marker
// removed when he ended the second).
bool locate_pair(int32_t& ended_at) {
  ended_at = 0;
  if (!locate_entry(1)) {
    ended_at = 1;
    return false;
  }
  if (!locate_entry(2)) {
    entry_marker(1);
    ended_at = 2;
    return false;
  }
  return true;
}

}  // namespace

void XJXPT(int32_t&, double& x, double& y, double& z) {
  begin(kPointSnapFeedback);
  for (;;) {
    int32_t message = kLocateReportPoint;
    C_PRNTZ(message);
    int32_t point = 0, key = 0;
    GSELP1(point, x, y, z, key);
    if (key > 2) {
      settle_feedback_highlight(0);
      break;
    }
    POPTXS();
    int32_t invert = kReportInvert;
    if (point > 0) {
      if (INQ_TRACE() != 0) DISPLAY_POINTERS(point);
      pnt_get(point, x, y, z);
    } else {
      DRAW_REMOVE_XYZ_HILITE(x, y, z, invert);
    }
    const double* o = XJAXE0.local_origin;
    const double u = x - o[0], v = y - o[1], w = z - o[2];
    if (point > 0) ReportLine().blanks(1).label(kPointNumber).integer(point, 6).print();
    ReportLine().label(kCoordinates).print();
    CPRINT_BLANK_LINE();
    ReportLine line;
    line.blanks(3).value(u, 1, 0).text("   ").value(v, 1, 0);
    if (std::fabs(w) >= kReportFlat) line.text("   ").value(w, 1, 0);
    line.print();
    if (point > 0) {
      int32_t kind = kPointKind, n = point, mode = 0;
      DISPLAY_NGAS(kind, n, mode);
    } else {
      CPRINT_BLANK_LINE();
    }
    int32_t plain = 0;
    DISPLAY_INFO(plain);
    if (point <= 0) DRAW_REMOVE_XYZ_HILITE(x, y, z, invert);
  }
  end();
}

void INQP2P() {
  engine_quiet_flag() = 0;
  int32_t message = kMeasuring;
  C_PRNTZ(message);
  begin(kPointSnapFeedback);
  int32_t ended_at = 0;
  while (locate_pair(ended_at)) {
    PointPickList& l = point_pick_list;
    POPTXS();
    if (l.point[0] != 0 && l.point[1] != 0)
      ReportLine().blanks(1).label(kPointLabel).integer(l.point[0], 6).label(kToPoint).integer(l.point[1], 6).print();
    int32_t area = 1;
    VWPRTDIS(l.xyz[0][0], l.xyz[0][1], l.xyz[0][2], l.xyz[1][0], l.xyz[1][1], l.xyz[1][2], area);
    int32_t plain = 0, both = 2;
    DISPLAY_INFO(plain);
    REMOVE_PT_HILITES(both);
  }
  end();
}

void GET_DIST(double& dist, int32_t& status) {
  status = 0;
  begin(kPointSnapFeedback);
  int32_t ended_at = 0;
  const bool done = locate_pair(ended_at);
  int32_t none = kNoFeedback;
  SETFAS(none);
  if (!done) {
    if (ended_at == 2) status = 1;
    engine_quiet_flag() = 1;
    return;
  }
  POPTXS();
  PointPickList& l = point_pick_list;
  dist = PTDIS3(l.xyz[0][0], l.xyz[0][1], l.xyz[0][2], l.xyz[1][0], l.xyz[1][1], l.xyz[1][2]);
  engine_quiet_flag() = 1;
}

void REMOVE_PT_HILITES(int32_t& n) {
  for (int32_t i = 1; i <= n && i <= 2; ++i) entry_marker(i);
}

void DISPLAY_POINTERS(int32_t& point) {
  if (INQ_TRACE() == 0) return;
  std::vector<int32_t> ids;
  int32_t cell = point;
  while (static_cast<int32_t>(ids.size()) < kMaxPointers) {
    int32_t value = 0, next = 0;
    LPTBRK(cell, value, next);
    if (value == 0) break;
    ids.push_back(value);
    if (next == 0) break;
    cell = next;
  }
  for (size_t i = 0; i < ids.size(); i += kPointersPerLine) {
    ReportLine line;
    line.blanks(1).label(kPointers);
    for (size_t k = i; k < ids.size() && k < i + kPointersPerLine; ++k) line.integer(ids[k], 9);
    line.print();
  }
}

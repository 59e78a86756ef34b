// Inquire > Circle: circles, arcs, full ellipses and elliptical arcs with
// their radii, length, centre, ends, area or swept angle and direction.
#include <cmath>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/upcalls.h"
#include "documents/preferences.h"
#include "geometry/ellipse_perimeter.h"
#include "graphics/kernel.h"
#include "import/header_section.h"
#include "inquiry/entity_pick.h"
#include "inquiry/entity_reports.h"
#include "inquiry/line_report.h"
#include "inquiry/pen_report.h"
#include "inquiry/report_format.h"
#include "runtime/engine_messages.h"
#include "runtime/paged_store.h"
#include "runtime/upcalls.h"
#include "text/packed_words.h"
#include "views/point_measures.h"

namespace {

constexpr int32_t kNoCircles = 1136;
constexpr int32_t kTitleEllipse = 2798, kTitleCircle = 2204, kTitleArc = 2208;
constexpr int32_t kMajorRadius = 2804, kMinorRadius = 2805, kArcLength = 2806, kRadius = 2799;
constexpr int32_t kCentreAt = 2800, kStartAt = 2801, kEndAt = 2802, kCircleArea = 2803, kSwept = 2808;
constexpr int32_t kClockwise = 2810, kCounterclockwise = 2815;
constexpr double kFullTurn = 6.283185307179586, kPi = 3.141592653589793;
// Dividing radians by kDegree gives degrees. A sweep smaller than kNoSweep is taken as a full
// turn.
constexpr double kDegree = 0.017453292519943, kNoSweep = 1e-20;

// The point numbers and their coordinates, read once and used for both marker drawings and the
// point lines. On a full circle the end is the start point, so the end marker is left out.
struct CirclePoints {
  int32_t centre = 0, start = 0, end = 0;
  double c[3] = {}, s[3] = {}, e[3] = {};
};

// The centre cross, the start cross in a square and, on an arc, the end
// square; drawn inverting, so a second drawing takes them away.
void circle_report_markers(CirclePoints& p) {
  int32_t invert = kReportInvert;
  DRAWPT_X(p.c[0], p.c[1], p.c[2], invert);
  DRAWPT_XBOX(p.s[0], p.s[1], p.s[2], invert);
  if (p.end != p.start) DRAWPT_BOX(p.e[0], p.e[1], p.e[2], invert);
}

// A point line: the label, then the coordinates less the local origin (the
// third only off the origin's plane).
void circle_point_line(int32_t label, const double* xyz) {
  const double* o = XJAXE0.local_origin;
  const double u = xyz[0] - o[0], v = xyz[1] - o[1], w = xyz[2] - o[2];
  ReportLine line;
  line.blanks(1).label(label).blanks(3).value(u, 1, 0).text("   ").value(v, 1, 0);
  // With the local origin at zero, a centre at (30, 20, 5) shows all three coordinates, while one
  // at height 0 shows two.
  if (std::fabs(w) >= kReportFlat) line.text("   ").value(w, 1, 0);
  line.print();
}

void circle_value_line(int32_t label, double value) {
  ReportLine().blanks(1).label(label).text(" = ").value(value, 0, 0).print();
}

}  // namespace

// Prints the report of one circle: its points and sizes are worked out first, then the lines are
// collected and shown in a window while the markers stand on the view.
void INFOC1(int32_t& circle) {
  CirclePoints p;
  int32_t n = circle, fourth = 0, zero = 0;
  double ratio = 1.0;
  XJCPTS(n, p.centre, p.start, p.end, fourth, zero, ratio);
  // Leaving is harmless here because no marker has been drawn and no line printed yet.
  if (p.centre <= 0) return;  // removed, or on an inactive point
  pnt_get(p.centre, p.c[0], p.c[1], p.c[2]);
  pnt_get(p.start, p.s[0], p.s[1], p.s[2]);
  pnt_get(p.end, p.e[0], p.e[1], p.e[2]);
  // From here on the function must reach the matching call at its end, since a return in between
  // would leave the markers on the view.
  circle_report_markers(p);

  double r = 0.0, sweep = 0.0;
  // The distance from centre to start serves as the radius, and as the major radius of an ellipse.
  PTPTDS(p.centre, p.start, r);
  PT3ANC(n, p.start, p.centre, p.end, sweep);
  // Equal start and end points give a zero angle, which stands for the whole circle. Assigning the
  // constant itself makes the exact comparison for full below dependable.
  if (std::fabs(sweep) < kNoSweep) sweep = kFullTurn;
  // A quarter arc of radius 10 gives 1.5708 * 10 = 15.71. The value is printed for circles and
  // arcs only.
  const double length = std::fabs(sweep) * r * ratio;
  const bool full = sweep == kFullTurn, ellipse = ratio != 1.0;

  // The record sits in a shared buffer, so the pen, layer and frame angles are copied out before
  // the printing calls.
  GSTCIR(n);
  const int32_t pen_word = XJCIRC.rec.word(circle_word::kPen);
  int32_t layer_word = XJCIRC.rec.word(circle_word::kLayer);
  double angles[3];
  // A double takes two words of the record, hence the step of 2.
  for (int32_t k = 0; k < 3; ++k) angles[k] = XJCIRC.rec.dbl(circle_word::kFrame + 2 * k);

  POPTXS();
  // The ellipse test comes first, so an elliptical arc is titled as an ellipse as well.
  const int32_t title = ellipse ? kTitleEllipse : full ? kTitleCircle : kTitleArc;
  ReportLine().blanks(1).label(title).integer(circle, 7).print();
  if (IGETOPA(layer_word) != 0) {
    int32_t opaque = kOpaqueLabel;
    C_PRNTZ(opaque);
  }
  PRTLAY(layer_word);
  int32_t pen = pen_word;
  PRTPEN(pen, layer_word);
  PRT_PLANAR_ANGLES(angles[0], angles[1], angles[2]);

  if (ellipse) {
    circle_value_line(kMajorRadius, r);
    circle_value_line(kMinorRadius, r * ratio);
    // An elliptical arc gets no length line, because r times the sweep is no arc length on an
    // ellipse.
    if (full) circle_value_line(kArcLength, ellipse_perimeter(r, r * ratio));
  } else {
    circle_value_line(kRadius, r);
    circle_value_line(kArcLength, length);
  }
  circle_point_line(kCentreAt, p.c);
  circle_point_line(kStartAt, p.s);
  circle_point_line(kEndAt, p.e);

  GSTCIR(n);
  if (full) {
    // Decimal like the surface and distance areas: an area is no length to
    // be shown in feet and inches.
    const double area = r * r * ratio * kPi;
    // The area is pi times both radii: 10 and 5 give 157.08. In architectural units a circle of
    // radius 10 gives 314.1593 square inches, and divided by 144 that is 2.1817 square feet.
    ReportLine line;
    line.blanks(1).label(kCircleArea);
    if (get_units_type() == kArchitecturalUnits)
      line.blanks(3).value(area, 2, 1).text(" square in.  (").value(area / 144.0, 2, 1).text(" square ft.)");
    else
      line.blanks(1).value(area, 2, 1);
    line.print();
  } else {
    ReportLine().blanks(1).label(kSwept).text(" = ").value(sweep / kDegree, 2, 1).print();
  }
  // The direction is read from the layer word, not from the sign of the sweep.
  ReportLine().blanks(1).label(IGET_DIRECTION(layer_word) == 1 ? kClockwise : kCounterclockwise).print();

  int32_t kind = kCircle, first = 0;
  DISPLAY_NGAS(kind, n, first);
  int32_t mode = 0;
  DISPLAY_INFO(mode);
  // The points have not changed since the first drawing, so inverting the same pixels again
  // restores the view.
  circle_report_markers(p);
}

void INQCIR() {
  // Without this check the user would be asked to locate a circle that cannot exist.
  if (XJCONT.count[kCircle - 1] == 0) {
    int32_t one = 1, id = kNoCircles, bell = 1;
    C_MSG(one, id, bell);
    return;
  }
  for (;;) {
    // CIRSEL reads both values as well as setting them: circle is the one to leave out and key is
    // the pick mode. Starting again from 0 lets the same circle be reported twice running, and a
    // lone candidate is taken without confirmation.
    int32_t circle = 0, key = 0;
    double x = 0, y = 0, z = 0;
    CIRSEL(circle, key, x, y, z);
    // CIRSEL repeats its prompt after a miss, so key 1 comes back only with a circle found; any
    // other key ends the inquiry.
    if (key != 1) return;
    INFOC1(circle);
  }
}

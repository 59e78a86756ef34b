// Inquire > Curve: a polyline's or spline's kind, definition points and
// length; its generated points become the vertex list.
#include <algorithm>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "display/curves.h"
#include "display/plane_boundary.h"
#include "geometry/half_words.h"
#include "inquiry/entity_pick.h"
#include "inquiry/entity_reports.h"
#include "inquiry/line_report.h"
#include "inquiry/pen_report.h"
#include "inquiry/report_format.h"
#include "inquiry/vertex_list.h"
#include "runtime/engine_messages.h"
#include "runtime/res_strings.h"
#include "runtime/upcalls.h"
#include "text/packed_words.h"
#include "text/upcalls.h"
#include "views/upcalls.h"

namespace {

// Reports on one curve at a time in a pick loop. INQCUR has CURSEL pick a curve and passes it to
// INFOV1, which measures it, reads its record and prints kind, pen, layer, plane angles,
// definition points and length. Results of the drawing calls come back through shared blocks: the
// vertex count in XJCUMD, the record in XJCURV and the generated points in a shared buffer that is
// copied to XJTMP for the export.
constexpr int32_t kNoCurves = 1137, kPolyline = 1133, kBSpline = 1134, kCurveTitle = 2824;
constexpr int32_t kDefinitionPoints = 1370, kCurveLength = 1113;
// Curve types 4, 14, 24 ... are B-splines: (type + 2) mod 10 is 6.
constexpr int32_t kSplineRemainder = 6;
constexpr int32_t kKindColumns = 12;

// The points the curve drawer generates for the curve (arcs and splines
// expanded) become the vertex list; a longer curve keeps its first entries.
void curve_vertex_list(int32_t curve) {
  int32_t start = 0, c = curve, count = 0;
  GETCUP(start, c, count);
  // The copy reads the shared buffer and writes XJTMP.xyz, so the smaller capacity bounds it. A
  // negative count becomes 0 and leaves an empty list.
  count = std::clamp(count, 0, std::min(kMaxListVertices, kSharedPointEntries));
  const double* points = shared_point_buffer();
  for (int32_t i = 0; i < count; ++i)
    for (int32_t k = 0; k < 3; ++k) XJTMP.xyz[i][k] = points[3 * i + k];
  XJTMP.count = count;
}

}  // namespace

void INFOV1(int32_t& curve) {
  int32_t n = curve;
  POPTXS();
  double length = 0.0;
  XJWC2(n, length);
  // Taken right after the measurement, before GETCUP below generates points for the vertex list.
  const int32_t definition_points = XJCUMD.curve_vertex_count;
  GSTCUR(n);
  const CurveRecord r = XJCURV.rec;
  int32_t type_word = r.word(curve_word::kType), type = 0;
  GET_HIGH(type_word, type);
  FixedText<256> kind;
  // Type 14 gives 16 mod 10 = 6, a B-spline. Type 6 gives 8 and type -8 gives -6, as C++ keeps the
  // dividend's sign, so both are polylines.
  int32_t kind_id = (type + 2) % 10 == kSplineRemainder ? kBSpline : kPolyline;
  LOAD_CSTR(kind_id, kind);
  ReportLine()
      .blanks(1)
      .label(kCurveTitle)
      .integer(curve, 6)
      .blanks(6)
      .text(kind.ref().prefix(kKindColumns))
      .print();
  int32_t pen_word = r.word(curve_word::kPen), layer_word = r.word(curve_word::kLayer);
  if (IGETOPA(layer_word) != 0) {
    int32_t opaque = kOpaqueLabel;
    C_PRNTZ(opaque);
  }
  PRTLAY(layer_word);
  PRTPEN(pen_word, layer_word);
  double a[3];
  for (int32_t k = 0; k < 3; ++k) a[k] = r.dbl(curve_word::kFrame + 2 * k);
  PRT_PLANAR_ANGLES(a[0], a[1], a[2]);
  curve_vertex_list(n);
  ReportLine().blanks(1).label(kDefinitionPoints).integer(definition_points, 9).print();
  ReportLine().blanks(1).label(kCurveLength).blanks(1).value(length, 0, 0).print();
  int32_t kind_number = kCurve, first = 0;
  DISPLAY_MEAS_SCALE(kind_number, n);
  DISPLAY_NGAS(kind_number, n, first);
  // The vertex list must be filled by now, since this mode offers it for export.
  int32_t mode = kExportVertexList;
  DISPLAY_INFO(mode);
}

void INQCUR() {
  if (XJCONT.count[kCurve - 1] == 0) {
    int32_t one = 1, id = kNoCurves, bell = 1;
    C_MSG(one, id, bell);
    return;
  }
  // The first call puts up the vertex markers and the one after the loop removes them, so the loop
  // may only be left by break.
  DWCUPT();
  for (;;) {
    int32_t curve = 0, key = 0;
    CURSEL(curve, key);
    // The key is above 2 when the user leaves the locate; curve is then 0 and has no record to
    // report.
    if (key != 1) break;
    INFOV1(curve);
  }
  DWCUPT();
}

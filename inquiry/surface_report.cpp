// Inquire > Surface: a plane's pattern, centroid, vertices, perimeter and
// area, and the measurement-scale line of measured areas and paths.
#include <cmath>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/upcalls.h"
#include "display/plane_queries.h"
#include "documents/preferences.h"
#include "geometry/half_words.h"
#include "import/header_section.h"
#include "inquiry/entity_pick.h"
#include "inquiry/entity_reports.h"
#include "inquiry/line_report.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/pen_report.h"
#include "inquiry/report_format.h"
#include "inquiry/upcalls.h"
#include "inquiry/vertex_list.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/upcalls.h"
#include "text/packed_words.h"

namespace {

// Reports on one surface at a time: INQPLA loops over picks and hands each to INFOP1, which
// measures the plane, prints its lines through the helpers and then calls DISPLAY_INFO. The
// measuring status picks the course: no report for a removed surface, a short one without area,
// else the full one. Plane data comes through the shared record XJPLAN, which GSTPLA loads, so it
// is loaded again after other drawing calls and copied before printing. The shared vertex list
// must be refilled or emptied by each report that is printed. DISPLAY_MEAS_SCALE serves curves as
// well as planes.
constexpr int32_t kNoSurfaces = 1138, kSurfaceTitle = 2205;
constexpr int32_t kPatternLabel = 3472, kPatternTexts = 3473, kHatchScale = 2797, kCentroid = 2811;
constexpr int32_t kVertices = 1116, kPerimeter = 2809, kSurfaceArea = 2803, kMeasurementScale = 1295;
constexpr int32_t kHighestPattern = 50;
constexpr int32_t kPickSurface = 9, kRemoved = 1, kHasArea = 0;

// The area is kept as measured, sign included; INFOP1 takes its absolute value and multiplies by
// unit twice, while the perimeter is printed as it stands.
struct SurfaceFacts {
  double area = 0, perimeter = 0, centroid[3] = {}, unit = 1.0;
  int32_t vertices = 0, status = 0;
};

SurfaceFacts surface_facts(int32_t n) {
  SurfaceFacts f;
  double sx = 0, sy = 0, ixx = 0, iyy = 0, volume = 0;
  INQPL1(n, f.area, f.vertices, f.perimeter, sx, sy, ixx, iyy, f.centroid[0], f.centroid[1], f.centroid[2], f.unit,
         volume, f.status);
  return f;
}

// Drawn in inverting mode, so a second call at the same point takes the marker off again: calls
// must come in pairs.
void surface_centroid_marker(double* c) {
  int32_t invert = kReportInvert;
  DRAWPT_XBOX(c[0], c[1], c[2], invert);
}

// The title, layer and pen lines (and the orientation angles when asked).
void surface_heading(int32_t surface, int32_t pen_word, int32_t layer_word, bool opaque_line) {
  ReportLine().blanks(1).label(kSurfaceTitle).blanks(1).integer(surface, 7).print();
  if (opaque_line && IGETOPA(layer_word) != 0) {
    int32_t opaque = kOpaqueLabel;
    C_PRNTZ(opaque);
  }
  PRTLAY(layer_word);
  PRTPEN(pen_word, layer_word);
}

void surface_angles(const PlaneRecord& r) {
  double a[3];
  // A double fills two record words, hence the step of 2: the third angle is read at kFrame + 4.
  for (int32_t k = 0; k < 3; ++k) a[k] = r.dbl(plane_word::kFrame + 2 * k);
  PRT_PLANAR_ANGLES(a[0], a[1], a[2]);
}

// " Pattern   =" with the fill code's text; a code without text leaves the
// label alone, a code above 50 gives no line.
void surface_pattern_lines(int32_t code, int32_t hatch, double scale) {
  // Code 12 fetches text 3473 + 12 = 3485; code 0, a surface without fill, prints nothing.
  if (code >= 1 && code <= kHighestPattern) {
    FixedText<256> text;
    int32_t label = kPatternLabel, pattern = kPatternTexts + code, n = 64, len = 0;
    CSTR2_NC(label, pattern, text, n, len);
    ReportLine().text(text.ref().prefix(len)).print();
  }
  if (INQ_TRACE() == 0) return;
  // A stored scale of 0 counts as 1, and a scale of 1 is not worth a line.
  const double s = scale == 0.0 ? 1.0 : scale;
  if (hatch != 0 && s != 1.0) ReportLine().blanks(1).label(kHatchScale).blanks(1).value(s, 2, 1).print();
}

void surface_area_line(double area) {
  ReportLine line;
  line.blanks(1).label(kSurfaceArea);
  // 144 square inches make a square foot, so an area of 200 also shows as 1.3889 square ft.
  if (get_units_type() == kArchitecturalUnits)
    line.text("  ").value(area, 2, 1).text(" square in.  (").value(area / 144.0, 2, 1).text(" square ft.)");
  else
    line.blanks(1).value(area, 2, 1);
  line.print();
}

}  // namespace

// Prints the scale only when the entity carries a measured area or a measured length; either one
// is enough.
void DISPLAY_MEAS_SCALE(int32_t& kind, int32_t& n) {
  if (MEASURE_COM.has_measurements == 0 || (kind != kPlane && kind != kCurve)) return;
  bool measured = false;
  for (int32_t key : {MEASURE_COM.key_area, MEASURE_COM.key_leng}) {
    int32_t k = kind, m = n, active = 1, notfound = 0;
    if (key != 0 && IGETNGA(k, m, key, active, notfound) != 0) measured = true;
  }
  if (!measured) return;
  double scale = 1.0;
  int32_t use_dimlfac = 0, append_label = 0, system = 0, length_units = 0, area_units = 0, precision = 0;
  get_measure_settings(scale, use_dimlfac, append_label, system, length_units, area_units, precision);
  CPRINT_BLANK_LINE();
  ReportLine().blanks(1).label(kMeasurementScale).blanks(1).value(scale, 2, 1).print();
}

void INFOP1(int32_t& surface) {
  int32_t n = surface;
  SurfaceFacts f = surface_facts(n);
  // The measuring gives status 1 both to a removed surface and to one whose
  // points lie on one line in a 3-D view; only the first has no report.
  GSTPLA(n);
  if (f.status == kRemoved && XJPLAN.rec.word(plane_word::kPen) == kRemovedStatus) return;
  const bool has_area = f.status == kHasArea;
  if (has_area) surface_centroid_marker(f.centroid);
  POPTXS();
  // The marker and POPTXS ran since the last load, so the record is fetched anew; the copy then
  // holds while the printing calls run.
  GSTPLA(n);
  const PlaneRecord r = XJPLAN.rec;
  const int32_t pen_word = r.word(plane_word::kPen), layer_word = r.word(plane_word::kLayer);
  if (!has_area) {
    surface_heading(surface, pen_word, layer_word, false);
    surface_angles(r);
    // Nothing of this surface to export: an earlier entity's vertices must
    // not be written in its name.
    XJTMP.count = 0;
  } else {
    surface_heading(surface, pen_word, layer_word, true);
    int32_t fill_word = r.word(plane_word::kFill), code = 0, hatch = 0;
    BREAKF(fill_word, code, hatch);
    surface_pattern_lines(code, hatch, r.dbl(plane_word::kPatternScale));
    surface_angles(r);
    const double* o = XJAXE0.local_origin;
    // The report gives the centroid relative to the local origin, while the marker needs the
    // unshifted point: with an origin of (10, 10), a centroid at (15, 20) prints as 5 and 10.
    const double u = f.centroid[0] - o[0], v = f.centroid[1] - o[1], w = f.centroid[2] - o[2];
    ReportLine centroid;
    centroid.blanks(1).label(kCentroid).blanks(3).value(u, 1, 0).text("   ").value(v, 1, 0);
    if (std::fabs(w) >= kReportFlat) centroid.text("   ").value(w, 1, 0);
    centroid.print();
    int32_t label = kVertices;
    C_PRT1I(label, f.vertices);
    ReportLine().blanks(1).label(kPerimeter).blanks(1).value(f.perimeter, 0, 1).print();
    surface_area_line(std::fabs(f.area) * f.unit * f.unit);
    // Starting from 0 makes the new vertices replace those of an earlier report.
    int32_t count = 0;
    UNPACK_HATCH_VERTS(n, count);
  }
  int32_t kind = kPlane, first = 0;
  DISPLAY_MEAS_SCALE(kind, n);
  DISPLAY_NGAS(kind, n, first);
  int32_t mode = kExportVertexList;
  DISPLAY_INFO(mode);
  // Same condition as the first drawing, or a marker would be left on the screen.
  if (has_area) surface_centroid_marker(f.centroid);
}

void INQPLA() {
  if (XJCONT.count[kPlane - 1] == 0) {
    int32_t one = 1, id = kNoSurfaces, bell = 1;
    C_MSG(one, id, bell);
    return;
  }
  for (;;) {
    // The mode is set afresh for each pick because PLASEL hands its outcome back in it; a value
    // above 2 ends the loop.
    int32_t surface = 0, mode = kPickSurface, cancel = 0;
    double x = 0, y = 0, z = 0;
    PLASEL(surface, x, y, z, mode, cancel);
    if (mode > 2) return;
    INFOP1(surface);
  }
}

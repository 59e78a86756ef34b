#include "dxfwrite/curve_export.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/upcalls.h"
#include "display/curves.h"
#include "display/upcalls.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/line_writers.h"
#include "inquiry/vertex_list.h"
#include "runtime/engine_messages.h"
#include "runtime/paged_store.h"
#include "runtime/trace.h"
#include "text/line_state.h"
#include "text/line_types.h"

CurveOutputState curve_output;

namespace {

constexpr int32_t kOutputtingCurves = 2468;
constexpr int32_t kCurveKindNumber = 3;
// A pen word of this or less marks a removed curve; any negative one a
// deleted curve.
constexpr int32_t kRemovedCurvePen = -9998;
constexpr double kFarPoint = 1e20;
// Consecutive generated points closer than this in every coordinate are one.
constexpr double kSamePointTolerance = 1e-20;

bool moved_from_last(const double* p) {
  const double* last = curve_output.last;
  return std::fabs(p[0] - last[0]) > kSamePointTolerance || std::fabs(p[1] - last[1]) > kSamePointTolerance ||
         std::fabs(p[2] - last[2]) > kSamePointTolerance;
}

// True when p is away from the last point by more than rounding could put it
// (1e-9 of the coordinate's size, 1e-9 at least): a segment starting there
// does not go on from the one before.
bool away_from_last(const double* p) {
  const double* last = curve_output.last;
  for (int32_t i = 0; i < 3; ++i)
    if (std::fabs(p[i] - last[i]) > 1e-9 * std::max(1.0, std::fabs(last[i]))) return true;
  return false;
}

void remember_last(const double* p) {
  for (int32_t i = 0; i < 3; ++i) curve_output.last[i] = p[i];
}

// 1 once a gathering has dropped a point: told once per gathering.
bool gather_overflow_told = false;

// Gathers one point into the work array, which keeps the first 48,000 of a
// gathering.
void gather_point(const double* p) {
  if (curve_output.count <= 0) gather_overflow_told = false;
  if (curve_output.count >= kMaxListVertices) {
    if (!gather_overflow_told)
      ctrace_printf("DXFOUT_ADDPOL: the work array holds %d points; the rest of the curve is left out\n",
                    kMaxListVertices);
    gather_overflow_told = true;
    return;
  }
  ++curve_output.count;
  if (curve_output.counting != 0) return;
  double* slot = XJTMP.xyz[curve_output.count - 1];
  for (int32_t i = 0; i < 3; ++i) slot[i] = p[i];
}

// The first vertex of a new POLYLINE with the line style, layer and pen in
// force and the plane of the curve record loaded.
void start_polyline(double* first) {
  int32_t code = 0, weight = 0;
  double width = 0;
  GET_ACAD_LINSTYLE(code, width, weight);
  int32_t layer_word = XJCURV.rec.word(curve_word::kLayer);
  int32_t layer = IGETLAY(layer_word), pen = IGET_LPEN_OUT(), flags = curve_output.closed != 0 ? 1 : 0;
  double angles[3];
  for (int32_t i = 0; i < 3; ++i) angles[i] = XJCURV.rec.dbl(curve_word::kFrame + 2 * i);
  curve_output.lineweight = int16_t(weight);
  wdxf_polyline(first, angles, pen, code, layer, width, curve_output.lineweight, flags, DXFOUT.output_list,
                DXFOUT.in_pspace);
  double unused = 0;
  wdxf_vertex(first, unused, curve_output.lineweight, DXFOUT.output_list, DXFOUT.in_pspace);
}

// False, with a trace line, when a point of the curve's vertex list has a
// coordinate that is not a finite number.
bool curve_points_are_finite(int32_t n) {
  int32_t cell = NSHIFT.curve_base + n, word = 0, next = 0;
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    LPTBRK(cell, word, next);
    if (word == 0) break;
    cell = next;
    int32_t p = std::abs(word);
    if (p > kMaxPerKind) continue;  // an arc's circle or a bulge
    double x = 0, y = 0, z = 0;
    pnt_get(p, x, y, z);
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) continue;
    ctrace_printf("DXFOUT_CURVES: curve %d has a point that is not a finite number; left out\n", n);
    return false;
  }
  return true;
}

// True when the curve entries 1..count hold a pen lift (a break marker).
bool has_pen_lifts(int32_t count) {
  for (int32_t i = 1; i <= count; ++i)
    if (XJTMP2.entry(i).x == kBreakMarker) return true;
  return false;
}

void end_open_polyline() {
  if (DXFOUT.first_segment != 0) return;
  int32_t unused = 0;
  wdxf_end_polyline(DXFOUT.output_list, DXFOUT.in_pspace, unused);
  DXFOUT.first_segment = 1;
}

}  // namespace

void DXFOUT_CURVES() {
  int32_t kind = kCurveKindNumber, first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  if (first <= last) {
    int32_t id = kOutputtingCurves;
    C_PRNTZ(id);
  }
  for (int32_t c = first; c <= last; ++c) {
    int32_t n = c;
    if (NEW_CU(n) <= 0) continue;
    GSTCUR(n);
    int32_t pen_word = XJCURV.rec.word(curve_word::kPen), layer_word = XJCURV.rec.word(curve_word::kLayer);
    if (pen_word <= kRemovedCurvePen || pen_word < 0) continue;
    int32_t cell = NSHIFT.curve_base + n, word = 0, next = 0;
    LPTBRK(cell, word, next);
    if (word == 0) continue;
    UN_PACK(pen_word, layer_word, XJCML.pen, XJCML.thick, XJCML.ltype);
    if (XJCML.ltype > 0) GET_LINTYP_DEFINITION(XJCML.ltype);
    int32_t layer = IGETLAY(layer_word);
    if (G_SKIP_OUTPUT(layer) != 0) continue;
    if (!curve_points_are_finite(n)) continue;
    for (double& v : curve_output.last) v = kFarPoint;
    // The curve's attributes ride on the POLYLINE.
    int32_t position = 0, owner = 0;
    DXFOUT_NGAS(kind, n, position, owner);
    double step = 0.0;
    DXFOUT_CURVE(n, step);
    end_open_polyline();
    // A curve that generated no segment wrote no POLYLINE to take its values:
    // they go with it.
    clear_xdata_queue();
  }
}

void DXFOUT_CURVE(int32_t& curve, double& step) {
  int32_t count = 0, type = 0;
  CURPUP(curve, count, type);
  // A closed curve broken by pen lifts is written as the pieces it draws,
  // none of them closed: the closing stretch back to the start is among
  // the generated segments where the pen draws it, and a closed flag would
  // join each piece's ends.
  curve_output.closed = type == 1 && !has_pen_lifts(count) ? 1 : 0;
  // A polyline whose points all lie at one place (the extension line of a
  // dimension whose second point lies where that line ends) generates no
  // segment: it is written as a POLYLINE of that place twice, which the
  // read gives back as the curve.
  if ((type == 6 || type == 7) && count == 1 && curve_output.collect == 0) {
    double p[3] = {XJTMP2.entry(1).x, XJTMP2.entry(1).y, XJTMP2.entry(1).z};
    start_polyline(p);
    double unused = 0;
    wdxf_vertex(p, unused, curve_output.lineweight, DXFOUT.output_list, DXFOUT.in_pspace);
    DXFOUT.first_segment = 0;
    return;
  }
  XjCumdBlock& m = XJCUMD;
  const XjCumdBlock saved = m;
  m.curve_step = step;
  m.curve_convert = 1;
  // Generated, not drawn: no piece outside the view is passed over and no
  // key breaks the curve off.
  m.curve_draw = 0;
  m.curve_collect = 0;
  m.curve_pick_test = 0;
  DXFOUT.first_segment = 1;
  int32_t stop = 0;
  SPLIN(count, type, stop);
  m.curve_step = saved.curve_step;
  m.curve_fine_step = saved.curve_fine_step;
  m.curve_convert = saved.curve_convert;
  m.curve_draw = saved.curve_draw;
  m.curve_collect = saved.curve_collect;
  m.curve_pick_test = saved.curve_pick_test;
}

void DXFOUT_ADDPOL(double* from, double* to, int32_t&) {
  if (curve_output.collect != 0) {
    if (DXFOUT.first_segment != 0) {
      gather_point(from);
      remember_last(from);
      DXFOUT.first_segment = 0;
    }
    if (moved_from_last(to)) gather_point(to);
  } else {
    // A stretch the generator passes over with the pen up is not drawn on
    // the screen: it is left out, and the next segment drawn, which starts
    // away from the last one written, begins a new POLYLINE.
    if (XJCUMD.curve_pen_down == 0) return;
    // A segment that does not start where the last one ended follows a
    // stretch the pen passed over: the POLYLINE ends there and the next
    // one starts, as one POLYLINE would draw the stretch.
    if (DXFOUT.first_segment == 0 && away_from_last(from)) end_open_polyline();
    if (DXFOUT.first_segment != 0) {
      start_polyline(from);
      remember_last(from);
      DXFOUT.first_segment = 0;
    }
    if (moved_from_last(to)) {
      double unused = 0;
      wdxf_vertex(to, unused, curve_output.lineweight, DXFOUT.output_list, DXFOUT.in_pspace);
    }
  }
  remember_last(to);
}

void dxfout_curve_done() {
  if (curve_output.collect != 0) return;
  end_open_polyline();
}

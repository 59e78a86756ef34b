// Curve entities drawn for a redraw (XJWCU) or one at a time (XJWC1), and
// measured (XJWC2); SPLIN sets the steps from the view scale and chooses the
// tracer by the curve's type.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/line_widths.h"
#include "database/upcalls.h"
#include "display/curves.h"
#include "display/upcalls.h"
#include "geometry/extents_widen.h"
#include "geometry/upcalls.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/line_state.h"
#include "text/line_types.h"
#include "text/packed_words.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kCurvePollPace = 50;

void record_curve_extents(double* ext) {
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJCURV.rec.dbl(curve_word::kExtents + 2 * i);
}

bool curve_extents_unset(const double* ext) { return ext[0] <= -1e13; }

double size_of(const double* ext) { return std::max(ext[0] - ext[1], ext[2] - ext[3]); }

// The size of the curve whose entries 1..count were just generated: from its
// record's extents, or, while it has none, from its entries.
double own_size(const double* ext, int32_t count) {
  if (!curve_extents_unset(ext)) return size_of(ext);
  double box[6];
  SETMAX(box);
  for (int32_t i = 1; i <= count; ++i) {
    CurveEntry& e = XJTMP2.entry(i);
    if (is_marker(e.x)) continue;
    ::widen_extents(box, e.x, e.y, e.z);  // CHKXYM's widening, inline
  }
  return curve_extents_unset(box) ? 0.0 : size_of(box);
}

void set_steps() {
  XjCumdBlock& m = XJCUMD;
  const double D = zoom_display_scale(), U = display_scale_unit(), Q = arc_coarseness();
  double B = reference_scale();
  if (B == 0.0) B = 1.0;
  double step = std::min(D, U) * Q / B;
  if (export_running() == 0 && m.curve_convert == 0) step = U * Q / B;
  m.curve_step = step / 4.0;
  const bool fine = m.curve_convert == 0 && print_running() == 0 && m.curve_draw == 1;
  m.curve_fine_step = (fine ? 2.0 : 0.5) * m.curve_step;
}

// Line types 9..17 and complex line types keep every piece of a fitted curve.
int32_t keep_all_pieces() {
  int32_t mode = 0, ltype = 0;
  LINENQ(mode, ltype);
  return (ltype >= 9 && ltype <= 17) || IS_COMPLEX_LINTYP() != 0 ? 1 : 0;
}

}  // namespace

void SPLIN(int32_t& count, int32_t& type, int32_t& stop) {
  XjCumdBlock& m = XJCUMD;
  set_steps();
  int32_t on = 1, off = 0;
  if (type != 6) LINCON(on);
  int32_t keep = keep_all_pieces();
  stop = 0;
  m.curve_length = 0.0;
  // Every curve starts with its pen down: the tracers of polylines and
  // fitted curves lift it where the curve says, and a lift at the end of
  // one curve does not hide the next.
  m.curve_pen_down = 1;
  const int32_t needed = type == 6 || type == 7 ? 2 : 3;
  if (count >= needed) {
    if (m.curve_pick_test != 0 && m.curve_pick_hit > 0) {
      stop = 1;
    } else if (type == 2 || type == 3) {
      if (count > kMaxBezierPoints) {
        ctrace_printf("SPLIN: Bezier curve of %d control points drawn through them\n", count);
        type = 6;
        SPLIN1(count, type, stop, keep);
      } else {
        BEZIER(type, count);
      }
    } else if (type <= 10) {
      SPLIN1(count, type, stop, keep);
    } else {
      int32_t mode = type % 10, degree = type / 10;
      draw_bspline_pieces(mode, degree, count, m.bezier_chain);
    }
    // A plane's boundary gathering its curve edge has no output polyline to end.
    if (export_running() != 0 && m.curve_collect == 0) dxfout_curve_done();
  }
  // The mark belongs to the curve just traced: entries filled by hand (the
  // feedback of a curve being drawn) are never taken for a chain.
  m.bezier_chain = 0;
  int32_t normal = 0;
  LINMOD(normal);
  LINCON(off);
  if (viewport_collecting() == 0) flush_polyline();
}

void XJWC1(int32_t& n, int32_t& mode, int32_t& stop) {
  XjCumdBlock& m = XJCUMD;
  int32_t c = std::abs(n);
  stop = 0;
  if (c < 1) return;
  GSTCUR(c);
  double ext[6];
  record_curve_extents(ext);
  SETMAX(m.extents);
  int32_t count = 0, type = 0;
  CURPUP(c, count, type);
  m.curve_size = own_size(ext, count);
  GSTCUR(c);
  int32_t pen = XJCURV.rec.word(curve_word::kPen), attr = XJCURV.rec.word(curve_word::kLayer);
  LINSN2(pen, attr);
  if (n < 0) {
    int32_t background = 0;
    STLNCL(background);
  }
  m.curve_ltype = IGET_LTYPE(attr);
  LINMOD(mode);
  m.curve_draw = 1;
  SPLIN(count, type, stop);
  GSTCUR(c);
  for (int32_t i = 0; i < 6; ++i) XJCURV.rec.set_dbl(curve_word::kExtents + 2 * i, m.extents[i]);
  PSTCUR(c);
}

void XJWC2(int32_t& n, double& length) {
  XjCumdBlock& m = XJCUMD;
  int32_t c = std::abs(n), count = 0, type = 0, stop = 0;
  GSTCUR(c);
  double ext[6];
  record_curve_extents(ext);
  CURPUP(c, count, type);
  m.curve_size = own_size(ext, count);
  int32_t normal = 0;
  LINMOD(normal);
  m.curve_ltype = 0;
  m.curve_draw = 0;
  SPLIN(count, type, stop);
  m.curve_draw = 1;
  length = m.curve_length;
  m.curve_vertex_count = count;
}

void XJWCU(int32_t& first, int32_t& last, int32_t& stop) {
  stop = 0;
  XJMODX.line_pass = 1;
  int32_t normal = 0;
  LINMOD(normal);
  const bool printing = print_running() != 0;
  int32_t drawn = 0;
  for (int32_t i = first; i <= last; ++i) {
    int32_t n = i;
    GSTCUR(n);
    int32_t pen = XJCURV.rec.word(curve_word::kPen), attr = XJCURV.rec.word(curve_word::kLayer);
    if (pen < 0) continue;
    int32_t p = pen, layer = IGETLAY(attr);
    int32_t kind = kCurve;
    if (PENCHK(p, layer) || !G_ON_CURRENT_PAGE(n, kind)) continue;
    // The break is polled at the walker's own pace (the first curve and
    // every 50th after it), so that a walk of many polylines can be broken
    // off too and a latched break ends the walk here.
    if (drawn++ % kCurvePollPace == 0) {
      SAMXXX(stop);
      if (stop != 0) break;
    }
    entity_inside_flag() = entity_inside_saved();
    double ext[6];
    record_curve_extents(ext);
    XJCUMD.curve_size = size_of(ext);
    const int32_t depth = viewport_clip_depth();
    if (!((inside_window_flag() != 0 || printing) && depth == 0) && !curve_extents_unset(ext)) {
      int32_t result = 1;
      GCHEC3(ext, result);
      if (result == 0) continue;
      if (result < 0 && depth == 0 && entity_inside_flag() == 0) {
        const double half = XJCUMD.curve_size / 2.0;
        double wide[6] = {ext[0] + half, ext[1] - half, ext[2] + half, ext[3] - half, 0.0, 0.0};
        int32_t again = 1;
        GCHEC3(wide, again);
        if (again < 0) entity_inside_flag() = 1;
      }
    }
    int32_t draw_mode = 0;
    XJWC1(n, draw_mode, stop);
    entity_inside_flag() = entity_inside_saved();
    if (stop != 0) break;
  }
  XJMODX.line_pass = 0;
}

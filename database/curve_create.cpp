// Curves from point lists, circle-to-line conversion, curve sample indexes.
#include "database/curve_create.h"

#include <algorithm>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/upcalls.h"
#include "geometry/point_transforms.h"

namespace {

// Entries of the curve drawer's vertex work list.
constexpr int32_t kCurveWorkVertices = 48000;
// x of a vertex that was never set.
constexpr double kUnsetVertexX = -1e18;

// The range test comes first, so the work list is not read outside 1 to 48000; an index beyond
// either end simply counts as unusable.
bool vertex_usable(int32_t i) {
  if (i < 1 || i > kCurveWorkVertices) return false;
  return curve_work_vertex_x(i) > kUnsetVertexX && curve_work_vertex_on(i) != 0;
}

}  // namespace

void ADD_CUR(int32_t* pts, int32_t& npts, int32_t& type, int32_t& n, int32_t& ierr,
             int32_t& thickness) {
  // Asked for before anything is stored, so running out of numbers leaves nothing to undo.
  CURINC(ierr, n);
  if (ierr != 0) {
    ierr = 1;
    return;
  }
  int32_t cell = NSHIFT.curve_base + n;
  for (int32_t i = 0; i < npts; ++i) {
    int32_t p = pts[i] < 0 ? -pts[i] : pts[i];
    GSETCU(p, n);
    LPTSTO(pts[i], cell);
  }
  GSTCUR(n);
  CurveRecord& rec = XJCURV.rec;
  int32_t pen = 0, line_type = 0, thick = 0;
  // Of the state read here the line type alone is kept; pen and thickness are replaced below, and
  // the new state stays current after the call.
  current_line_state(pen, line_type, thick);
  pen = dimension_pen();
  set_current_line_state(pen, line_type, thickness);
  // Packs the state just set: pen 5 with thickness 2 gives 5 * 65536 + 2 = 327682.
  rec.word(curve_word::kPen) = IPACK_PEN_LINETH();
  LINSN2(rec.word(curve_word::kPen), rec.word(curve_word::kLayer));
  rec.word(curve_word::kType) = type;
  int32_t layer = ITHLAYQ();
  PUTLAY(rec.word(curve_word::kLayer), layer);
  double a = 0.0, b = 0.0, c = 0.0;
  int32_t mode = 0;
  ANGGLO(mode, a, b, c);
  rec.set_dbl(curve_word::kFrame, a);
  rec.set_dbl(curve_word::kFrame + 2, b);
  rec.set_dbl(curve_word::kFrame + 4, c);
  // Stored before drawing, because the drawer is handed the curve's number and not the record.
  PSTCUR(n);
  int32_t draw_mode = 0, work = 0;
  XJWC1(n, draw_mode, work);
  int32_t kind = kCurve;
  STO_PAGENUM(n, kind);
}

void CIRTPL0() {
  int32_t kind = kCircle, first = 0, last = 0;
  ENTS_RANGE(kind, first, last);
  for (int32_t i = first; i <= last; ++i) {
    int32_t n = i;
    set_circle_conversion(1);
    XJWCA(n);
    set_circle_conversion(0);
    int32_t remove = 2;
    CIRDL1(n, remove);
  }
}

void CURVE6(int32_t& n, int32_t* idx) {
  // For n = 10 this gives 1, 2, 4, 7, 9, 10. For n = 1 the min and max keep all six at 1.
  idx[0] = 1;
  idx[1] = std::min(n, 2);
  idx[2] = n / 3 + 1;
  idx[3] = 2 * (n / 3) + 1;
  idx[4] = std::max(n - 1, 1);
  idx[5] = n;
  // The forward search ends at n even when vertex n is unusable too, so an index stays in range.
  for (int32_t k = 1; k <= 4; ++k) {
    while (idx[k] < n && !vertex_usable(idx[k])) ++idx[k];
  }
  while (idx[5] > 1 && !vertex_usable(idx[5])) --idx[5];
}

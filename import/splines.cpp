// Splines that the reader hands over as runs of points it has already chosen:
// the B-spline runs of a spline-fit polyline, the filled faces of a wide one
// and the spline edges of hatch boundaries.
#include <cstdint>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/splines.h"
#include "dwgread/upcalls.h"
#include "dwgread/vertex_buffer.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/polylines.h"

void PROCESS_BSPLINE(int32_t& kind, int32_t& status) {
  status = 0;
  for (;;) {
    int32_t more = 0;
    dxfin_more_bspline(more);
    if (more == 0) break;
    const int32_t cursor = vertex_buffer_cursor();
    int32_t spline = 0;
    DXFIN_LWPOLYLINE(kind, spline, status);
    // A run that took no record would be asked for again and again.
    if (vertex_buffer_cursor() == cursor) break;
  }
}

void PROCESS_THICK_BSPLINE(int32_t& status) {
  status = 0;
  dxfin_fit_bspline();
  for (;;) {
    const int32_t cursor = vertex_buffer_cursor();
    int32_t more = 0;
    dxfin_next_thick_bspline(more);
    if (more == 0) break;
    // Each wide piece is a plane; a piece the builder refuses does not stop
    // the others.
    int32_t piece = ITYPE_THICK_BSPLINE, piece_status = 0;
    DXFIN_PLANES(piece, piece_status);
    if (vertex_buffer_cursor() == cursor) break;
  }
}

void DXFIN_SPLINE_EDGE(int32_t& curve) {
  curve = 0;
  // The edge is a thin curve through the whole buffer: no width marks of an
  // earlier polyline make its pieces filled, and the hatch keeps its own
  // extended data (the edge gets none).
  const PolylineState kept = polyline_state;
  const int32_t xdata = staged_entity.xdata_flags;
  polyline_state.constant_width_mark = polyline_state.varying_width_mark = 0;
  polyline_state.constant_width = 0;
  staged_entity.xdata_flags = 0;
  vertex_buffer_cursor() = 0;
  const int32_t highest = XJCONT.highest[kCurve - 1];
  int32_t kind = -34, spline = 1, status = 0;
  PROCESS_LWPOLYLINE(kind, spline, status);
  // Only a curve built here draws the edge: a two-point edge became a line
  // and a refused one nothing.
  if (DXF.last_kind == kCurve && DXF.last_entity > highest) curve = DXF.last_entity;
  polyline_state = kept;
  staged_entity.xdata_flags = xdata;
}

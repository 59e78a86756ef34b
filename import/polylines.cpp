#include "import/polylines.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "dwgread/splines.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "dwgread/vertex_buffer.h"
#include "geometry/half_words.h"
#include "geometry/point_transforms.h"
#include "import/builders.h"
#include "import/circles.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/line_weights.h"
#include "import/points_lines.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kPolylinesPolyline = 6, kSpline = 34, kFitSpline = -1;
constexpr int32_t kFlagFitPoints = 2, kFlagStoredAttributes = 32;
// A spline run of fit vertices: the reader found the control polygon unusable.
constexpr int32_t kFlagFitVertices = 8;

// One run as the reader hands it over.
struct Run {
  std::vector<double> points = std::vector<double>(3 * static_cast<size_t>(kPolylineBatch));
  std::vector<int32_t> words = std::vector<int32_t>(static_cast<size_t>(kPolylineBatch));
  double angles[3] = {0, 0, 0};
  double widths[2] = {0, 0};
  int32_t count = 0, layer = 0, pen = 0, ltype = 0, weight = 0, more = 0, error = 0, flags = 0, closed = 0;
};

Run& run_buffer() {
  static Run run;
  return run;
}

// The line state of the entity about to be stored.
void take_props(int32_t layer, int32_t pen, int32_t ltype, int32_t thick) {
  SLINLA(layer);
  set_current_line_state(pen, ltype, thick);
}

// A two-vertex run off the mark-up layer is built as a line.
bool becomes_line(const Run& r) {
  const int32_t markup = IDX_MU_LAYER();
  return r.count == 2 && (markup <= 0 || r.layer != markup);
}

// The line of a two-vertex run; status 1 when a point was refused.
int32_t add_run_line(Run& r, int32_t thick) {
  SLINLA(r.layer);
  XJCML.pen_requested = r.pen;
  XJCML.ltype_requested = r.ltype;
  XJCML.thick_requested = thick;
  int32_t pts[2] = {0, 0}, status = 0;
  DXF_ADD_LINE(r.points.data(), pts, status);
  if (status == 0) {
    piece_ends.first = pts[0];
    piece_ends.last = pts[1];
  }
  return status;
}

// The run as curve of the given type: 0 built, 1 no curve number left, -1 a
// point was refused (the curve is removed).
int32_t add_run_curve(Run& r, int32_t type, int32_t thick) {
  return add_curve_through(r.points.data(), r.count, r.angles, type, r.layer, r.pen, r.ltype, thick);
}

// The thickness index of an old-style polyline: its width picks a weight
// when it is at least 0.0001, else its line weight stands.
int32_t thick_of_width(double width, int32_t weight) {
  int32_t w = line_weight_of_width(width, weight);
  return ISET_LINETH(w);
}

// The spline type of the staged spline's degree: 10 x d + 4, d within 3..9;
// a chain of Bezier pieces keeps its own degree (1..9) and is marked in the
// word's second half.
int32_t spline_type() {
  int32_t degree = 3;
  dxfin_get_spline_degree(degree);
  if (spline_state.bezier_chain != 0) {
    int32_t type = 10 * std::clamp(degree, 1, 9) + 4, chain = curve_word::kBezierChain, word = 0;
    PACK(word, type, chain);
    return word;
  }
  degree = std::clamp(degree, 3, 9);
  return 10 * degree + 4;
}

}  // namespace

int32_t add_curve_through(const double* points, int32_t count, const double* angles, int32_t type, int32_t layer,
                          int32_t pen, int32_t ltype, int32_t thick) {
  int32_t n = 0, ierr = 0;
  CURINC(ierr, n);
  if (ierr != 0) return 1;
  GSTCUR(n);
  CurveRecord& rec = XJCURV.rec;
  double ext[6];
  SETMAX(ext);
  for (int32_t i = 0; i < count; ++i) {
    double p[3] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    CHKXYM(ext, p[0], p[1], p[2]);
  }
  for (int32_t i = 0; i < 6; ++i) rec.set_dbl(curve_word::kExtents + 2 * i, ext[i]);
  for (int32_t i = 0; i < 3; ++i) rec.set_dbl(curve_word::kFrame + 2 * i, angles[i]);
  rec.word(curve_word::kType) = type;
  // Plane angles of 0 or below leave the vertices as given.
  const bool transform = angles[0] > 0.0001 || angles[1] > 0.0001 || angles[2] > 0.0001;
  int32_t cell = NSHIFT.curve_base + n;
  int32_t point = 0;
  for (int32_t i = 0; i < count; ++i) {
    double p[3] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    if (transform) GLOLOC(p[0], p[1], p[2]);
    int32_t one = 1, refused = 0, lookback = 0;
    DXF_ADDPNT(p, &point, one, refused, lookback);
    if (refused != 0) {
      // The number stays allocated and is given back as a removed record.
      CURDEC(n);
      return -1;
    }
    if (i == 0) piece_ends.first = point;
    GSETCU(point, n);
    LPTSTO(point, cell);
  }
  piece_ends.last = point;
  take_props(layer, pen, ltype, thick);
  rec.word(curve_word::kPen) = std::max(IPACK_PEN_LINETH(), 0);
  rec.word(curve_word::kLayer) = IPACK_LAYER_LINTYP();
  DXF.last_kind = kCurve;
  DXF.last_entity = n;
  PSTCUR(n);
  return 0;
}

void DXFIN_LWPOLYLINE(int32_t& kind, int32_t& spline, int32_t& status) {
  status = 0;
  int32_t type = std::abs(kind);
  // A spline whose points the reader has not chosen yet comes in its own runs.
  const bool spline_runs = type == kSpline && spline != 1;
  if (type == kSpline) type = spline_type();
  Run& r = run_buffer();
  r.more = 1;
  while (r.more > 0) {
    if (spline_runs) {
      dxfin_get_spline_run(r.angles, r.points.data(), r.count, r.layer, r.pen, r.ltype, r.weight, r.widths, r.more,
                           r.error, r.flags);
      if ((r.flags & kFlagFitVertices) != 0) type = kPolylinesPolyline;
    } else {
      dxfin_get_lwpolyline(r.angles, r.points.data(), r.words.data(), r.count, r.layer, r.pen, r.ltype, r.weight,
                           r.widths, r.more, r.error, r.flags, r.closed);
      if ((r.flags & kFlagFitPoints) != 0) type = kFitSpline;
    }
    if (r.error != 0) {
      status = r.error;
      return;
    }
    if (r.count < 2) return;
    int32_t mode = 1;
    const int32_t thick = r.weight == -4 ? MATCH_LWIDTH_PEN(r.widths[0], mode) : ISET_LINETH(r.weight);
    if (becomes_line(r)) {
      if (add_run_line(r, thick) != 0) {
        status = 1;
        return;
      }
      break;
    }
    const int32_t built = add_run_curve(r, type, thick);
    if (built == 1) status = 1;
    if (built != 0) return;
    // The reader's "more" also counts the pieces after a bulged or wide
    // segment: only a full batch continues the same straight stretch.
    if (r.count < kPolylineBatch) break;
  }
  int32_t last_kind = DXF.last_kind, last = DXF.last_entity;
  if ((r.flags & kFlagStoredAttributes) != 0) {
    int32_t ierr = 0;
    ATTACH_STORED_NGAS(last_kind, last, ierr);
    APPEND_V_PAGE(last_kind, last);
  } else {
    attach_extra_data(r.flags, last_kind, last);
  }
}

void DXFIN_CURVE(int32_t& kind, int32_t& status) {
  status = 0;
  const int32_t type = std::abs(kind);
  Run& r = run_buffer();
  r.more = 1;
  bool attach = false;
  while (r.more > 0) {
    dxfin_get_curve(r.angles, r.points.data(), r.count, r.layer, r.pen, r.ltype, r.weight, r.widths, r.more,
                    r.error, r.flags);
    if (r.error != 0) {
      status = r.error;
      return;
    }
    if (r.count < 2) break;
    const int32_t thick = thick_of_width(r.widths[0], r.weight);
    if (becomes_line(r)) {
      if (add_run_line(r, thick) != 0) {
        status = 1;
        return;
      }
      attach = true;
      break;
    }
    const int32_t built = add_run_curve(r, type, thick);
    if (built == 1) status = 1;
    if (built != 0) return;
    attach = r.more == 0;
  }
  // A negative "more" asks for the segment the reader staged as a line.
  if (r.more < 0) {
    int32_t line_status = 0;
    DXFIN_LINE(line_status);
    status = line_status;
    return;
  }
  if (attach && r.flags != 0) {
    int32_t last_kind = DXF.last_kind, last = DXF.last_entity, ierr = 0;
    ATTACH_STORED_NGAS(last_kind, last, ierr);
  }
}

void DXFIN_POLYLINE_THICK_ARC(int32_t& status) {
  status = 0;
  int32_t error = 0;
  dxfin_get_polyline_arc(error);
  // The outline: an inner and an outer arc joined by two lines, staged as a
  // solid hatch that the hatch builder takes.
  dxfin_get_thick_arc();
  int32_t mode = 1, thick_arc = 1;
  DXFIN_HATCH(mode, thick_arc, status);
}

void PROCESS_LWPOLYLINE(int32_t& kind, int32_t& spline, int32_t& status) {
  status = 0;
  for (;;) {
    // A wide straight segment is staged (and passed) by the piece call.
    const int32_t cursor = vertex_buffer_cursor();
    int32_t piece = 0, more = 0;
    dxfin_next_polyline_piece(piece, more);
    if (more == 0) break;
    int32_t piece_status = 0;
    switch (piece) {
      case kPieceArc: DXFIN_POLYLINE_ARC(piece_status); break;
      case kPieceFilledArc: DXFIN_POLYLINE_THICK_ARC(piece_status); break;
      case kPieceFilledSegment: DXFIN_PLANES(piece, piece_status); break;
      default: DXFIN_LWPOLYLINE(kind, spline, piece_status); break;
    }
    status = piece_status;
    // A piece that could not be built leaves the cursor where it was: the
    // polyline ends there rather than asking for the same piece again.
    if (vertex_buffer_cursor() == cursor) break;
  }
}

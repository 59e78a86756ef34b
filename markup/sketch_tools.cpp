// The sketch tools: lines, boxes and arrows located point by point, and the
// freehand strokes of the view window. Each mark-up is collected as a wide
// polyline in the shared vertex buffer, which echoes it while it grows; the
// finished polyline becomes filled planes of a fixed drawing width inside a
// mark-up block.
#include <algorithm>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/staged_entities.h"
#include "dwgread/staged_polyline.h"
#include "geometry/half_words.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "import/dxf_state.h"
#include "import/line_weights.h"
#include "import/points_lines.h"
#include "markup/markup_blocks.h"
#include "markup/markup_layer.h"
#include "markup/markup_state.h"
#include "markup/markup_tools.h"
#include "runtime/trace.h"
#include "text/line_state.h"
#include "views/point_locate.h"
#include "views/upcalls.h"
#include "import/upcalls.h"

namespace {

// The most points a plane's vertex list holds.
constexpr size_t kMaxMarkupPlanePoints = 288000;

void cursor_mode(int32_t mode) { CURACT(mode); }

void start_polyline(const MarkupPoint& first, int32_t box) {
  double x = first.x, y = first.y;
  int32_t text = 0, dimension = 0;
  markup_poly_start(x, y, text, box, dimension);
}

void add_point(double x, double y) { markup_poly_add_point(x, y); }

void finish_markup() {
  int32_t plane = 0;
  ADD_MARKUP_POLY(plane);
  hide_cursor();
}

// Box and arrow: two corners, then a new first corner; the same point as
// second corner asks for it again (the polyline restarted at the first).
void two_point_tool(int32_t& nothing_added, bool box) {
  nothing_added = 1;
  for (;;) {
    const MarkupPoint first = locate_markup_point();
    if (first.key > 2) break;
    start_polyline(first, box ? 1 : 0);
    for (;;) {
      cursor_mode(box ? -2 : 1);
      const MarkupPoint second = locate_markup_point();
      if (second.key > 2) break;
      if (second.point == first.point) {
        start_polyline(first, box ? 1 : 0);
        continue;
      }
      if (box) {
        add_point(first.x, second.y);
        add_point(second.x, second.y);
        add_point(second.x, first.y);
        add_point(first.x, first.y);
      } else {
        add_point(second.x, second.y);
        markup_leader_arrow();
      }
      finish_markup();
      if (box) FLAG_MARKUPS_NEED_SAVE();
      nothing_added = 0;
      break;
    }
    cursor_mode(0);
  }
  cursor_mode(0);
}

}  // namespace

MarkupPoint locate_markup_point() {
  MarkupPoint p;
  int32_t prompt = 1181, mode = 0;
  SEL1PT(p.point, p.x, p.y, p.z, p.key, prompt, mode);
  if (p.key <= 2 && p.point == 0) {
    float tolerance = -0.01f;
    GSETPT(p.x, p.y, p.z, p.point, tolerance);
  }
  return p;
}

// ---- The mark-up pen and layer as the next entity's properties ----

int32_t get_markup_pen() { return SKETCH.pen; }
void select_markup_pen() {
  int32_t pen = SKETCH.pen;
  set_entity_pen(pen);
}
void use_markup_layer() {
  int32_t layer = windows_markup_layer();
  if (layer >= 0) set_entity_layer(layer);
}

// ---- Tools ----

void SKETCH_LINE(int32_t& nothing_added) {
  nothing_added = 1;
  SKETCH.two_point = 1;
  for (;;) {
    MarkupPoint first = locate_markup_point();
    if (first.key > 2) break;
    for (;;) {
      cursor_mode(1);
      const MarkupPoint second = locate_markup_point();
      if (second.key > 2) {
        cursor_mode(0);
        break;
      }
      // The same point twice makes nothing: the chain goes on from it.
      if (second.point == first.point) continue;
      start_polyline(first, 0);
      add_point(second.x, second.y);
      finish_markup();
      nothing_added = 0;
      first = second;
    }
  }
  cursor_mode(0);
  SKETCH.two_point = 0;
}

void SKETCH_BOX(int32_t& nothing_added) { two_point_tool(nothing_added, true); }
void SKETCH_LEADER(int32_t& nothing_added) { two_point_tool(nothing_added, false); }

// ---- The block of planes ----

void ADD_MARKUP_POLY(int32_t& plane) {
  plane = 0;
  double x = 0, y = 0, z = 0;
  int32_t count = 0;
  MARKUP_BLOCK_START(x, y, z, count);
  // Too few points for a mark-up: nothing is made, except the two-point
  // leader of a QA symbol, which is a plane of its own outside any block.
  const bool in_block = count >= 3 || SKETCH.two_point != 0;
  if (!in_block && (count < 2 || qa_leader_mode() == 0)) return;
  int32_t on = 1;
  set_markup_drawing_flag(on);
  set_subdrawing_stale(1);
  int32_t kind = 0, more = 0;
  for (dxfin_next_polyline_piece(kind, more); more != 0; dxfin_next_polyline_piece(kind, more))
    THICK_MARKUP_POLYLINE(plane);
  if (in_block) MARKUP_BLOCK_END(x, y, z);
  int32_t whole = 2, exists = 0;
  save_background(whole, exists);
}

void THICK_MARKUP_POLYLINE(int32_t& plane) {
  plane = 0;
  int32_t count = 0, layer = 0, pen = 0, line_type = 0, weight = 0, more = 0, end = 0;
  dxfin_get_face_props(count, layer, pen, line_type, weight, more, end);
  PlaneRecord& r = XJPLAN.rec;
  double ext[6];
  SETMAX(ext);
  if (count < 2) return;
  int32_t n = 0, ierr = 0;
  PLAINC(ierr, n);
  if (ierr != 0 || n <= 0) return;  // the plane limit: this piece is skipped
  if (count > int32_t(kMaxMarkupPlanePoints)) {
    ctrace_printf("THICK_MARKUP_POLYLINE: a face of %d vertices is too large for a plane\n", count);
    PLADEC(n);
    return;
  }
  GSTPLA(n);
  int32_t thick = ISET_LINETH(weight);
  SLINLA(layer);
  set_current_line_state(pen, line_type, thick);
  std::vector<int32_t> points;
  points.reserve(size_t(count));
  for (int32_t v = 1; v <= count; ++v) {
    int32_t edge = 0;
    double xyz[3] = {0, 0, 0};
    dxfin_get_face_vertex(v, xyz[0], xyz[1], xyz[2], edge);
    int32_t point = 0, one = 1, refused = 0, lookback = 0;
    DXF_ADDPNT(xyz, &point, one, refused, lookback);
    if (refused != 0 || point <= 0) continue;
    if (points.empty() || points.back() != point) points.push_back(point);
  }
  if (count < 3 || points.size() < 3) {
    PLADEC(n);
    return;
  }
  r.word(plane_word::kLayer) = IPACK_LAYER_LINTYP();
  r.word(plane_word::kPen) = std::max(IPACK_PEN_LINETH(), 0);
  int32_t fill = 0, low = 1, high = 0;
  PACK(fill, low, high);
  r.word(plane_word::kFill) = fill;
  r.set_dbl(plane_word::kPatternScale, 1.0);
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t p : points) {
    int32_t point = p;
    LPTSTO(point, cell);
    GSETPL(point, n);
    double xyz[3];
    GETXYZ(point, xyz);
    CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
  }
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
  DXF.last_kind = 6;
  DXF.last_entity = n;
  PSTPLA(n);
  plane = n;
}

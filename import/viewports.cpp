#include "import/viewports.h"

#include <numbers>

#include "database/entity_ids.h"
#include "dwgread/entity_walk.h"
#include "dwgread/layouts.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/line_weights.h"
#include "import/polylines.h"

namespace {

constexpr int32_t kSheetViewport = 1;
constexpr int32_t kFlagClipped = 2;  // the viewport is bounded by another entity
constexpr int32_t kPolyline = 6;

// The rectangle of the viewport's paper width and height around its centre
// as a closed five-vertex frame curve; its id, or 0 when it was not made.
int32_t add_rectangular_frame(const ImportViewport& v, int32_t layer, int32_t pen, int32_t ltype, int32_t thick) {
  const double x0 = v.centre[0] - v.width / 2, y0 = v.centre[1] - v.height / 2;
  const double x1 = x0 + v.width, y1 = y0 + v.height;
  const double frame[15] = {x0, y0, 0, x0, y1, 0, x1, y1, 0, x1, y0, 0, x0, y0, 0};
  int32_t curve = 0;
  DXF_ADD_POLY(frame, 5, layer, pen, ltype, thick, curve);
  return curve != 0 ? kCurveIdBase + curve : 0;
}

// The entity that clips the viewport, built by one pass of the item loop
// from its place in the stream; the reader then comes back to the entity
// after the viewport. Its id: a circle's or a curve's.
int32_t add_clip_frame(int32_t& status) {
  int32_t mode = 0;
  dxfin_viewport_seek(mode);
  const int32_t kind = DXF.last_kind, last = DXF.last_entity;
  DXFIN_ADD_ENTITY(status);
  int32_t frame = 0;
  if (DXF.last_kind != kind || DXF.last_entity != last) {
    frame = (DXF.last_kind == kCircle ? kCircleIdBase : kCurveIdBase) + DXF.last_entity;
  }
  mode = 1;
  dxfin_viewport_seek(mode);
  // The loop goes on from the viewport, whatever the boundary was.
  DXF.itype = ITYPE_VIEWPORT;
  return frame;
}

}  // namespace

void DXF_ADD_POLY(const double* vertices, int32_t count, int32_t layer, int32_t pen, int32_t ltype, int32_t thick,
                  int32_t& curve) {
  curve = 0;
  const double flat[3] = {0, 0, 0};
  if (add_curve_through(vertices, count, flat, kPolyline, layer, pen, ltype, thick) == 0) {
    curve = DXF.last_entity;
  }
}

void DXFIN_VIEWPORT(int32_t& status) {
  status = 0;
  // Beyond the table's 256 entries a viewport shows no view, but it keeps
  // its frame: the reader leaves its clip boundary to be built here.
  ImportViewport beyond_table;
  const bool listed = DXF.viewport_count < kImportViewports;
  ImportViewport& v = listed ? DXF.viewports_read[DXF.viewport_count] : beyond_table;
  v = ImportViewport{};
  int32_t result = 0;
  dxfin_get_viewport(v.centre, v.width, v.height, v.view_centre, v.view_height, v.number, v.direction, v.status,
                     v.twist, v.frozen_count, v.frozen_set, v.target, result);
  if (result != 0) return;
  // The reader gives the twist as the file does, in degrees.
  v.twist = v.twist / 180.0 * std::numbers::pi;
  if (listed) ++DXF.viewport_count;
  v.layout = DXF.entities_section != 0 ? 0 : DXF.layout_count + 1;
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, flags = 0;
  dxfin_get_viewport_props(layer, pen, ltype, weight, flags);
  if (v.number == kSheetViewport) return;
  if (DXF.entities_section != 0 && v.status == 0) return;
  if ((flags & kFlagClipped) == 0) {
    v.frame = add_rectangular_frame(v, layer, pen, ltype, ISET_LINETH(weight));
  } else {
    v.frame = add_clip_frame(status);
  }
}

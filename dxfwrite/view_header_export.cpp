// The view shown and the drawing's header in the output drawing: the
// *ACTIVE viewport record takes the view window, the header the text height,
// the extents, the line-type scale and the current layer.
#include <cmath>
#include <string>

#include "database/counters.h"
#include "database/layer_table.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/output_drawing.h"
#include "graphics/kernel.h"
#include "import/dxf_state.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/text_state.h"

namespace {

// The drawing extents as minimum and maximum points (the counters hold
// xmax, xmin, ymax, ymin, zmax, zmin).
void extents(double* lo, double* hi) {
  const double* e = XJCONT.extents;
  lo[0] = e[1];
  lo[1] = e[3];
  lo[2] = e[5];
  hi[0] = e[0];
  hi[1] = e[2];
  hi[2] = e[4];
}

}  // namespace

void DXFOUT_VPORT_TABLES() {
  double lo[3], hi[3];
  extents(lo, hi);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t read = 0;
  OPWIN(x1, y1, x2, y2, read);
  double height = y2 - y1;
  // A window without height has no aspect: the record keeps its values.
  if (!(std::fabs(height) > 0) || !std::isfinite(height) || !std::isfinite(x2 - x1)) {
    ctrace_printf("DXFOUT_VPORT_TABLES: view window of height %g left out\n", height);
    return;
  }
  double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, aspect = (x2 - x1) / height;
  wdxf_set_active_vport(lo, hi, cx, cy, height, aspect);
}

void DXFOUT_HEADER_VARS() {
  double text = XJCMS.height, arrow = 0, dimension = 0;
  wdxf_set_dim_header(text, arrow, dimension);
  DXF.header_ltscale = XJCONT.lt_scale;
  // The extents as written: a drawing shifted back to the file's coordinates
  // for the write has its extents worked out again by the shift.
  double lo[3], hi[3];
  extents(lo, hi);
  int32_t current = ITHLAYQ();
  FixedText<kLayerNameLength> name;
  GET_LAYER_NAME(current, name.ref());
  put_cstring(1, name.str().c_str());
  double scale = XJCONT.lt_scale;
  int16_t tile = 1;
  wdxf_set_header(lo, hi, scale, tile);
}

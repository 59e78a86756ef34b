// The staged polyline's state as the readers and the mark-up polylines start
// it: widths, width marks and closed flag reset, the mark-up drawing flag and
// a mark-up polyline's one constant width.
#include "dwgread/entity_readers.h"
#include "dwgread/reader_tables.h"
#include "graphics/upcalls.h"

namespace {
int32_t markup_drawing = 0;
}  // namespace

void reset_polyline_state() {
  PolylineState& s = polyline_state;
  s.constant_width = 0;
  s.plain_width_mark = drawing_marks.version_code > 6 ? 1 : 0;
  s.raw_flags = 0;
  s.elevation = 0;
  s.special_width = 0;
  s.constant_width_mark = 0;
  s.varying_width_mark = 0;
  s.closed = 0;
  s.vertex_ocs = 0;
}

void set_markup_drawing(int32_t flag) { markup_drawing = flag; }
int32_t markup_drawing_flag() { return markup_drawing; }

void set_polyline_constant_width(double width) {
  polyline_state.constant_width = width;
  polyline_state.constant_width_mark = 1;
  polyline_state.varying_width_mark = 0;
}

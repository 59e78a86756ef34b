// The mark-up polylines: the mark-up tools build their sketches, boxes,
// leaders and text borders in the shared vertex buffer, so that the import's
// polyline builders turn them into entities as if read from a drawing. Each
// new segment is echoed on the screen while the user clicks.
#include <cmath>

#include "database/layer_table.h"
#include "database/upcalls.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "geometry/matrices.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/pixel_size.h"

namespace {

struct MarkupPolyline {
  double base[2] = {0, 0};  // the first point: the mark-up block's base
  int32_t qa_leader = 0;    // building the leader of a QA symbol
  double qa_value = 0;
} markup;

// Appends (x, y); false when memory ran out.
bool append_point(double x, double y) {
  if (vertex_buffer_reserve() == 0) return false;
  BufferVertex& v = vertex_buffer_data()[vertex_buffer_count()++];
  v = BufferVertex{};
  v.x = x;
  v.y = y;
  return true;
}

}  // namespace

void markup_poly_start(double& x, double& y, int32_t& text, int32_t& closed, int32_t& dimension) {
  int32_t colour = 2;
  set_colour(colour);
  set_markup_drawing(1);
  int32_t line_width = markup.qa_leader != 0 ? 0 : 3;
  set_line_width(line_width);
  if (markup_layer_index() < 0) {
    int32_t index = 0;
    ADD_MARKUP_LAYER(index);
  }
  vertex_buffer_cursor() = 0;
  reset_polyline_state();
  polyline_state.closed = closed;
  vertex_buffer_free();
  append_point(x, y);
  markup.base[0] = x;
  markup.base[1] = y;
  int32_t weight = 2;
  if (markup.qa_leader != 0) {
    select_qa_pen();
    weight = 1;
  } else if (text == 0) {
    select_markup_pen();
  } else if (dimension != 0) {
    select_dim_text_pen();
  } else {
    select_markup_text_pen();
  }
  set_entity_lineweight(weight);
  use_markup_layer();
  polyline_state.plain_width_mark = 1;
  double width = 0.0;
  if (text != 0) {
    width = 0.06 * get_markup_text_height();
  } else if (markup.qa_leader != 0) {
    width = markup.qa_value / 25.0;
  } else {
    double dx = 0.0, dy = 0.0;
    GET_PIXEL_SIZE(dx, dy);
    width = 2.0 * dx;
  }
  polyline_state.constant_width = width;
  polyline_state.constant_width_mark = 1;
}

void markup_poly_add_point(double& x, double& y) {
  const int32_t n = vertex_buffer_count();
  if (n < 1 || !append_point(x, y)) return;
  const BufferVertex& from = vertex_buffer_data()[n - 1];
  double fx = from.x, fy = from.y, tx = x, ty = y;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ZCONXY(fx, fy, x1, y1);
  ZCONXY(tx, ty, x2, y2);
  int32_t colour = markup.qa_leader != 0 ? get_qa_pen() : get_markup_pen();
  set_colour(colour);
  int32_t line_width = 3;
  if (markup.qa_leader != 0) {
    double dx = 0.0, dy = 0.0;
    GET_PIXEL_SIZE(dx, dy);
    const double pixels = dx > 0.0 ? get_qa_symbol_size() / 20.0 / dx : 0.0;
    line_width = std::isfinite(pixels) && pixels < 1000.0 ? int32_t(std::lround(pixels)) : 1000;
  }
  set_line_width(line_width);
  draw_line(x1, y1, x2, y2);
}

void markup_leader_arrow() {
  const int32_t n = vertex_buffer_count();
  if (n < 2) return;
  const BufferVertex* v = vertex_buffer_data();
  double tx = v[n - 1].x, ty = v[n - 1].y;
  double px = v[n - 2].x, py = v[n - 2].y;
  double dx = px - tx, dy = py - ty, a = 0.0;
  GET_ANGLE_WITH_X_AXIS(dx, dy, a);
  const double w = polyline_state.constant_width;
  double r = 20.0 * w;
  const double along = distance_2d(tx, ty, px, py) / 6.4;
  if (along < r) r = along;
  if (6.4 * w >= r) r = 6.4 * w;
  double bx = tx + r * std::cos(a), by = ty + r * std::sin(a), bz = 0.0;
  double ux = 0.0, uy = 0.0, uz = 1.0, tz = 0.0;
  double wing[2][3];
  const double angles[2] = {0.5235987755982988, -0.5235987755982988};
  for (int32_t k = 0; k < 2; ++k) {
    double angle = angles[k];
    ROTPNT_LEFT(ux, uy, uz, angle, tx, ty, tz, bx, by, bz, wing[k][0], wing[k][1], wing[k][2]);
    snap_vector(wing[k]);
  }
  append_point(wing[0][0], wing[0][1]);
  append_point(tx, ty);
  append_point(wing[1][0], wing[1][1]);
}

void set_qa_leader_mode(int32_t& mode, double& value) {
  markup.qa_leader = mode;
  markup.qa_value = value;
}

int32_t qa_leader_mode() { return markup.qa_leader != 0 ? 1 : 0; }

void dxfin_get_markup_block(double& base_x, double& base_y, double& base_z, int32_t& count, int32_t& relative) {
  // The base is the mark-up's first point: the start of a polyline of the
  // mark-up tools, or the first point of a freehand stroke, which starts
  // no mark-up polyline of its own.
  count = vertex_buffer_count();
  base_x = count >= 1 ? vertex_buffer_data()[0].x : markup.base[0];
  base_y = count >= 1 ? vertex_buffer_data()[0].y : markup.base[1];
  base_z = 0.0;
  if (count <= 2 && relative == 0) return;
  BufferVertex* v = vertex_buffer_data();
  for (int32_t i = 0; i < count; ++i) {
    v[i].x -= base_x;
    v[i].y -= base_y;
  }
}

void set_markup_drawing_flag(int32_t& flag) { set_markup_drawing(flag); }

void get_markup_or_entity_props(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                                double& width) {
  if (markup_drawing_flag() != 0) {
    use_markup_layer();
    layer = get_entity_layer();
    pen = 1;
    linetype = 0;
    lineweight = -1;
    polyline_state.plain_width_mark = 1;
    polyline_state.constant_width_mark = 1;
  } else {
    get_entity_props(layer, pen, linetype, lineweight);
  }
  width = polyline_state.constant_width;
}

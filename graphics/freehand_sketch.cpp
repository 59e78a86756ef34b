/*
 * Turns a freehand stroke into a markup polyline. The sketch_start, sketch_step and sketch_finish
 * handlers only queue actions; serve_sketch later takes them in order, draws the segments and
 * collects world vertices in the shared vertex buffer. The finish action closes a nearly closed
 * stroke and hands the buffer to ADD_MARKUP_POLY. The queue and the stroke's positions live in one
 * file-wide record.
 */
#include "graphics/freehand_sketch.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "database/layer_table.h"
#include "database/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/pixel_size.h"

namespace {

struct SketchAction {
  enum Kind { Start, Step, Finish } kind;
  int32_t x = 0, y = 0;
};

struct Sketch {
  int32_t active = 0;
  int32_t last_x = 0, last_y = 0;    // client pixels, as recorded
  int32_t start_x = 0, start_y = 0;  // target pixels
  int32_t drawn_x = 0, drawn_y = 0;  // target pixels of the last drawn point
  std::deque<SketchAction> pending;
} sketch;

int32_t to_target_x(int32_t x) { return x - viewport_table[current_viewport].left; }
// Client y runs down and target y runs up: with top 0 and height 100, y = 0 becomes 99 and y = 99
// becomes 0.
int32_t to_target_y(int32_t y) {
  const ViewportRecord& r = viewport_table[current_viewport];
  return r.top + r.height - y - 1;
}

void append_vertex(double x, double y) {
  if (!vertex_buffer_reserve()) return;
  BufferVertex& v = vertex_buffer_data()[vertex_buffer_count()++];
  v = BufferVertex{};
  v.x = x;
  v.y = y;
}

void append_world(int32_t tx, int32_t ty) {
  double wx = 0.0, wy = 0.0;
  ZCNIXY(tx, ty, wx, wy);
  append_vertex(wx, wy);
}

void begin(int32_t x, int32_t y) {
  int32_t pen = get_markup_pen();
  set_colour(pen);
  int32_t width = 3;
  set_line_width(width);
  if (markup_layer_index() < 0) {
    int32_t idx = 0;
    ADD_MARKUP_LAYER(idx);
  }
  reset_polyline_state();
  // close_sketch_if_near takes vertex 0 as the stroke's start, so older vertices must go before
  // the first append.
  vertex_buffer_free();
  sketch.start_x = sketch.drawn_x = to_target_x(x);
  sketch.start_y = sketch.drawn_y = to_target_y(y);
  append_world(sketch.start_x, sketch.start_y);
}

void step(int32_t x, int32_t y) {
  int32_t tx = to_target_x(x), ty = to_target_y(y);
  draw_line(sketch.drawn_x, sketch.drawn_y, tx, ty);
  sketch.drawn_x = tx;
  sketch.drawn_y = ty;
  append_world(tx, ty);
}

void finish() {
  // Closing comes first, so that its extra vertex is in the buffer when the polyline is added.
  close_sketch_if_near();
  select_markup_pen();
  use_markup_layer();
  int32_t weight = 3;
  set_entity_lineweight(weight);
  double dx = 0.0, dy = 0.0;
  GET_PIXEL_SIZE(dx, dy);
  set_polyline_constant_width(3.0 * dx);
  int32_t status = 0;
  ADD_MARKUP_POLY(status);
}

}  // namespace

void sketch_start(int32_t x, int32_t y) {
  sketch.active = 1;
  sketch.last_x = x;
  sketch.last_y = y;
  sketch.pending.push_back({SketchAction::Start, x, y});
}

void sketch_step(int32_t x, int32_t y) {
  if (!sketch.active) return;
  // The distance counts from the last recorded position, so slow moves add up: after 0, a move to
  // 2 is dropped and one to 4 is recorded.
  if (std::abs(x - sketch.last_x) <= 3 && std::abs(y - sketch.last_y) <= 3) return;
  sketch.last_x = x;
  sketch.last_y = y;
  sketch.pending.push_back({SketchAction::Step, x, y});
}

void sketch_finish() {
  if (!sketch.active) return;
  sketch.active = 0;
  sketch.pending.push_back({SketchAction::Finish, 0, 0});
}

// What the handlers already recorded is still drawn and added.
void sketch_cancel() { sketch.active = 0; }

int32_t sketch_active() { return sketch.active; }

int32_t serve_sketch() {
  int32_t served = 0;
  while (!sketch.pending.empty()) {
    // Copied, because pop_front destroys the queued element.
    const SketchAction a = sketch.pending.front();
    sketch.pending.pop_front();
    if (a.kind == SketchAction::Start) begin(a.x, a.y);
    else if (a.kind == SketchAction::Step) step(a.x, a.y);
    else finish();
    ++served;
  }
  return served;
}

void close_sketch_if_near() {
  const int32_t n = vertex_buffer_count();
  if (n < 1) return;
  const BufferVertex* v = vertex_buffer_data();
  double xmin = v[0].x, xmax = v[0].x, ymin = v[0].y, ymax = v[0].y;
  for (int32_t i = 1; i < n; ++i) {
    xmin = std::min(xmin, v[i].x), xmax = std::max(xmax, v[i].x);
    ymin = std::min(ymin, v[i].y), ymax = std::max(ymax, v[i].y);
  }
  // The gap is judged against the perimeter of the bounding box. A 100 by 50 box has 300, so a
  // stroke of 30 vertices closes when its ends are less than 0.175 * 300 = 52.5 apart.
  const double perimeter = 2.0 * (xmax - xmin) + 2.0 * (ymax - ymin);
  double x1 = v[0].x, y1 = v[0].y, x2 = v[n - 1].x, y2 = v[n - 1].y;
  const double distance = distance_2d(x1, y1, x2, y2);
  const double threshold = n >= 50 ? 0.15 : n >= 25 ? 0.175 : 0.2;
  // The first test also avoids dividing by zero for a single point.
  if (perimeter <= 1e-10 || distance / perimeter >= threshold) return;
  draw_line(sketch.drawn_x, sketch.drawn_y, sketch.start_x, sketch.start_y);
  append_vertex(x1, y1);
}

/*
 * Logs the pen, layer and polyline calls that end a sketch.
 */
#include "graphics/fakes/input_fakes.h"
#include "graphics/upcalls.h"

int32_t get_markup_pen() { return 3; }
void select_markup_pen() { fake_input_call("select_markup_pen"); }
void use_markup_layer() { fake_input_call("use_markup_layer"); }
void ADD_MARKUP_POLY(int32_t& status) {
  status = 0;
  // The vertices are copied out of the shared buffer, which the next sketch refills; only x and y
  // are kept.
  const BufferVertex* v = vertex_buffer_data();
  std::vector<std::pair<double, double>> points;
  for (int32_t i = 0; i < vertex_buffer_count(); ++i) points.emplace_back(v[i].x, v[i].y);
  fake_input_world().markup_polys.push_back(points);
  fake_input_call("ADD_MARKUP_POLY");
}

#include <cmath>
#include <vector>

#include "graphics/fakes/input_fakes.h"
#include "graphics/upcalls.h"

namespace {
std::vector<BufferVertex> vertices(4096);
int32_t count = 0;
}  // namespace

void reset_polyline_state() { fake_input_call("reset_polyline_state"); }
void set_markup_drawing(int32_t flag) { fake_input_world().markup_drawing = flag; }
void set_polyline_constant_width(double width) { fake_input_world().polyline_width = width; }
void set_entity_lineweight(int32_t& weight) { fake_input_call("lineweight " + std::to_string(weight)); }
void vertex_buffer_free() { count = 0; }
// Answers 1 up to a count of 4095 and 0 from 4096, because this buffer does not grow.
int32_t vertex_buffer_reserve() { return static_cast<size_t>(count) < vertices.size() ? 1 : 0; }
BufferVertex* vertex_buffer_data() { return vertices.data(); }
int32_t& vertex_buffer_count() { return count; }
double distance_2d(double& x1, double& y1, double& x2, double& y2) { return std::hypot(x2 - x1, y2 - y1); }

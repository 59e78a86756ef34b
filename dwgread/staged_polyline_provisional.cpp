// PROVISIONAL: dwgread/ stand-in: the reader's staged polyline and vertex buffer replace it.
// The least of the staged polyline that a freehand markup sketch fills: its
// flags, one constant width and a growable vertex buffer.
#include <cmath>
#include <vector>

#include "graphics/upcalls.h"

namespace {
std::vector<BufferVertex> vertices;
int32_t count = 0;
int32_t markup_drawing = 0;
int32_t widths_given = 0;
double constant_width = 0.0;
}  // namespace

void reset_polyline_state() {
  widths_given = 0;
  constant_width = 0.0;
}
void set_markup_drawing(int32_t flag) { markup_drawing = flag; }
void set_polyline_constant_width(double width) {
  widths_given = 1;
  constant_width = width;
}

void vertex_buffer_free() {
  std::vector<BufferVertex>().swap(vertices);
  count = 0;
}
int32_t vertex_buffer_reserve() {
  if (static_cast<size_t>(count) >= vertices.size()) vertices.resize(vertices.size() * 2 + 64);
  return 1;
}
BufferVertex* vertex_buffer_data() { return vertices.data(); }
int32_t& vertex_buffer_count() { return count; }

// PROVISIONAL: markup/ stand-in: the markup tools replace it.
// The markup pen is pen 1, the next entity goes to the recorded mark-up
// layer, and a sketch's polyline is only traced until the
// markup tools are built.
#include "dwgread/entity_props.h"
#include "graphics/upcalls.h"
#include "markup/markup_layer.h"
#include "runtime/trace.h"

int32_t get_markup_pen() { return 1; }
void select_markup_pen() {}
void use_markup_layer() {
  int32_t layer = windows_markup_layer();
  if (layer >= 0) set_entity_layer(layer);
}
void ADD_MARKUP_POLY(int32_t& status) {
  status = 0;
  ctrace_printf("ADD_MARKUP_POLY: %d points\n", vertex_buffer_count());
}

// PROVISIONAL: documents/ stand-in: the folder's own routines replace it.
// Least document state that the device layer reads,
// until documents and settings are built (they replace this file): the
// current document is a drawing, line types are shown, pens are not mapped,
// and the status bar's messages go to the trace.
#include <string_view>

#include "graphics/upcalls.h"
#include "runtime/trace.h"

int32_t IS_LIGHT_RASTER_DOC() { return 0; }
int32_t inq_linetypes_on() { return 1; }
int32_t map_print_pen(int32_t pen) { return pen; }
void load_map_print_pens() {}
void free_document_services() {}
void free_file_filters() {}
int32_t IS_RASTER_DOCUMENT() { return 0; }
int32_t IHAS_WORLD_FILE() { return 0; }

void SBMESSAGE(TextRef text, int32_t& n) {
  const std::string_view line = text.prefix(n);
  ctrace_printf("SBMESSAGE %.*s\n", static_cast<int>(line.size()), line.data());
}
void set_canvas_colour_f(int32_t& mode, int32_t& no_write) {
  ctrace_printf("set_canvas_colour_f(%d, %d): no canvas colour yet\n", mode, no_write);
}

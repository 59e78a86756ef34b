#include "graphics/fakes/device_fakes.h"
#include "runtime/trace.h"

int32_t IS_LIGHT_RASTER_DOC() { return fake_device_world().raster_document; }
int32_t INQ_HAS_BASE_PDF() { return fake_device_world().pdf_document; }
int32_t inq_linetypes_on() { return fake_device_world().linetypes_on; }
int32_t map_print_pen(int32_t pen) {
  // With a shift of 10, pen 5 becomes 15, while 0 and 256 stay as they are. The result is not
  // limited, so 250 gives 260.
  return pen >= 1 && pen <= 255 ? pen + fake_device_world().print_pen_shift : pen;
}
void load_map_print_pens() { fake_device_call("load_map_print_pens"); }
void free_document_services() { fake_device_call("free_document_services"); }
void free_file_filters() { fake_device_call("free_file_filters"); }
// Shares its setting with IS_LIGHT_RASTER_DOC, so a test cannot make the two answers differ.
int32_t IS_RASTER_DOCUMENT() { return fake_device_world().raster_document; }
int32_t IHAS_WORLD_FILE() { return fake_device_world().world_file; }
// Recorded, and written to the trace as the status bar's stand-in writes it
// (tests of the engine's messages read the trace).
void SBMESSAGE(TextRef text, int32_t& n) {
  // The first n characters are the message; the rest of the text is left out.
  const std::string line(text.prefix(n));
  fake_device_world().status_messages.push_back(line);
  ctrace_printf("SBMESSAGE %s\n", line.c_str());
}
void set_canvas_colour_f(int32_t& mode, int32_t& no_write) {
  fake_device_call("set_canvas_colour_f " + std::to_string(mode) + " " + std::to_string(no_write));
}

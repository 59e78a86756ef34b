#include "graphics/fakes/device_fakes.h"

int32_t IS_LIGHT_RASTER_DOC() { return fake_device_world().raster_document; }
int32_t INQ_HAS_BASE_PDF() { return fake_device_world().pdf_document; }
int32_t inq_linetypes_on() { return fake_device_world().linetypes_on; }
int32_t map_print_pen(int32_t pen) { return pen; }
void load_map_print_pens() { fake_device_call("load_map_print_pens"); }
void free_document_services() { fake_device_call("free_document_services"); }
void free_file_filters() { fake_device_call("free_file_filters"); }

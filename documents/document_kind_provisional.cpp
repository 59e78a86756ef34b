// PROVISIONAL: documents/ stand-in: the folder's own routines replace it.
// Least document state that the device layer reads,
// until documents and settings are built (they replace this file): the
// current document is a drawing, line types are shown, pens are not mapped.
#include "graphics/upcalls.h"

int32_t IS_LIGHT_RASTER_DOC() { return 0; }
int32_t INQ_HAS_BASE_PDF() { return 0; }
int32_t inq_linetypes_on() { return 1; }
int32_t map_print_pen(int32_t pen) { return pen; }
void load_map_print_pens() {}
void free_document_services() {}
void free_file_filters() {}

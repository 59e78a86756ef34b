// What the document layer gives back when the program ends: the layout
// table, the loaded images and the list of images reported missing.
#include "database/upcalls.h"
#include "documents/raster_search_paths.h"
#include "dwgread/layouts.h"
#include "graphics/upcalls.h"

void free_document_services() {
  clear_layouts();
  clear_images();
  free_missing_images();
}

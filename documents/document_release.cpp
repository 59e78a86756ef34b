// What the document layer gives back when the program ends: the layout
// table, the loaded images, the list of images reported missing and the
// folder into which zip archives were unpacked.
#include "database/upcalls.h"
#include "documents/raster_search_paths.h"
#include "documents/zip_archives.h"
#include "dwgread/layouts.h"
#include "graphics/upcalls.h"

void free_document_services() {
  clear_layouts();
  clear_images();
  free_missing_images();
  remove_unzip_folder();
}

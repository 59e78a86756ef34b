// Test fakes of the documents' routines that the reader calls.
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/upcalls.h"

int32_t markup_import_active() { return reader_fakes.markup_import; }
int32_t image_save_run_active() { return reader_fakes.image_save_run; }
void SET_SHAPEFILE_TYPE(int32_t& flag) { reader_fakes.log.push_back("SET_SHAPEFILE_TYPE " + std::to_string(flag)); }
void FLAG_MOSK() { reader_fakes.log.push_back("FLAG_MOSK"); }
void make_unzip_folder() { reader_fakes.log.push_back("make_unzip_folder"); }
void CURRENT_DRAWING(int32_t& position, int32_t& slot) {
  position = reader_fakes.drawing_slot;
  slot = reader_fakes.drawing_slot;
}

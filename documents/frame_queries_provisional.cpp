// PROVISIONAL: documents/ stand-in: the preferences' "SavePDF" setting replaces it.
// The "SavePDF" setting is read from the program ini.
#include "documents/frame_queries.h"

#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

int32_t save_pdf_setting() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  return ini_get_int("SavePDF", 1);
}

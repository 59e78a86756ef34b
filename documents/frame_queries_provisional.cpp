// PROVISIONAL: documents/ stand-in: the documents and settings replace it.
// The grey-level buttons show nothing.
#include "documents/frame_queries.h"

#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

void show_grey_level_buttons() {}
int32_t save_pdf_setting() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  return ini_get_int("SavePDF", 1);
}

// PROVISIONAL: documents/ stand-in: the documents and settings replace it.
// Everything is allowed and a shaded drawing may be printed.
#include "documents/frame_queries.h"

#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

int32_t check_file_open_permission(int32_t) { return 0; }
int32_t check_print_permission(int32_t) { return 0; }
int32_t shaded_print_allowed() { return 1; }
int32_t refuse_shaded_print() { return inq_cur_hist_shaded() != 0 && shaded_print_allowed() == 0 ? 1 : 0; }
void show_grey_level_buttons() {}
int32_t save_pdf_setting() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  return ini_get_int("SavePDF", 1);
}

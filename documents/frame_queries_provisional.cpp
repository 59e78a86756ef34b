// PROVISIONAL: documents/ stand-in: the documents and settings replace it.
// Everything is allowed, no drawing is shown shaded, every document has one
// page, the page moves leave a trace line, and the session history has no
// neighbours to name.
#include "documents/frame_queries.h"

#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

int32_t check_file_open_permission(int32_t) { return 0; }
int32_t check_print_permission(int32_t) { return 0; }
int32_t shaded_print_allowed() { return 1; }
int32_t inq_cur_hist_shaded() { return 0; }
int32_t INQ_CUR_DRWG_PAGES(int32_t& page, int32_t& layouts) {
  page = 1;
  layouts = 0;
  return 1;
}
int32_t IS_PLOT_FILE() { return 0; }
void set_pdf_page(int32_t page) { ctrace_printf("set_pdf_page: %d\n", page); }
void goto_bitmap_page(int32_t page) { ctrace_printf("goto_bitmap_page: %d\n", page); }
void SELECT_PLOT_SHEET0(int32_t& sheet, int32_t& current) {
  ctrace_printf("SELECT_PLOT_SHEET0: %d %d\n", sheet, current);
}
void goto_layout_n(int32_t index) { ctrace_printf("goto_layout_n: %d\n", index); }
void show_grey_level_buttons() {}
int32_t save_pdf_setting() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  return ini_get_int("SavePDF", 1);
}

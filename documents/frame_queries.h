#pragma once
// What the frame's menus, toolbars and status bar ask of the documents and
// settings layer: permissions, the pages of the current document and the
// session history's neighbours.
#include <cstdint>
#include <string>

#include "import/upcalls.h"  // INQ_CUR_DRWG_PAGES
#include "views/upcalls.h"  // IS_PLOT_FILE

// 0 when opening files (printing) is allowed, 1 otherwise; show asks for the
// message. The print check also loads the ShadedPrint permission.
int32_t check_file_open_permission(int32_t show);
int32_t check_print_permission(int32_t show);
// 1 when a drawing shown shaded may be printed and saved as an image.
int32_t shaded_print_allowed();
// 1 (after a message) when the drawing shown is shaded and may not be printed.
int32_t refuse_shaded_print();
// 1 when the current session entry is shown shaded.
int32_t inq_cur_hist_shaded();
void set_pdf_page(int32_t page);
void goto_bitmap_page(int32_t page);
void SELECT_PLOT_SHEET0(int32_t& sheet, int32_t& current);
void goto_layout_n(int32_t index);
// Page p (from 1) of a drawing with layouts: model space is page 1, the
// layouts follow in the order of the layout list.
void goto_layout_page(int32_t page);
// The editions with grey levels (3 and 4) set their buttons and menu checks.
void show_grey_level_buttons();
// The drawing name of the previous (direction 1) or next (0) session entry,
// blank when there is none.
std::string retrieve_back_forward_name(int32_t direction);
// The "SavePDF" setting of section "Run" of the program ini (default 1).
int32_t save_pdf_setting();

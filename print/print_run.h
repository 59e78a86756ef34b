#pragma once
// The print run: the current drawing as shown, or every drawing of the print
// list, each loaded in turn and printed as one or more pages of one print
// document, and the starting drawing loaded back at the end.
#include <cstdint>
#include <string>
#include <vector>

// The session positions to print; empty: the current drawing.
std::vector<int32_t>& print_list();

// The print command: mode 1 with the dialogs, 11 without them. status 0
// printed, 1 failed (nothing or not everything printed), 2 cancelled.
void XJ10X_VW(int32_t& mode, int32_t& status);

// 1 while the run has an item after the one being printed.
int32_t more_to_print();
// The progress dialog's texts of the item being printed: the drawing
// ("  #n (i of k)"), the layout or page, the named view.
void print_item_texts(std::string& drawing, std::string& layout, std::string& view);

// Engine routines of the run.
void START_PRINTJOB(int32_t& status);
void END_PRINTJOB();
// 1 when the coming printer open starts the print document: the first
// item of a run over drawings, layouts or pages; on the current drawing
// every open but that of a later named view.
int32_t IS_START_OF_PRINT_RUN();
void OPEN_PRINTER(int32_t& status);
void CLOSE_PRINTER(int32_t& status);
void GET_PAPER_DIMENSIONS();
// The paper (in the settings' paper units) and the printed area (drawing
// units) from the printer's resolution and usable page in XJPRNT.
void derive_paper_dimensions();
// Sizes the page, the print scale and the line widths anew after the
// printer's resolution changed for the item.
void UPDATE_PRN_DPI_PARAMS();
int32_t INQ_HAS_NOPRINT_LAYERS();
void TURN_OFF_NOPRINT_LAYERS();
void TURN_ON_NOPRINT_LAYERS();

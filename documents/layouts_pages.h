#pragma once
// The layouts of a drawing, the sheets of a plot file and the pages of a
// raster or PDF document: stepping between them, and the paper-space queries.
#include <cstdint>
#include <string>

// 1 when the position's (the current) entry shows paper space; toolbar
// toggle 3 shows it.
int32_t INQ_PSPACE_ON(int32_t& position);
int32_t IS_PAPER_SPACE_ON();
void SET_PSPACE_BUTTON_STATE();
// The layout number shown by the current entry.
int32_t IDX_CUR_LAYOUT();
// The current slot and the reader's index of its layout: -3 with fewer than
// two layouts, -1 model space (outside a drawing print run), -2 none chosen.
void GET_C_IDX_CUR_LAYOUT(int32_t& slot, int32_t& layout);
// Page and page count of the raster image or PDF page (1 and 1 without one).
void GET_BASE_BITMAP_PAGES(int32_t& symbol, int32_t& page, int32_t& count);
void GET_PDF_PAGES(int32_t& page, int32_t& count);
// What a drawing with layouts shows, as a page: model space first, then the
// layouts by tab order (as the layout list shows them). The place (from 0) of
// the one shown; the number of pages (the layout count when there is at most
// one layout). goto_layout_page shows page p (frame_queries.h).
struct DrawingLayouts;
int32_t current_layout_order();
int32_t layout_page_count(const DrawingLayouts& entry);
// The page a command chooses: mode 2 the next (from the last to 1), 3 the
// previous (from 1 to the last), 1 or less the page list; of two pages a
// raster takes the other whatever the mode, a plot file for mode 0 only.
int32_t next_page_choice(int32_t mode, int32_t page, int32_t count, int32_t raster);

void SELECT_PLOT_SHEET(int32_t& mode, int32_t& sheet, int32_t& count);
void SELECT_BASE_BITMAP_PAGE(int32_t& mode, int32_t& symbol, int32_t& page, int32_t& count);
void LOAD_BITMAP_PAGE(int32_t& symbol, int32_t& page, int32_t& error);
void SELECT_LAYOUT(int32_t& mode);
void NEW_LAYOUT_TO_DISPLAY(int32_t& layout, int32_t& mode, int32_t& unchanged);
void DISPLAY_DIFFERENT_LAYOUT(int32_t& mode, int32_t& unchanged);
// Shows layout number n (-1 model space; 0 model space for a drawing whose
// first record is the model); error 1 without a current entry.
void DISPLAY_LAYOUT(int32_t& layout, int32_t& error);
void GOTO_LAYOUT(int32_t& layout);

// The Go To Page dialog (5570): 1 OK with a chosen page, 0 Cancel. mode 1
// (a plot file) leaves the move to the caller. The chosen page of the last
// OK.
int32_t go_to_page_dialog(int32_t mode);
int32_t go_to_page_chosen();
// The page a typed text names within 1..count, or 0 with the range line of
// the dialog's status field ("Value out of range:  (1 - count)").
int32_t page_from_text(const std::string& text, int32_t count, std::string& status);

// The page list (no_corner 1: where the window system puts it) and the
// layout list or step (mode 0 or 1 the list, 1 without the corner rule; 2 the
// next, 3 the previous layout; nothing with at most one layout): the page
// or record index (-1 model space) chosen, unchanged on Cancel.
int32_t select_page(int32_t no_corner, int32_t page, int32_t count);
int32_t select_layout(int32_t value, int32_t mode, int32_t dwf);

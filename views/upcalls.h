#pragma once
// Routines that the views folder calls in folders above it. Each is defined
// by the folder that owns it (which includes this header, so the signatures
// stay one); tests of the views folder link fakes from views/fakes/.
#include <cstdint>

#include "runtime/fixed_text.h"

// ---- Documents and settings (documents/) ------------------------------------------

// 1 when the current document was read from a plot file.
int32_t IS_PLOT_FILE();
// The plot files' line-width factor ("ThickFactor" of section "Prefs",
// 0.005 .. 20, 0.5 when unset).
double plot_thick_factor();
// 1 when the drawing is a single raster image and nothing else.
int32_t IS_SINGLE_BITMAP();
// The raster document's base image: its symbol number (0 when none) and page.
void GET_BASE_BITMAP(int32_t& symbol, int32_t& page);
// The raster-drawing test: 1 when the drawing's only symbol is a raster image.
void INQ_IS_RASTER_DRAWING(int32_t& flag);
// 1 once, right after a drawing saved on a layout was read and while that
// layout is shown; 0 afterwards.
int32_t IS_ACAD_LAYOUT();
// The session's mark that the drawing shown differs from its stored
// sub-drawing (every view change sets it).
int32_t subdrawing_stale();
void set_subdrawing_stale(int32_t flag);
// The "/z=" switch's centre and size (10.0 when the switch gives none).
void get_zoom_switch_values(double& x, double& y, double& size);
// The session list: the current position (0 with no drawing open), the
// slot of a position, and the entry flags word of the current entry written
// from the display switches.
int32_t IDX_CUR_HIST();
int32_t IDX_ITH_DRAWING(int32_t& position);
void WRITE_ICUR_HIST_FLAGS();
// The group of the entry at a position (member number from 1 and member
// count; a plot file's sheets are one group), the plan rotation last stored
// for a slot in whole degrees (0 for a new slot), and the switch to another
// position of the session list.
void session_group(int32_t position, int32_t& member, int32_t& count);
int32_t slot_view_rotation(int32_t slot);
void set_slot_view_rotation(int32_t slot, int32_t degrees);
void GOTO_DRAWING(int32_t& position);
// The value-entry dialog: the prompt (a string-table id), the value shown and
// returned, its bounds; cancel 1 when the user cancelled.
void enter_value_dialog(int32_t& prompt, double& value, double& lower, double& upper, int32_t& cancel);

// ---- Selection, inquiry and measurement (inquiry/) ----------------------------------
// (KENTOT, the selection window test, is declared in display/upcalls.h.)

// -2 switches the highlight mode of the drawers on, any other value off.
void COLOUR(int32_t& icol);
// The pick aids' markers in the inverting mode (drawing them again takes
// them away): the vertices of every shown curve, and the middle of every
// shown surface (which flips the surface markers-shown flag).
void DWCUPT();
void DWPLRF();

// ---- Markup and QA symbols (markup/) -------------------------------------------------

// 1 when symbol n is a block reference to a QA symbol (block name QASYM.. or
// QACIR..).
int32_t IS_QASYM(int32_t& n);
// 1 when the drawing holds a QA symbol on the mark-up layer.
int32_t INQ_HAS_QA_SYMS();
// The active text on a layer that is on that shows QA symbol isym's number,
// 0 when none.
int32_t INQ_QA_NUM(int32_t& isym);
// 1 when the QA symbol carries the point it refers to ("QA_PT1").
int32_t INQ_HAS_QA_PT1(int32_t& symbol);
// The value of attribute key of entity n of the kind as text, blank-padded;
// not_found 1 when the entity has no such attribute.
void GET_NGA_SVAL(int32_t& kind, int32_t& n, int32_t& key, TextRef text, int32_t& unused, int32_t& not_found);
// The text of symbol n, blank-filled after it; its length.
int32_t IGET_TEXTVAL(int32_t& n, TextRef text);
// The key of the QA attribute position 1..100 in this drawing, 0 when none.
int32_t qa_position_key(int32_t position);
// The zoom factor of the start-up zoom to a QA symbol ("zqFactor").
void get_qa_zoom_params(double& factor);

// ---- Printing (print/) ----------------------------------------------------------------

// Save and restore the display values that a print run sets, around a zoom
// made during the run.
void STORE_PRINTER_VARS();
void RESTORE_PRINTER_VARS();
// The print page of a print run: its origin and size in printer pixels; its
// offset and clip put in force; the printer opened for the page (error 0 on
// success); the print settings' fit-to-page switch (1 fit, 0 actual size).
void get_print_page_rect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
void SET_PRN_PARAMS_THIS_PAGE();
void START_PRINTJOB(int32_t& error);
int32_t INQ_FITTOPAGE();
// The screen's pen widths back after an image render drew with its own.
void RESTORE_LINE_WIDTHS();

// ---- application frame (app/) ----
// Find Text: compares the text in string slot 1 with the search string
// (position of the match, or -1); the dialog's auto-zoom option; shows (1)
// or hides (0) the Find dialog.
void match_search_text(int32_t& position);
void get_find_autozoom(int32_t& flag);
void show_find_dialog(int32_t& flag);
// Asks for a notice when the pointer leaves the view window; mode 1 also wipes
// the outline box drawn on the view then.
void track_mouse_leave(int32_t& mode);

#pragma once
// Routines that the database folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from database/fakes/.
#include <cstdint>

#include "geometry/upcalls.h"
#include "runtime/fixed_text.h"

// ---- line types, fonts and text (text/) ----

// Packed attribute words (layer, line type, direction, opacity).
int32_t IGETLAY(int32_t& word);
void PUTLAY(int32_t& word, int32_t& layer);
void PUTOPA(int32_t& word, int32_t& value);
// The attribute words of the current line state for a new entity.
int32_t IPACK_LAYER_LINTYP();
int32_t IPACK_PEN_LINETH();
// Kind of the symbol in XJTEXT: 1 or 0.
int32_t IS_TEXT();
int32_t IS_BITMAP();
int32_t IS_PDF();
// Line state: the current pen-width index (0..31, set by LINWDS, corrected by
// SETLWD) and the line-reference switch (on while references are drawn in
// their own line style).
int32_t& line_state_pen_width_index();
int32_t line_state_ref_switch();

// ---- graphics kernel and device layer (graphics/) ----
// (IGETVP, PXFIL2, LINSTY and block_list_recording: geometry/upcalls.h)

// Extents against the clip window: 0 outside, 1 crossing, -1 inside.
void GCHEC3(double* extents, int32_t& result);
void GLINWD(int32_t& width);
// Device line width of pen-width index 0..31.
int32_t line_width_of_index(int32_t index);
// Drawing-pass flags: the drawers skip their window tests / line clipping;
// the out-of-limit flag, set when a point beyond the coordinate limit was met.
int32_t& inside_window_flag();
int32_t& no_clipping_flag();
int32_t& out_of_limit_flag();

// ---- drawing import (import/) ----

// 2 while the import reads paper space.
int32_t import_paper_space_mode();
// Index of the paper-space copy of a layer.
int32_t DXFIN_UNPACK_PS_UNFROZEN(int32_t& layer);

// ---- views and shading (views/) ----

// Entity id of entity n of a kind.
int32_t IGET_DBASE_ID(int32_t& kind, int32_t& n);

// ---- selection, inquiry and measurement (inquiry/) ----

// Block name of the reference symbol in XJTEXT.
void GET_BLOCK_NAME(TextRef name, int32_t& len);

// ---- mark-up and QA symbols (markup/) ----

// Clears the symbol buffer for a new symbol.
void CLEAR_SYM_VARS();
// 1 while the mark-ups are being drawn.
int32_t G_DRAWING_MARKUPS();
// 1 while the QA routines' list-building mode (LSTLST) is on.
int32_t qa_list_building_mode();
// Mark-up session state: the mark-up-layer-only mode, the mark-up-text move
// switch, and the current page of the current document.
int32_t markup_layer_only_mode();
int32_t markup_text_move_switch();
int32_t markup_current_page();

// ---- printing (print/) ----

// 1 while a print range of the drawing is being drawn.
int32_t print_range_switch();

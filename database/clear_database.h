#pragma once
// Clearing the drawing database for a new drawing: XJCLR frees and recreates
// every record store and resets the counters, record buffers, extents, view,
// text and line state, the layer table, the attribute names and the pen
// colours, and tells the Windows layer to drop its images, PDF document,
// mark-up and QA state. The order is fixed: the stores exist before the layer
// table and the text state are set up, and the pen colours come last.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/paged_store.h"

// Mode 0: engine start-up and closing all drawings (full clear). Mode 1:
// another layout or page kept in memory is shown (also resets the view mode
// and the world/screen mapping). Mode 2: a file is about to be read (as 1,
// but the Windows layer's mark-up and QA state and the attribute names stay).
// Nothing happens while the next drawing goes to an image.
void XJCLR(int32_t& mode);

// The attribute names and the QA and measure attribute state.
void XJCLR_NGAS();
// The six per-kind draw-order counters := 0.
void INIT_DRAWORDER();
// Frees the store when it exists and creates it anew; ierr is the creation
// status. A store that cannot be created ends the program (a null store would
// be used by every later access).
void INITAR(parray_header*& store, int32_t& element_bytes, int32_t& per_page, int32_t& ierr);
// The four entity record stores.
void INITST();
// The block list, then the point, line, link-cell, draw-order, attribute,
// renumbering and hyperlink stores.
void INITS2();
void INIBLK();
// Curve-generation, text, line (with the layer table), dash, circle-builder
// and hatch state; the view history.
void PNTINT();
void SYMINT();
void LNINIT();
void CIRINT();
void HATINT();
void INITVI();
// Opens the draw-order scratch file "VW05SCZZ.TMP" in the lock-check folder on
// channel 5; a file that another session holds ends the program (QABORT 1).
void INITDO();
// Takes the lock-check folder from string slot 1 (set when the Windows layer
// has chosen the work-file folder).
void SET_LOCK_CHECK_PATH();
// Puts the lock-check folder in front of path (256 characters) unless path
// already begins with it or no folder is set.
void MAKE_LOCKED_SCRPATH(TextRef path);

// Frees every store the clears created (at engine end); the next XJCLR is a
// first clear again.
void free_drawing_database();

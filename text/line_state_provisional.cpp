// PROVISIONAL: text/ stand-in: the folder's own routines replace it.
// Least line state (see line_state.h).
#include "text/line_state.h"

#include "database/upcalls.h"

XjCmlBlock XJCML;

int32_t& line_state_pen_width_index() { return XJCML.pen_width_index; }

int32_t line_state_ref_switch() { return XJCML.line_ref; }

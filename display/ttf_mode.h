#pragma once
// The TrueType text mode's entries beside those the lower folders call
// (IUSE_TTF, IACTUAL_IFONT, IS_HARD_TTF_FONT, IGET_TTFWID in text/upcalls.h;
// SUSPEND_TTF in database/upcalls.h; READ_TTF_MODE in runtime/upcalls.h; the
// commands in display_commands.h).
#include <cstdint>

#include "runtime/fixed_text.h"

// Writes the mode to "Miscellaneous"/"TTF" of the user ini and sets the
// toolbar button and menu check.
void STORE_TTF_MODE();
// Width and cell height of text(1:n) in the TrueType face of font (its face,
// or its own name for a TrueType font); 1 when measured, else 0 with both 1.
int32_t IGET_TTFWID0(int32_t& font, TextRef text, int32_t& n, double& width, double& extent);
// The font's TrueType face for display, every "&" doubled, blank-padded.
void GET_TTFFNM(int32_t& font, TextRef name);

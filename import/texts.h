#pragma once
// The import's texts: single-line texts, attribute texts, the runs of a
// multi-line text and the texts of tolerance frames become text entities
// (symbols) with their string, font, placement and box; and the measuring
// services through which the reader lays out multi-line text.
#include <cstdint>

// The builders DXFIN_SYMBOL and DXFIN_MTEXT are declared with the other item
// builders (import/builders.h); the routines that the reader calls while it
// lays out texts with the reader's other upcalls (dwgread/upcalls.h).

// Starts a text entity from the staged text, as every text builder does: a
// new symbol number n, its record loaded and cleared, the text's over- and
// underline flags stored in it and the text put in the string work area.
// length is in and out as dxfin_get_text_string takes and gives it (-1 in:
// a blank text without extended data counts as none). 1 when no symbol
// number is left (n 0), else 0.
int32_t begin_text_symbol(int32_t& n, int32_t& length);

// The box of text n (the four corners of its baseline and top line) becomes
// its extents.
void SET_SYMMAX(int32_t& n);

#pragma once
// The import's texts: single-line texts, attribute texts, the runs of a
// multi-line text and the texts of tolerance frames become text entities
// (symbols) with their string, font, placement and box; and the measuring
// services through which the reader lays out multi-line text.
#include <cstdint>

// The builders DXFIN_SYMBOL and DXFIN_MTEXT are declared with the other item
// builders (import/builders.h); the routines that the reader calls while it
// lays out texts with the reader's other upcalls (dwgread/upcalls.h).

// The box of text n (the four corners of its baseline and top line) becomes
// its extents.
void SET_SYMMAX(int32_t& n);

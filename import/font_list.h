#pragma once
// The import's font list: the reader numbers the fonts of the drawing's text
// styles in the order it meets them (reader font slots); each slot maps to a
// font of the engine's font list, added there when new. Texts take their font
// through LOAD_FONTNAME.
#include <cstdint>

#include "database/font_table.h"

struct ImportFontState {
  int32_t count = 0;               // the highest reader slot handled so far
  int32_t table[kMaxFonts] = {};   // engine font of reader slot i + 1 (0 = not mapped)
  int32_t current = 0;             // engine font of the text being built
};
extern ImportFontState import_fonts;

// Unless merging, a read starts with no slot handled (the driver's start-up).
void clear_import_font_slots();

// LOAD_XJSYMLIST, GET_XJSYM_NAME and LOAD_FONTNAME: dwgread/upcalls.h.

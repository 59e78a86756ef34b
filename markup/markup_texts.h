#pragma once
// Mark-up text entities: the staged text item made a text entity in the
// mark-up font ("ARIAL", a TrueType font loaded once per drawing).
#include <cstdint>

// Makes the mark-up font the current text font, first giving it the next
// font slot of the drawing (slot 1 when all 120 are taken).
void LOAD_MARKUP_FONT();
// One text entity from the staged text item: status 1 when the symbol limit
// is reached; symbol its number, 0 when none was made (an empty text or a
// height below 1e-20 makes none).
void ADD_MARKUP_TEXT(int32_t& status, int32_t& symbol);

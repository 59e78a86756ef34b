#pragma once
// Mark-up texts placed by the importers: the staged text (dwgread's staged
// text item) added as a mark-up text and placed at a point.
#include <cstdint>

// Loads the mark-up text font into the engine's font list.
void LOAD_MARKUP_FONT();
// Adds the staged text as a mark-up text entity: its number (0 when none
// was added); flags are the mark-up text flags.
void ADD_MARKUP_TEXT(int32_t& symbol, int32_t& flags);
// Places text entity symbol at position (x, y, z) with scale and angle
// (radians) and records its page.
void INSERT_SYM(int32_t& symbol, double* position, double& scale, double& angle);

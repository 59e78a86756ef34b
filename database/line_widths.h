#pragma once
// The pen test of the drawers and the selection of the drawing line width.
#include <cstdint>

// True when an entity with this pen word on this layer is not to be drawn:
// its layer is off, or, with the line-reference switch on, its thickness index
// is 8. Records a change of layer into a block display list being recorded.
bool PENCHK(int32_t& word, int32_t& layer);
// Sets the current pen-width index (recorded into a block display list being
// recorded) and selects its line width.
void LINWDS(int32_t& w);
// Index 24 with the line-reference switch off: line style 2, width 1; else
// style 0 and the table width of the index (an index outside 0..31 becomes 0).
void SETLWD();
// The line style and width SETLWD selects (the index corrected as there), without selecting them.
void line_style_and_width(int32_t& style, int32_t& width);

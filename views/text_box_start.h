#pragma once
// Where a text replayed from a block's display list starts.
#include <cstdint>

#include "runtime/fixed_text.h"

// The start (sx, sy) of a text of length n placed at (x, y) with height h and
// width w, under the text state's justification: the first character's offset
// from the insertion point, moved for a text state whose height is not h, for
// the justification's vertical class and, for class 2, by half the width.
// Nothing is moved for an empty text.
void SYMBOX_1(TextRef text, int32_t& n, double& h, double& w, double& x, double& y, double& sx, double& sy);

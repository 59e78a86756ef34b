#pragma once
// Routines that the database folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from database/fakes/.
#include <cstdint>

#include "runtime/fixed_text.h"

// ---- extents ----

// Graphics kernel: the out-of-limit flag of the drawing-pass flags, set when a
// point beyond the coordinate limit was offered to the drawing extents.
int32_t& out_of_limit_flag();

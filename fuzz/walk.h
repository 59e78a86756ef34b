#pragma once
// Walks everything a loaded drawing offers, the way a reader of the drawing
// would: header variables, classes, every table, every block's entity list,
// the objects, the lookups by handle and name and every typed reader over the
// records they fit. The result folds what was read into one number so that
// nothing is optimised away.
#include <cstdint>

#include "dwgkit/drawing.h"

namespace fuzz {

uint64_t walk_drawing(const dwgkit::Drawing& d);

}  // namespace fuzz

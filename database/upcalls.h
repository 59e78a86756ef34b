#pragma once
// Routines that the database folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from database/fakes/.
#include <cstdint>

#include "runtime/fixed_text.h"

#pragma once
// Routines that the runtime folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from runtime/fakes/.
#include <cstdint>

#include "runtime/fixed_text.h"

// Drawing-reader helper (dwgread): reduces an angle in radians into the open
// range (-2pi, 2pi) by adding or subtracting 2pi.
void normalize_angle(double& angle);

// Printing (print): the print job's printing flag, nonzero while a print job
// is drawing.
int32_t print_job_printing();

// PROVISIONAL: views/ stand-in: the field expressions and the display-scale
// tolerances replace it. Texts keep their field expressions as typed, and the
// tolerances stay as a drawing clear leaves them.
#include "text/upcalls.h"

void CKDATI(TextRef, int32_t&) {}
double display_scale_unit() { return 1.0; }
double arc_coarseness() { return 1.0; }

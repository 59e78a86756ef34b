// PROVISIONAL: views/ stand-in: the field expressions and the display-scale
// tolerances replace it. Texts keep their field expressions as typed, and the
// tolerances stay as a drawing clear leaves them; the arc coarseness is a
// word that a redraw or a drag-preview capture may swap.
#include "text/upcalls.h"

void CKDATI(TextRef, int32_t&) {}
double display_scale_unit() { return 1.0; }

namespace {
double coarseness = 1.0;
}

double arc_coarseness() { return coarseness; }
void set_arc_coarseness(double factor) { coarseness = factor; }

// PROVISIONAL: views/ stand-in: the shaded view and the pan and wheel
// navigation replace it. Least forms of the hooks the engine's database clear
// and start-up call in those parts of the subsystem.
#include "database/counters.h"
#include "database/upcalls.h"
#include "runtime/upcalls.h"

void mark_shaded_data_out_of_date() {}
void set_zoom_steps(double&, double&) {}

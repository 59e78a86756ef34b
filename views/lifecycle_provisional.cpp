// PROVISIONAL: views/ stand-in: the pan and wheel navigation replaces it.
// Least form of the hook the engine's start-up calls in that part of the
// subsystem.
#include "database/counters.h"
#include "database/upcalls.h"
#include "runtime/upcalls.h"

void set_zoom_steps(double&, double&) {}

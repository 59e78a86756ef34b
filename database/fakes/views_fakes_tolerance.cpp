/*
 * Gives the tolerance from a global that tests may change.
 */
#include "database/fakes/views_fakes_tolerance.h"

#include "database/upcalls.h"

double views_fake_tolerance = 1.0;

double drawing_tolerance() { return views_fake_tolerance; }

// PROVISIONAL: the least the database needs of the views' tolerances and
// move/copy transform, until they are built (they replace this file): the
// base tolerance as a database clear leaves it, and no transform set.
#include "database/upcalls.h"

double drawing_tolerance() { return 1.0; }

int32_t move_transform_of(double*, double*) { return 0; }

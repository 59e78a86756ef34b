// PROVISIONAL: views/ stand-in: the folder's own routines replace it.
// The least the database needs of the views' tolerances, until
// they are built (they replace this file): the base tolerance as a database
// clear leaves it.
#include "database/upcalls.h"

double drawing_tolerance() { return 1.0; }

// PROVISIONAL: views/ stand-in: the named views replace it. No drawing has
// a named view yet.
#include "views/named_views.h"

int32_t NUM_NAMED_VIEWS() { return 0; }

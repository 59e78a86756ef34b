// PROVISIONAL: display/ stand-in: the block references and their explode replace it.
// No block reference is exploded or scaled yet.
#include "text/upcalls.h"

int32_t explode_running() { return 0; }
double reference_scale() { return 1.0; }

// PROVISIONAL: display/ stand-in: the explode of block references replaces it.
// No block reference is exploded into entities yet.
#include "text/upcalls.h"

int32_t explode_running() { return 0; }

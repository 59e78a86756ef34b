// PROVISIONAL: graphics/ stand-in: no rubber boxes are drawn yet; ending one only
// records the call. Replaced when the rubber boxes are built.
#include "graphics/rubber_boxes.h"

#include "runtime/trace.h"

void WIPE_BOX(int32_t& mode) { ctrace_printf("WIPE_BOX: %d\n", mode); }

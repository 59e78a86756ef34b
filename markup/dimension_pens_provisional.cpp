// PROVISIONAL: markup/ stand-in: the mark-up and measuring settings' dimension pens (INIT_DIM_PENS) replace it.
// The dimension pen is pen 1 until the mark-up and measuring
// settings (INIT_DIM_PENS) are built; they replace this file.
#include "database/upcalls.h"

int32_t dimension_pen() { return 1; }

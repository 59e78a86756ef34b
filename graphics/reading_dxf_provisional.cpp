// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// No DXF or DWG drawing is being read until the import sets this
// flag through the graphics kernel's own code (which replaces this file).
#include "runtime/upcalls.h"

int32_t IQ_FLAG_READING_DXF() { return 0; }

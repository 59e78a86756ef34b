// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The reading-DXF flag is only kept here until
// the kernel's own state holds it (which replaces this file).
#include "graphics/kernel_services.h"
#include "runtime/upcalls.h"

namespace {
int32_t reading_dxf = 0;
}

int32_t IQ_FLAG_READING_DXF() { return reading_dxf; }
void FLAG_READING_DXF(int32_t& flag) { reading_dxf = flag; }

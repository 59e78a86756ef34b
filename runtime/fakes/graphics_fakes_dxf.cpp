/*
 * Answers IQ_FLAG_READING_DXF from a variable that tests set, 0 at first.
 */
#include "runtime/fakes/graphics_fakes.h"
#include "runtime/upcalls.h"

int32_t g_reading_dxf = 0;

int32_t IQ_FLAG_READING_DXF() { return g_reading_dxf; }

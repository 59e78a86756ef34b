// The stacking alignment word of block DXF: the text layout writes it when it
// recognises a stacked fraction, the stroke drawing loop places the parts of
// the stack by it, and the import reads it back.
#include "text/upcalls.h"

namespace {
int32_t g_stacking_alignment = 0;
}

int32_t& stacking_alignment_word() { return g_stacking_alignment; }

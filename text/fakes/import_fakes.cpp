/*
 * Backs the stacking alignment word with a writable global, initially 0.
 */
#include "text/fakes/text_services_fakes.h"

namespace {
int32_t g_stacking_alignment = 0;
}

int32_t& stacking_alignment_word() { return g_stacking_alignment; }

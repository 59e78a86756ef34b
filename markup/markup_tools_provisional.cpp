// PROVISIONAL: markup/ stand-in: the delete tool replaces it.
// Until it is built the tool leaves a trace line and deletes nothing.
#include "markup/markup_tools.h"
#include "runtime/trace.h"

void DEL_MARKUP_ENTS(int32_t& nothing_added) { ctrace_printf("DEL_MARKUP_ENTS %d\n", nothing_added); }

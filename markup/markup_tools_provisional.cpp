// PROVISIONAL: markup/ stand-in: the mark-up text edit and move and the delete tool replace it.
// Until they are built each tool leaves a trace line and adds nothing.
#include "markup/markup_tools.h"
#include "runtime/trace.h"

void TEXT_MARKUP_EDIT(int32_t& nothing_added) { ctrace_printf("TEXT_MARKUP_EDIT %d\n", nothing_added); }
void TEXT_MARKUP_MOVE(int32_t& nothing_added) { ctrace_printf("TEXT_MARKUP_MOVE %d\n", nothing_added); }
void DEL_MARKUP_ENTS(int32_t& nothing_added) { ctrace_printf("DEL_MARKUP_ENTS %d\n", nothing_added); }

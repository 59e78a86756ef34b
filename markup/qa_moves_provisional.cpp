// PROVISIONAL: markup/ stand-in: the block move replaces it.
// Until it is built it leaves a trace line and does nothing; a block move
// still reports that the drawing may have changed.
#include "markup/qa_command.h"
#include "runtime/trace.h"

void BLOCK_MOVE(int32_t&) { ctrace_printf("BLOCK_MOVE\n"); }

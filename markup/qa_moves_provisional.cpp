// PROVISIONAL: markup/ stand-in: the block move and the QA attribute export replace it.
// Until they are built each leaves a trace line and does nothing; a block
// move still reports that the drawing may have changed.
#include "markup/qa_command.h"
#include "runtime/trace.h"

void BLOCK_MOVE(int32_t&) { ctrace_printf("BLOCK_MOVE\n"); }
void export_qa_attribs() { ctrace_printf("export_qa_attribs\n"); }

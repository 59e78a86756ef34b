// PROVISIONAL: markup/ stand-in: moving single QA symbols, the block move and the QA attribute export replace it.
// Until they are built each leaves a trace line and does nothing; a move
// still reports that the drawing may have changed.
#include "markup/qa_command.h"
#include "runtime/trace.h"

void MOVE_QA_SYM(int32_t&) { ctrace_printf("MOVE_QA_SYM\n"); }
void BLOCK_MOVE(int32_t&) { ctrace_printf("BLOCK_MOVE\n"); }
void export_qa_attribs() { ctrace_printf("export_qa_attribs\n"); }

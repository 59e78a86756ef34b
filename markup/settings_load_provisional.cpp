// PROVISIONAL: markup/ stand-in: the QA settings replace it.
// Least form of the start-up read of the QA settings: a trace line, the
// settings keep their built-in values.
#include "documents/upcalls.h"
#include "runtime/trace.h"

void load_qa_settings() { ctrace_printf("load_qa_settings\n"); }

// PROVISIONAL: markup/ stand-in: the QA symbols' coordinate export replaces it.
// Until it is built the customer editions' export writes nothing and says so
// in the trace.
#include "documents/upcalls.h"
#include "runtime/trace.h"

void export_qa_coords() { ctrace_printf("export_qa_coords: not available yet\n"); }

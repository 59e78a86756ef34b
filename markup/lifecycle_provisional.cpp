// PROVISIONAL: markup/ stand-in: the range selection and entity lists replace it.
// Least forms of the selection hooks the engine's database clear calls,
// until the range selection is built (it replaces this file).
#include "database/selection_range.h"
#include "database/upcalls.h"
#include "import/upcalls.h"

// The selection list is the one the selection window tests read.
void reset_qa_selection_count() { XJRANG.selection_count = -1; }
parray_header*& qa_selection_store() { return XJRANG.selection_list; }

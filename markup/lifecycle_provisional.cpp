// PROVISIONAL: markup/ stand-in: the mark-up and QA state's clear and start-up hooks replace it.
// Least forms of the hooks the engine's database clear and start-up
// call in this subsystem, until the subsystem is built (it replaces this file).
#include "database/selection_range.h"
#include "database/upcalls.h"
#include "import/upcalls.h"
#include "markup/markup_state.h"
#include "runtime/upcalls.h"

namespace {
int32_t qa_attribute_reset = 0;  // the user's QA attribute settings are to be restored
}  // namespace

// The selection list is the one the selection window tests read.
void reset_qa_selection_count() { XJRANG.selection_count = -1; }
parray_header*& qa_selection_store() { return XJRANG.selection_list; }
void clear_qa_attribute_reset_flag() { qa_attribute_reset = 0; }
void set_qa_attribute_reset_flag() { qa_attribute_reset = 1; }
void clear_user_qa_attribute_count() {}

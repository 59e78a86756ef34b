// Test fakes of the clear's hooks owned by markup/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

// This hook and those below up to INIT_QA_NGAS pass on their own name and change no mark-up state,
// so a test can check that the clear called them but not what they would reset.
void clear_markup_placement_flags() { clear_hook_call("clear_markup_placement_flags"); }
void reset_qa_state() { clear_hook_call("reset_qa_state"); }
void reset_markup_qa_state() { clear_hook_call("reset_markup_qa_state"); }
void reset_markup_session_values() { clear_hook_call("reset_markup_session_values"); }
void reset_markup_pages() { clear_hook_call("reset_markup_pages"); }
void reset_qa_selection_count() { clear_hook_call("reset_qa_selection_count"); }
void clear_markup_edits_folder() { clear_hook_call("clear_markup_edits_folder"); }
void clear_qa_attribute_reset_flag() { clear_hook_call("clear_qa_attribute_reset_flag"); }
void clear_user_qa_attribute_count() { clear_hook_call("clear_user_qa_attribute_count"); }
void INIT_QA_NGAS() { clear_hook_call("INIT_QA_NGAS"); }
// Returns the stored pointer itself by reference, so the caller can replace it or set it to null
// in clear_hooks_fake; no call is recorded.
parray_header*& qa_selection_store() { return clear_hooks_fake.qa_selection; }

// Test fakes of the clear's hooks owned by documents/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

// Nothing is closed or reset by these fakes; a test sees only the logged names, in call order.
void close_pdf_document() { clear_hook_call("close_pdf_document"); }
void reset_view_state_c() { clear_hook_call("reset_view_state_c"); }
void free_layer_flag_sets() { clear_hook_call("free_layer_flag_sets"); }
void reset_document_session_values() { clear_hook_call("reset_document_session_values"); }
void reset_active_view_word() { clear_hook_call("reset_active_view_word"); }
void CLR_VIEWER_VARS() { clear_hook_call("CLR_VIEWER_VARS"); }
void get_open_file_name_c() { clear_hook_call("get_open_file_name_c"); }
// The flag's value follows the name, so a flag of 1 is logged as "set_linetypes_on 1".
void set_linetypes_on(int32_t& flag) { clear_hook_call("set_linetypes_on " + std::to_string(flag)); }

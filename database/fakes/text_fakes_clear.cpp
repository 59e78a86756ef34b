// Test fakes of the clear's hooks owned by text/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

void reset_pen_map() { clear_hook_call("reset_pen_map"); }
void reset_line_state() { clear_hook_call("reset_line_state"); }
void LINBRS() { clear_hook_call("LINBRS"); }
void init_ttf_table() { clear_hook_call("init_ttf_table"); }
void reset_text_state() { clear_hook_call("reset_text_state"); }
void INIT_LTYPES(int32_t& ierr) {
  ierr = 0;
  clear_hook_call("INIT_LTYPES");
}
void SYMCLI(int32_t& on) { clear_hook_call("SYMCLI " + std::to_string(on)); }

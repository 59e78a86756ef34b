// Test fakes of the start-up's and data files' calls owned by text/: each
// records its call.
#include <string>

#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

void close_sym_file() { startup_hook_call("close_sym_file"); }
void rewind_sym_file() { startup_hook_call("rewind_sym_file"); }
void LINB00() { startup_hook_call("LINB00"); }
void open_sym_file(int32_t& kind, int32_t& status) {
  startup_hooks_fake.sym_file = get_cstring(6);
  kind = startup_hooks_fake.sym_kind;
  status = startup_hooks_fake.sym_status;
}
void set_font_file_kind(int32_t& kind) { startup_hook_call("set_font_file_kind " + std::to_string(kind)); }
void set_line_type_scale(double& scale) { startup_hook_call("set_line_type_scale " + std::to_string(scale)); }

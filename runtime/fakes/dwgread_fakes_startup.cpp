// Test fakes of the start-up's and data files' calls owned by dwgread/: each
// records its call.
#include <string>

#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

void get_login_name() { put_cstring(1, startup_hooks_fake.login.c_str()); }
void clean_temp_folders(int32_t& count) { startup_hook_call("clean_temp_folders " + std::to_string(count)); }

// Test fakes of the clear's hooks owned by views/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

// From here to SETCLI a hook passes on its name alone; tolerances, scales and offsets held by
// other fakes keep their values.
void reset_view_session_values() { clear_hook_call("reset_view_session_values"); }
void mark_shaded_data_out_of_date() { clear_hook_call("mark_shaded_data_out_of_date"); }
void clear_viewport_clip_flag() { clear_hook_call("clear_viewport_clip_flag"); }
void reset_tolerances() { clear_hook_call("reset_tolerances"); }
void reset_display_scales() { clear_hook_call("reset_display_scales"); }
void reset_drawing_offset() { clear_hook_call("reset_drawing_offset"); }
void reset_view_history() { clear_hook_call("reset_view_history"); }
void XJSSC3() { clear_hook_call("XJSSC3"); }
void SCALCK() { clear_hook_call("SCALCK"); }
void SETCLI() { clear_hook_call("SETCLI"); }
// A query rather than a hook: it gives the scripted flag and records nothing.
int32_t draw_to_image_flag() { return clear_hooks_fake.draw_to_image; }
// std::to_string writes six decimals, so a scale of 1 is recorded as "SETSCU 1.000000", and a test
// must expect that text.
void SETSCU(double& scale) { clear_hook_call("SETSCU " + std::to_string(scale)); }

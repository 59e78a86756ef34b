// Test fakes of the clear's hooks owned by display/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

// Hooks without arguments log their bare name, so a test can compare whole strings and their order
// in clear_hooks_fake.calls.
void clear_images() { clear_hook_call("clear_images"); }
void clear_insert_redraw_flag() { clear_hook_call("clear_insert_redraw_flag"); }
void clear_print_block_word() { clear_hook_call("clear_print_block_word"); }
void clear_raster_images_flag() { clear_hook_call("clear_raster_images_flag"); }
void reset_display_toggles() { clear_hook_call("reset_display_toggles"); }
void reset_curve_generation() { clear_hook_call("reset_curve_generation"); }
void reset_hatch_state() { clear_hook_call("reset_hatch_state"); }
void clear_wipeout_flags() { clear_hook_call("clear_wipeout_flags"); }
void reset_draw_walker_clip() { clear_hook_call("reset_draw_walker_clip"); }
void reset_block_list_counters() { clear_hook_call("reset_block_list_counters"); }
// The value is logged as it stands at the call, so a mode of 2 gives "DESTROY_BITMAPS 2"; mode
// itself is not changed.
void DESTROY_BITMAPS(int32_t& mode) { clear_hook_call("DESTROY_BITMAPS " + std::to_string(mode)); }
void SETVMD(int32_t& mode) { clear_hook_call("SETVMD " + std::to_string(mode)); }
// The three values are joined with no separator: 1, 0, 2 is logged as "CLPSTX 102", and expected
// strings must be written that way.
void CLPSTX(int32_t& a, int32_t& b, int32_t& c) {
  clear_hook_call("CLPSTX " + std::to_string(a) + std::to_string(b) + std::to_string(c));
}
void SUSPEND_TTF(int32_t& code) { clear_hook_call("SUSPEND_TTF " + std::to_string(code)); }
void SUSPEND_TTF_HIDE(int32_t& code) { clear_hook_call("SUSPEND_TTF_HIDE " + std::to_string(code)); }
// Returns the pointer by reference so that the code under test can store its array there; this
// access is not logged.
parray_header*& block_list_store() { return clear_hooks_fake.block_list; }

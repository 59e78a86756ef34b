// Test fakes of the clear's hooks owned by graphics/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

void FREE_BLOCK_ARRAYS() { clear_hook_call("FREE_BLOCK_ARRAYS"); }
void reset_drag_preview() { clear_hook_call("reset_drag_preview"); }
void INITT2() { clear_hook_call("INITT2"); }
void reset_located_point() { clear_hook_call("reset_located_point"); }
void NEWPAG() { clear_hook_call("NEWPAG"); }
void set_palette_pen(int32_t& pen, int32_t& rgb) { clear_hooks_fake.palette.emplace_back(pen, rgb); }

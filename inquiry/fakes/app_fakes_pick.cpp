#include "graphics/fakes/input_fakes.h"
#include "inquiry/upcalls.h"

// The flag that set_pick_abort's fake writes.
int32_t get_pick_abort() { return fake_input_world().pick_abort; }

// Fakes of the zoom code's background-update switches for the tests below the
// views: plain flags, and the background redraw recorded as a call.
#include "graphics/fakes/locate_fakes.h"
#include "graphics/upcalls.h"

namespace {
int32_t pending = 0;
int32_t running = 0;
}  // namespace

int32_t& background_update_pending() { return pending; }
int32_t& zoom_running() { return running; }
void DRAW_BG_MAP_FG(int32_t& mode) { fake_locate_call("DRAW_BG_MAP_FG " + std::to_string(mode)); }

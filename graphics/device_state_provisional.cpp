// PROVISIONAL: graphics/ stand-in: the draw walkers' clip flags of the entity display replace it.
// The drawing-pass flags of the redraw, kept here for the device layer and
// the entity display.
#include "database/upcalls.h"
#include "graphics/kernel.h"

namespace {

int32_t inside_window = 0;
int32_t no_clipping = 0;
int32_t out_of_limit = 0;
int32_t viewport_clip = 0;
int32_t viewport_depth = 0;
int32_t collecting = 0;

}  // namespace

int32_t& inside_window_flag() { return inside_window; }
int32_t& no_clipping_flag() { return no_clipping; }
int32_t& out_of_limit_flag() { return out_of_limit; }
int32_t& viewport_clip_flag() { return viewport_clip; }
int32_t& viewport_clip_depth() { return viewport_depth; }
int32_t& viewport_collecting() { return collecting; }

// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// Least state of the redraw's drawing pass, until the entity display is
// built: the initial line-width table and the drawing-pass flags.
#include "database/upcalls.h"
#include "graphics/kernel.h"

namespace {

// Device line width per pen-width index 0..31.
constexpr int32_t kLineWidths[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3,
                                     3, 4, 4, 5, 5, 6, 8, 8, 1, 1, 1, 1, 1, 1, 1, 1};

int32_t inside_window = 0;
int32_t no_clipping = 0;
int32_t out_of_limit = 0;
int32_t viewport_clip = 0;
int32_t viewport_depth = 0;
int32_t collecting = 0;

}  // namespace

int32_t line_width_of_index(int32_t index) { return index >= 0 && index < 32 ? kLineWidths[index] : 1; }

int32_t& inside_window_flag() { return inside_window; }
int32_t& no_clipping_flag() { return no_clipping; }
int32_t& out_of_limit_flag() { return out_of_limit; }
int32_t& viewport_clip_flag() { return viewport_clip; }
int32_t& viewport_clip_depth() { return viewport_depth; }
int32_t& viewport_collecting() { return collecting; }

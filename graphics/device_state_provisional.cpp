// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// Least graphics state that the database uses, until the
// graphics kernel and device layer are built: output target 1, no block
// display list recorded, line style and width changes ignored, the initial
// line-width table, and the drawing-pass flags.
#include "database/upcalls.h"

namespace {

// Device line width per pen-width index 0..31.
constexpr int32_t kLineWidths[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3,
                                     3, 4, 4, 5, 5, 6, 8, 8, 1, 1, 1, 1, 1, 1, 1, 1};

int32_t inside_window = 0;
int32_t no_clipping = 0;
int32_t out_of_limit = 0;

}  // namespace

// Taken as crossing the clip window: the drawers keep their own tests.
void GCHEC3(double*, int32_t& result) { result = 1; }

void PXFIL2(int32_t&, double&, double&, double&) {}
void LINSTY(int32_t&) {}
void GLINWD(int32_t&) {}

int32_t block_list_recording() { return 0; }

int32_t line_width_of_index(int32_t index) { return index >= 0 && index < 32 ? kLineWidths[index] : 1; }

int32_t& inside_window_flag() { return inside_window; }
int32_t& no_clipping_flag() { return no_clipping; }
int32_t& out_of_limit_flag() { return out_of_limit; }

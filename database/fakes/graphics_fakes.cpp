/*
 * Answers graphics kernel calls from the one global graphics_fake and appends each GLINWD width to
 * it in call order.
 */
#include "database/fakes/graphics_fakes.h"

#include "database/upcalls.h"

// IGETVP, PXFIL2, LINSTY and block_list_recording are the view fakes of
// geometry/fakes/graphics_fakes_view.h.

GraphicsFake graphics_fake;

void GCHEC3(double*, int32_t& result) { result = graphics_fake.gchec3_result; }
// Reads the same scripted result as GCHEC3; only a negative value means inside, so the default 1
// gives false.
bool extents_inside_window(double*) { return graphics_fake.gchec3_result < 0; }
void GLINWD(int32_t& width) { graphics_fake.widths.push_back(width); }
// Index 10 gives width 2 and index 22 gives 8; an index outside 0 to 31 gives 1.
int32_t line_width_of_index(int32_t index) {
  static constexpr int32_t kWidths[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3,
                                          3, 4, 4, 5, 5, 6, 8, 8, 1, 1, 1, 1, 1, 1, 1, 1};
  return index >= 0 && index < 32 ? kWidths[index] : 1;
}
// Handed out by reference, as are the next two flags, so the caller's writes land in the fake.
int32_t& inside_window_flag() { return graphics_fake.inside_window; }
int32_t& no_clipping_flag() { return graphics_fake.no_clipping; }
int32_t& out_of_limit_flag() { return graphics_fake.out_of_limit; }

/*
 * Holds the pixel widths by thickness index; an index outside 0..31 gets width 1 instead of
 * reading past the table.
 */
#include "graphics/line_widths.h"

#include "database/upcalls.h"

int32_t line_width_pixels[kLineWidthIndexes] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3,
                                                3, 4, 4, 5, 5, 6, 8, 8, 1, 1, 1, 1, 1, 1, 1, 1};

int32_t line_width_of_index(int32_t index) {
  return index >= 0 && index < kLineWidthIndexes ? line_width_pixels[index] : 1;
}

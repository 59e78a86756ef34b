#pragma once
// The device line width in pixels of each line-thickness index 0..31. The
// display-scale set-up derives indexes 0..23 from their nominal weights at the
// current display scale; the start-up values are those of the base scale on a
// 96-dpi screen.
#include <cstdint>

inline constexpr int32_t kLineWidthIndexes = 32;
extern int32_t line_width_pixels[kLineWidthIndexes];

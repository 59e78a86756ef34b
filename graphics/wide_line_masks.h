#pragma once
// The pixels of a wide solid line as Qt's painter fills them (round ends and
// joins, no antialiasing): a line of a few pixels' width from (0, 0) to
// (dx, dy) sets the same pixels, moved by its start, wherever it starts. The
// device layer keeps each shape it draws once, walked row by row with the
// painter's rounding where that walk gives the painter's pixels (widths 2
// to 9), else taken from Qt on a small scratch image, and sets those pixels
// itself: lines of an image render are
// drawn with the image's least line width (two pixels and more), and a
// painter begun for each of them costs many times their pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

struct PixelOffset {
  int16_t x, y;
};

// One kept shape: its pixels and the box around them (left > right when it
// has none), so that a shape wholly inside the image is set without a test
// per pixel.
struct WideLineMask {
  std::vector<PixelOffset> pixels;
  int32_t left = 0, top = 0, right = -1, bottom = -1;
  // The same pixels as byte offsets from the start's pixel in an image whose
  // rows are offsets_stride bytes apart (see mask_byte_offsets()).
  mutable std::vector<int32_t> offsets;
  mutable int64_t offsets_stride = 0;
};

// The pixels of the line of that width from (0, 0) to (dx, dy), offsets
// from its start; null for a line too long or too wide to keep (the caller
// then draws it with a painter).
const WideLineMask* wide_line_mask(int64_t dx, int64_t dy, int32_t width);

// The kept shapes of the shortest lines, found without hashing: most lines
// of curves and texts step a pixel or two. Null where none is kept yet; the
// entries point into wide_line_mask()'s store and are cleared with it.
namespace wide_line_masks_near {
inline constexpr int32_t kNearest = 16;
inline constexpr int32_t kNearSide = 2 * kNearest + 1;
inline constexpr int32_t kWidest = 16;
extern const WideLineMask* masks[size_t(kNearSide) * kNearSide * (kWidest + 1)];
inline const WideLineMask*& mask(int32_t dx, int32_t dy, int32_t width) {
  return masks[(size_t(width) * kNearSide + size_t(dy + kNearest)) * kNearSide + size_t(dx + kNearest)];
}
}  // namespace wide_line_masks_near

// wide_line_mask() without a call where the line is short and its shape is
// kept already, as the lines of a drawing's curves and texts mostly are.
inline const WideLineMask* kept_wide_line_mask(int64_t dx, int64_t dy, int32_t width) {
  using namespace wide_line_masks_near;
  if (uint64_t(dx + kNearest) <= uint64_t(2 * kNearest) && uint64_t(dy + kNearest) <= uint64_t(2 * kNearest) &&
      uint32_t(width) <= uint32_t(kWidest)) {
    if (const WideLineMask* kept = mask(int32_t(dx), int32_t(dy), width)) return kept;
  }
  return wide_line_mask(dx, dy, width);
}

// The mask's pixels as byte offsets in rows of stride bytes (32-bit pixels),
// made once for the stride of the image the mask is set in; null where an
// offset would not fit in 32 bits.
const int32_t* mask_byte_offsets(const WideLineMask& mask, int64_t stride);

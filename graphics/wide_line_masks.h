#pragma once
// The pixels of a wide solid line as Qt's painter fills them (round ends and
// joins, no antialiasing): a line of a few pixels' width from (0, 0) to
// (dx, dy) sets the same pixels, moved by its start, wherever it starts. The
// device layer keeps each shape it draws once, taken from Qt on a small
// scratch image, and sets those pixels itself: lines of an image render are
// drawn with the image's least line width (two pixels and more), and a
// painter begun for each of them costs many times their pixels.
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
};

// The pixels of the line of that width from (0, 0) to (dx, dy), offsets
// from its start; null for a line too long or too wide to keep (the caller
// then draws it with a painter).
const WideLineMask* wide_line_mask(int64_t dx, int64_t dy, int32_t width);

#pragma once
// The rows of pixels of a wide straight line as Qt's painter fills them
// (round ends, no antialiasing), found without a painter.
#include <algorithm>
#include <cmath>
#include <cstdint>

// The rows of the painter's stroke of a wide straight line with round ends
// (width 2 or more, aliased), each as a run of pixels: set_span(row, first,
// last). These are the pixels whose centre lies in the line's body or
// closer than width / 2 to either end. The body is the rectangle whose
// corners are the ends moved by width / 2 along the line's normal, that
// offset rounded to 1/64 pixel; a row takes the body's edges that cross the
// height of its pixel centres (an edge ending above it or starting on it
// does not), each at an x found with the edge's slope cut to 1/65536 pixel
// (toward zero) and the product rounded down, and the pixels whose centre
// lies right of the left crossing and no farther right than the right one.
// This is the painter's own rounding: for widths 2 to 9 the pixels are the
// painter's for every line of up to 128 pixels along each axis (checked
// line by line against its stroke) and device_context_test holds long lines
// to its stroke, so a line can be drawn without a painter. Wider lines can
// differ from the painter's by a few pixels.

namespace wide_line_rows {

// One side of the body from its top corner to its bottom one (the corners
// taken forward or backward), walked a row at a time. The body is convex and
// an edge takes the rows whose centre lies below its upper end and not below
// its lower end, so each row of the body crosses exactly one edge of each
// side. Along an edge the crossing moves by exactly the slope from one row to
// the next (the product is rounded down in whole 1/65536 steps), so it is
// added instead of multiplied.
struct BodySide {
  const int64_t* cx;
  const int64_t* cy;
  int32_t corner;  // where the current edge starts
  int32_t step;    // 1 forward, 3 backward (modulo 4)
  int64_t last = INT64_MIN;  // the current edge's last row
  int64_t x = 0, slope = 0;  // its crossing at the current row, its slope

  // The crossing at row r: r is the body's first row asked for, then each next one.
  int64_t at(int64_t r) {
    if (r <= last) return x += slope;
    // The next edges down, at most the four.
    for (int32_t edges = 0; edges < 4; ++edges) {
      const int32_t a = corner, b = (corner + step) & 3;
      corner = b;
      const int64_t ay = cy[a], by = cy[b];
      if (ay >= by) continue;  // level or rising: crosses no row of this side
      last = (by - 0x8000) >> 16;
      if (last < r) continue;
      slope = (cx[b] - cx[a]) * 65536 / (by - ay);
      return x = cx[a] + (((r * 65536 + 0x8000 - ay) * slope) >> 16);
    }
    return x;
  }
};

// Only rows row_lo..row_hi are given: a line reaching far outside the image
// costs no more than its visible rows.
template <class SetSpan>
void wide_line_spans(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int64_t row_lo, int64_t row_hi,
                     SetSpan set_span) {
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  const double length = std::hypot(double(dx), double(dy));
  if (length > 0) {
    // The normal offset in 1/64 pixel, the corners in 1/65536 pixel.
    const double half = width / 2.0;
    const int64_t ox = std::llround(-double(dy) / length * half * 64);
    const int64_t oy = std::llround(double(dx) / length * half * 64);
    const int64_t cx[4] = {(x1 * int64_t(64) + ox) * 1024, (x2 * int64_t(64) + ox) * 1024,
                           (x2 * int64_t(64) - ox) * 1024, (x1 * int64_t(64) - ox) * 1024};
    const int64_t cy[4] = {(y1 * int64_t(64) + oy) * 1024, (y2 * int64_t(64) + oy) * 1024,
                           (y2 * int64_t(64) - oy) * 1024, (y1 * int64_t(64) - oy) * 1024};
    int32_t top = 0, bottom = 0;
    for (int32_t i = 1; i < 4; ++i) {
      if (cy[i] < cy[top]) top = i;
      if (cy[i] > cy[bottom]) bottom = i;
    }
    // Rows whose centre (row + 1/2) lies below the top and not below the bottom.
    const int64_t row0 = std::max(((cy[top] - 0x8000) >> 16) + 1, row_lo);
    const int64_t row1 = std::min((cy[bottom] - 0x8000) >> 16, row_hi);
    BodySide one{cx, cy, top, 1}, other{cx, cy, top, 3};
    for (int64_t r = row0; r <= row1; ++r) {
      const int64_t a = one.at(r), b = other.at(r);
      const int64_t left = std::min(a, b), right = std::max(a, b);
      if (left >= right) continue;
      const int64_t first = ((left - 0x8000) >> 16) + 1, last = (right - 0x8000) >> 16;
      if (first <= last) set_span(r, first, last);
    }
  }
  // The round ends: pixel (x, y) is within the end's disc when
  // (2 (x - ex) + 1)^2 + (2 (y - ey) + 1)^2 < width^2 (never equal).
  const int64_t w2 = int64_t(width) * width;
  const int64_t ends[2][2] = {{x1, y1}, {x2, y2}};
  for (const auto& e : ends) {
    for (int64_t j = -width; j <= width; ++j) {
      const int64_t a = w2 - (2 * j + 1) * (2 * j + 1);
      if (a <= 1) continue;
      // The largest odd s with s^2 < a: the run is ex - (s + 1) / 2 .. ex + (s - 1) / 2.
      int64_t s = 1;
      while ((s + 2) * (s + 2) < a) s += 2;
      set_span(e[1] + j, e[0] - (s + 1) / 2, e[0] + (s - 1) / 2);
    }
  }
}

}  // namespace wide_line_rows

using wide_line_rows::wide_line_spans;

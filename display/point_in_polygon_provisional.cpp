// PROVISIONAL: display/ stand-in: the plane geometry queries replace it. Written out in full because the clipped
// character strokes test their pieces against a real polygon.
//
// The polygon is closed in the buffer (its first point repeated at the end);
// a horizontal ray towards +x counts the edges with exactly one end above the
// point (an end at the point's height counts as below), so horizontal edges
// never count, and a point on a left edge lies outside, on a right edge
// inside.
#include "text/upcalls.h"

int32_t PTIN(int32_t& n, double& x, double& y, int32_t& crossings) {
  crossings = 0;
  auto X = [](int32_t i) { return shared_point_buffer()[3 * (i - 1)]; };
  auto Y = [](int32_t i) { return shared_point_buffer()[3 * (i - 1) + 1]; };
  const int32_t last = n < kSharedPointEntries ? n : kSharedPointEntries;
  int32_t i = 1;
  while (i < last) {
    if (X(i) < x && X(i + 1) < x) {
      ++i;
      while (i < last && X(i + 1) < x) ++i;
      if (i >= last) break;
    }
    if ((Y(i) > y) != (Y(i + 1) > y)) {
      const double xc = X(i) + (X(i + 1) - X(i)) / (Y(i + 1) - Y(i)) * (y - Y(i));
      if (x <= xc) ++crossings;
    }
    ++i;
  }
  return crossings % 2;
}

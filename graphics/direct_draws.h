#pragma once
// Pen draws of one curve straight to the pixels. A curve's chords all go
// through the same state: when that state makes DRAWA no more than mapping
// the point to a pixel and drawing a solid line with its end pixel, the
// segment clipped by the engine where the target needs it (no export,
// display list or viewport clip, a solid pen on an image or on the view
// window without its cross-hair, not printing), or no more than moving the
// pen (output suppressed), the mapping and the device's set-up are taken
// once and each draw maps and sets the same pixels as DRAWA would: a pen of
// one pixel straight in the image's pixels, a wider one (an image render's)
// through the device's own line with its end pixel, as DRAWA draws it.
#include <cstdint>

#include "graphics/kernel.h"

// 1 when the curve's draws can go through direct_draw(), 0 when each must
// go through DRAWA. The state it takes holds until the next call.
int32_t begin_direct_draws();
// DRAWA of a point in view coordinates, in the state begin_direct_draws()
// took: the pen moves to it and the line and its end pixel are drawn.
void direct_draw(double x, double y);
// direct_draw() of n points in turn. A point that maps to the pen's pixel
// right after a draw of the run (the first point too when after_draw is set)
// only moves the pen: its draw would set that pixel, which the draw before
// has just set as its end pixel, once more in the same colour (the end pixel
// ignores the raster operation).
void direct_draw_points(const double* x, const double* y, int32_t n, bool after_draw);

// Two doubles in one register, an (x, y) pair: a drawer's loop computes both
// coordinates of a point with one instruction per operation, each lane with
// the bits of the same operation on one coordinate.
typedef double DoublePair __attribute__((vector_size(16)));

// Two 32-bit integers in one word: a pixel pair (x, y).
typedef int32_t IntPair __attribute__((vector_size(8)));

// The pixel pair of a mapped point (u, v) whose coordinates both lie within
// +-1e9: half away from zero (u + 0.5 or u - 0.5 by the sign of u, a
// negative zero giving pixel 0 either way), truncated towards zero.
inline IntPair round_near_pixel_pair(DoublePair uv) {
  typedef int64_t LongPair __attribute__((vector_size(16)));
  const LongPair sign = {INT64_MIN, INT64_MIN};
  const DoublePair half = (DoublePair)((LongPair)DoublePair{0.5, 0.5} | ((LongPair)uv & sign));
  return __builtin_convertvector(uv + half, IntPair);
}

// The pixel pair of a mapped point (u, v) as direct_draw_points() rounds it:
// half away from zero, by NINT() where either lies beyond +-1e9.
inline void round_pixel_pair(DoublePair uv, int32_t& ix, int32_t& iy) {
  typedef int64_t LongPair __attribute__((vector_size(16)));
  const LongPair sign = {INT64_MIN, INT64_MIN};
  const LongPair inside = (DoublePair)((LongPair)uv & ~sign) < DoublePair{1.0e9, 1.0e9};
  if ((inside[0] & inside[1]) == 0) {
    ix = NINT(uv[0]);
    iy = NINT(uv[1]);
    return;
  }
  const IntPair p = round_near_pixel_pair(uv);
  ix = p[0];
  iy = p[1];
}

// The points of a curve drawn as direct_draw_points() draws them, for a
// drawer that makes its points in a loop of its own. begin() is true when
// the state that begin_direct_draws() took maps a point (x, y) to the pixel
// (NINT((x - x0) * sx), NINT((y - y0) * sy)), without a plan rotation, and
// draws without clipping by the engine or suppressed output; it gives the
// mapping and the pen's pixel. The drawer then draws to each point's pixel
// in turn with direct_lines() (skipping a pixel that repeats the last one
// drawn to, see direct_draw_points()) and leaves the pen at its last point
// with end().
struct DirectPixelRun {
  double x0 = 0.0, y0 = 0.0, sx = 1.0, sy = 1.0;
  int32_t px = 0, py = 0;  // the pen's pixel
  bool begin();
  // The pen at pixel (px, py) and view position (x, y).
  static void end(int32_t px, int32_t py, double x, double y);
};
// The lines from pixel (px, py) to the first of the n pixels to (x, y),
// from there to the second and so on, each with its end pixel, in the state
// that begin_direct_draws() took. A drawer gathers its pixels and draws them
// in one call: the lines go to the device without a call each.
void direct_lines(int32_t px, int32_t py, const IntPair* to, int32_t n);

// DirectPixelRun::begin() where the engine clips each draw (the view window
// with clipping left to the engine): true when the state that
// begin_direct_draws() took draws in a plan view that is not turned, with
// output not suppressed; run gets the mapping and the pen's pixel. A draw
// whose segment starts and ends in the clip rectangle (clip_rect_holds() of
// both ends as the mapping maps them) then comes to the line between the
// ends' pixels, as direct_lines() draws it; the pen's pixel stays where it
// was.
bool begin_clipped_pixel_run(DirectPixelRun& run);

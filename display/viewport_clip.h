#pragma once
// The viewport clip of references: while a paper-space viewport reference
// draws its model drawing, everything it puts on the output is cut to the
// viewport (its rectangle, or the shape of its clip curve or circle
// intersected with the view), the kernel's clip window is narrowed to it and
// the mark-up layer is off. XJ_SET_VPORT_CLIP, USE_VP_NOT_SCREEN and
// CLR_VPORT_CLIP (display/block_references.h) begin, narrow and end it.
//
// The symbol of the viewport whose clip is in force is the kernel's
// viewport_clip_flag() (0 none; the drawing clear, zoom and pan forget it),
// the number of clips in force viewport_clip_depth() and the point
// collection of the boundary viewport_collecting() (graphics/kernel.h).
#include <cstdint>

// Clip words of a viewport reference: above the first curve number a curve
// of the layout bounds the viewport, above the first circle number a circle;
// the two marks themselves (and the last curve number) clip by the rectangle.
inline constexpr int32_t kViewportCircleBase = 60000000;

struct XjVpdfBlock {
  int32_t pixels[4] = {};   // the viewport in view pixels before clamping: x1, y1, x2, y2
  double rect_saved[4] = {};  // its paper-space rectangle: x max, x min, y max, y min
  int32_t markup_layer = 0;   // the mark-up layer switched off for the viewport; 0 none
  int32_t markup_shown = 0;   // whether it was shown before
};
extern XjVpdfBlock XJVPDF;

// The pixel rectangle of viewport i (in the symbol buffer), clamped to the
// output; skip 1 when none of it is visible. Sets the symbol's extents to its
// paper-space rectangle.
void CLIP_SYM_RANGE_TO_VPORT(int32_t& i, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& skip);
// Clamps the pixel rectangle to the view 0..W, 0..H; skip 1 when it lies off it.
void CLIP_VP_TO_XJ_WIN(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& skip);
// Clears the walkers' four clip flags (all inside, no line clip, entity
// inside and its default).
void CLPSTX_FALSE();

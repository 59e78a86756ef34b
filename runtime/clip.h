#pragma once
// The one clipper of the engine's 2-D screen lines: the segment's ends in view
// pixels are clipped against the view rectangle (set from the view size, and
// put back after printing) before the line is drawn.
#include <cstdint>

// Stores the clip rectangle (view pixels); it holds until the next call.
void clip_set_rect(double& xmin, double& ymin, double& xmax, double& ymax);
// Clips the segment in place, first against the x bounds, then against the y
// bounds; visible is 0 when nothing of it lies in the rectangle. While a print
// job draws, the segment is left as it is and visible is 1.
void clip_segment(double& x1, double& y1, double& x2, double& y2, int32_t& visible);
// Whether the point (view pixels) lies in the clip rectangle, its edges
// included: a segment whose ends both do is left as it is by clip_segment().
// A coordinate that is no number lies in it, as clip_segment() takes it.
bool clip_rect_holds(double x, double y);

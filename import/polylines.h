#pragma once
// The import's curves: light-weight and old-style polylines, splines and
// B-spline curves, taken from the reader in pieces. A straight run becomes a
// curve (a line when it has two vertices, unless it is on the mark-up layer),
// a bulged segment an arc, a wide segment a plane; neighbouring pieces share
// their joining points.
#include <cstdint>

// Every piece of the staged polyline (kind: 6 polyline, 34 spline; its sign
// carries no meaning; spline 1: the reader already chose the spline's points).
// status: the latest piece builder's.
void PROCESS_LWPOLYLINE(int32_t& kind, int32_t& spline, int32_t& status);
// The straight runs of the staged polyline as curves of at most 16,000
// vertices each; for a spline (kind 34) with spline 0, the runs of the
// spline-fit polyline as B-splines of the staged degree (or, where the reader
// took the fit vertices, as polylines). status 1 when no curve number was
// left, the reader's error when it failed; 0 also when a point was refused
// (the curve is then removed).
void DXFIN_LWPOLYLINE(int32_t& kind, int32_t& spline, int32_t& status);
// The same for an old-style 2-D or 3-D polyline read vertex by vertex.
void DXFIN_CURVE(int32_t& kind, int32_t& status);
// The current wide bulged segment: its outline (inner and outer arc and the
// two lines joining them) through the hatch builder.
void DXFIN_POLYLINE_THICK_ARC(int32_t& status);
// A curve of the given type through count vertices (x, y, z each; taken into
// the local axes when a plane angle is above 0.0001), each vertex found or
// added as a point; layer, pen, line type and thickness index become the
// current line state and the curve's words; the curve becomes the last entity
// and its first and last points the piece ends. 0 built, 1 no curve number
// left, -1 a point was refused (the curve is then removed).
int32_t add_curve_through(const double* points, int32_t count, const double* angles, int32_t type, int32_t layer,
                          int32_t pen, int32_t ltype, int32_t thick);

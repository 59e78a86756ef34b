#pragma once
// The import's circle entities: circles, arcs, ellipses and the bulged
// segments of polylines, each with its extents in its own plane, and the
// small angle and point helpers that the reader, the writer and the native
// files share.
#include <cstdint>

// Builds the circle entity of the staged item (arc 16, polyline arc 125,
// ellipse 47, anything else a circle). status 0 also when a degenerate arc is
// dropped; 1 when the circle or one of its points could not be allocated.
// (DXFIN_CIRCLE itself is declared with the other builders.)
// Builds the staged circle, arc or ellipse of code kind for the reader's own
// routines: entity its number (0 when none), points its centre and the first
// and last point on the curve.
void DXFIN_CIR(int32_t& kind, int32_t& entity, int32_t* points);
// Builds one arc from the current bulged segment of the staged polyline.
void DXFIN_POLYLINE_ARC(int32_t& status);
// The world point of the offset (dx, dy, 0) in the frame whose origin is
// centre (3) and whose orientation the plane angles (3, degrees) give.
void MAKE_CIRCUMF_PT(double* centre, double& dx, double& dy, double* angles, double* point);
// dx = r cos a, dy = r sin a.
void COORD_FROM_ANGLE(double& r, double& a, double& dx, double& dy);
// The direction angle of (dx, dy) in radians, in (-pi/2, 3pi/2); components
// below 1e-8 in size count as 0.
double ANGLE_WITH_X_AXIS(double& dx, double& dy);
// The same in degrees.
double ANGLE_FROM_COORD(double& dx, double& dy);
// The centre point of the last circle built and the first and last point of
// the latest curve or arc (the piece end points that chaining callers take).
struct CirclePieceEnds {
  int32_t centre = 0;
  int32_t first = 0, last = 0;
};
extern CirclePieceEnds piece_ends;

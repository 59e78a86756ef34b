#pragma once
// Locating a point for the inquiry, measuring and mark-up commands: a click
// either snaps to the nearest drawing point or gives the clicked position,
// by the locate key and the kind of document shown.
#include <cstdint>

// Set by the dimension placement while it locates: 1 never snaps.
extern int32_t locate_no_snap;

// The locating loop. key in: -7 snaps on a plain click (Shift gives the
// position), anything else snaps on a Shift click; key out: the locate key
// (above 2: cancelled, point 0). start 1: (x, y, z) is the position to fall
// back to; otherwise the last located point is. point out: the point snapped
// to, 0 for a free position.
void SEL1PZ(int32_t& point, double& x, double& y, double& z, int32_t& key, int32_t& message, int32_t& start);
// Free position by default, Shift snaps.
void SEL1PT(int32_t& point, double& x, double& y, double& z, int32_t& key, int32_t& message, int32_t& start);
// Snaps by default, Shift gives the position.
void SEL1PS(int32_t& point, double& x, double& y, double& z, int32_t& key, int32_t& message, int32_t& start);
// A drawing snaps by default; a raster or PDF document gives the position.
void SELECT_PT(int32_t& point, double& x, double& y, double& z, int32_t& key, int32_t& start);
// Locates a point for placing a copy: point 0 when cancelled. A negative
// code makes no point entity: point -999 for a free position, else the point
// snapped to; code 0 or above finds or adds the point at the position.
// status is set to 0.
void JCOORD(int32_t& code, double& x, double& y, double& z, int32_t& point, int32_t& status);

// Draws or removes (mode: the marker's line mode) the square marker around
// point number point (nothing for 0) or around a position.
void DRAW_REMOVE_PT_HILITE(int32_t& point, int32_t& mode);
void DRAW_REMOVE_XYZ_HILITE(double& x, double& y, double& z, int32_t& mode);

#pragma once
// Where an entity's extents box lies on the screen, and whether a pick point
// falls on it. In 2-D (view_mode 0) screen coordinates are drawing
// coordinates; otherwise the eight corners of the box are projected.
//
// Extents box: xmax, xmin, ymax, ymin, zmax, zmin. Screen box: xmax, xmin,
// ymax, ymin (with depth: then zmax, zmin).
#include <cstdint>

// The corners of the last box projected by SCRMA1, SCRMAX or SCRMA3 (x, y, z
// each), numbered 1..8 as (Mx,My,Mz) (Mx,My,mz) (Mx,my,mz) (Mx,my,Mz)
// (mx,My,Mz) (mx,My,mz) (mx,my,mz) (mx,my,Mz).
extern double pick_corners[8][3];

// -1 the box has no extents; 0 the pick point lies on the box; 1 it does not.
int32_t ICKSCR(double* ext, double& px, double& py);
// The box widened by the pick distance, on the screen.
void SCRMA1(double* ext, double* screen);
// The box on the screen.
void SCRMAX(double* ext, double* screen);
// The box on the screen with its depth range.
void SCRMA3(double* ext, double* screen);
// 1 when (px, py) lies inside the polygon of n points (x, y pairs), by the
// crossing-number rule; count = the number of crossings.
int32_t PTINB1(double* points, int32_t& n, double& px, double& py, int32_t& count);
// The same test against a text outline (4 corners: origin, baseline end, far
// corner, corner above the origin) grown outward by four pixel widths.
int32_t PTINB2(double* corners, double& px, double& py, int32_t& count);

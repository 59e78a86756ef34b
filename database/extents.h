#pragma once
// Extents of entities and of the whole drawing, and the readers of a
// circle's defining points.
//
// 3-D extents: xmax, xmin, ymax, ymin, zmax, zmin; unset -1e20, +1e20, -1e20,
// +1e20, -1e120, +1e120 (the first point widened in sets every value).
// 2-D extents: xmax, xmin, ymax, ymin.
#include <cstdint>

// Sets a 3-D extents array to unset.
void SETMAX(double* ext);
// Widens ext to take in the point (no limit or range-box test).
void CHKXYM(double* ext, double& x, double& y, double& z);
// Widens the drawing extents by the point, unless it lies beyond the
// coordinate limit (then the out-of-limit flag is set) or outside the range
// box while that is on.
void CHKMXY(double& x, double& y, double& z);
// CHKMXY, then also widens the 2-D extents ext2 by the point as the screen
// shows it.
void CHKMXY_2(double* ext2, double& x, double& y, double& z);
// Widens the drawing extents by an entity's extents (unless unset).
void CHKXY1(double* ext);
// CHKXY1, then widens the 2-D extents ext2 by ext's screen extents.
void CHKXY3(double* ext2, double* ext);
// Merges the extents of a reference symbol inserted at x, y, z.
void CHKXY1_REF(double* ext, double& x, double& y, double& z);
// The point numbers and axis ratio of circle |circle|; p1 = 0 when the
// circle is removed (or, for a positive number, uses an inactive point).
void XJCPTS(int32_t& circle, int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4, int32_t& zero,
            double& ratio);
// XJCPTS, then centre, start point and radius when p1 > 0.
void CIRCPT(int32_t& circle, double& ratio, double& x1, double& y1, double& z1, double& x2,
            double& y2, double& z2, double& r);
void CIRCOR(int32_t& circle, int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4, int32_t& zero,
            double& ratio, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
            double& r);
void SWAP(int32_t& a, int32_t& b);
void SWAPR(double& a, double& b);

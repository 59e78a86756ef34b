#pragma once
// The rubber-band feedback: the figure that follows the cursor while a
// command locates points (a point-snap highlight, the path measured so far,
// a dimension being dragged out, the print window's paper frame). It is
// drawn in complement mode and never stored: drawing it again at the same
// position removes it, so one position and state always give one figure.
//
// Kinds (IFASKD of XJFCIR): 0 none, 33 path, 40-42 dimensions before the
// second point (aligned, horizontal, vertical), 45-47 while the dimension line
// is placed, 50 point snap, 60 mode only, 78 print paper frame.
#include <cstdint>

// The point snaps look this many pick apertures around the cursor (single
// precision, as the pick routine takes it).
inline constexpr float kSnapAperture = 2.0f;

// The points the measuring commands have collected (their numbers are the
// point list entries 1..NPCURY that NEWPT reads) and the curve type with
// which the path and dimension figures are drawn.
struct XjCuryBlock {
  int32_t NPCURY = 0;
  int32_t ITCURY = 6;
};
extern XjCuryBlock XJCURY;

// Selects the figure for the following locates (complement mode, 1-pixel
// lines and stroked texts while a kind is set); forgets any highlight.
void SETFAS(int32_t& kind);
// Draws the figure of the current kind for a cursor position (world units).
void FASDRW(double& x, double& y);
// Point snap: removes the last highlight and highlights the drawing point
// nearest the position (none while Shift is held).
void FASPNT(double& x, double& y, double& z);
// Takes the point snap's highlight off the view, if one is on: a command
// ending its locates calls it before it sets the figure off, which forgets
// the highlight without erasing it.
void erase_snap_highlight();
// The collected path continued to the cursor, snapped to the nearest point.
void FASCUR(double& x, double& y, double& z);

// Dimension figures: before the second point (mode 0 aligned, 1 horizontal,
// 2 vertical) and while the dimension line is placed.
void FASDIM(int32_t& mode, double& x, double& y, double& z);
void FASDIM_HZ(int32_t& mode, double& x, double& y, double& z);
void FASDIM_VT(int32_t& mode, double& x, double& y, double& z);
void FASDIM_PLACE_DIM(double& x, double& y, double& z);
void FASDIM_PLACE_DIM_HZ(double& x, double& y, double& z);
void FASDIM_PLACE_DIM_VT(double& x, double& y, double& z);
// 1 when the candidate second point (mapped into the curve frame in place)
// would give a zero-length dimension of the mode.
int32_t IS_ZERO_LEN_DIM(int32_t& mode, double& x, double& y, double& z, int32_t& point);

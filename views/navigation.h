#pragma once
// Moving the view without a dialog: the drag pan, one-step pans and the
// in-line zooms and pans that the mouse wheel and the navigation keys drive.
// Each accepted step pushes one view-history level and redraws through the
// background bitmap.
//
// Navigation codes: 0 drag pan; 2, 3 zoom in, out one wheel step about the
// pointer; 5 Zoom All (6 when already zoomed to all); 6 revert; 7, 8 view
// centre up, down by 0.75 of the view height; 9, 10 left, right by 0.75 of
// the width; 11, 12 left, right and 13, 14 up, down by the wheel pan fraction;
// any other code pushes one level and redraws without moving.
#include <cstdint>

// The in-line navigation's settings and state: the zoom factor of a key step
// (a wheel step uses its square root), the wheel pan fraction, the centre-only
// flag (the wheel turned with Ctrl: zoom about the view centre, the pointer
// stays) and the busy flag that drops a step asked for while one runs.
struct InlineNavigation {
  double zoom_factor = 1.4142135623730951;  // the square root of 2
  double pan_fraction = 0.1;
  int32_t centre_only = 0;
  int32_t busy = 0;
};
extern InlineNavigation inline_navigation;

// Declared with the graphics upcalls: MOUSE_ZOOMPAN (one navigation step,
// code as above, 5 may become 6 in place; centreonly 1 zooms about the view
// centre and leaves the pointer), ZOOMIN_OUT (2 in-line zoom in, 3 out, 5
// Zoom All, 6 revert; others do nothing) and PAN_UPDOWN (one key or wheel
// pan step through XJPAN, as an in-line step).
#include "graphics/upcalls.h"

// mode -1: sub 0 Zoom All, 2 zoom in by the in-line factor at the pointer, 3
// zoom out; mode 8 reverts to the previous view.
void XJZOOM_INLINE(int32_t& mode, int32_t& sub);
// Code 0 runs the drag pan until cancelled; any other code pans one step and
// redraws.
void XJPAN(int32_t& code);
// One step pan for a code other than 0; status is always 0.
void GPAN(int32_t& code, int32_t& status);
// The drag pan: pairs of a drawing point and the screen point it moves to,
// until a locate is cancelled; GNEWPAN does one pair (status 1 cancelled).
void NEW_PAN();
void GNEWPAN(int32_t& status);
void GET_NEW_PAN_START(double& x, double& y, double& z, int32_t& status);
void GET_NEW_PAN_DEST(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, int32_t& status);
void VGTPAN(double& x, double& y, double& z, int32_t& key);
// The world point that a step pan brings to the view centre.
void GET_WHEEL_PAN_POSN(int32_t& code, double& x, double& y, double& z);
// 1 when the pointer lies inside the view, away from its edges.
int32_t ICURSOR_IN_SCREEN();

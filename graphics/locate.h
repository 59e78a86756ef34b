#pragma once
// The locate loop: how an engine command asks the user for a point. The loop
// follows the pointer, redraws the rubber-band figure, the drag preview and
// the coordinate readout once per move of more than one pixel, takes typed
// coordinates and ends on a button, a cancel or a break.
//
// Result codes of VGTPOI/VGTPO0: 1 left button or typed coordinates, 2 middle
// button, 4 right button or cancel, 5 Ctrl+A break, 0 an unhandled function
// key escape. The locate loop itself answers 9 for typed coordinates.
#include <cstdint>

#include "runtime/fixed_text.h"

// The last located point in world units, and the text that the typed
// coordinates dialog is prefilled with.
struct XjPlstBlock {
  double XLOC = 0.0, YLOC = 0.0, ZLOC = 0.0;
  FixedText<256> text;
};
extern XjPlstBlock XJPLST;

// The pan command's drag of the view picture while its point is located:
// the switch (1 while a pan drags the picture), the anchor pixel where the
// drag started and the shift last shown.
struct PanDrag {
  int32_t on = 0;
  int32_t anchor_x = 0, anchor_y = 0;
  int32_t last_dx = 0, last_dy = 0;
};
extern PanDrag pan_drag;

// 1 while the zoom and pan commands locate: keys other than Enter, space and
// the function-key escape are refused with a beep.
extern int32_t zoom_pan_locating;

// Locates one point with the oblique cursor.
void VGTPOI(double& x, double& y, double& z, int32_t& code);
// As VGTPOI with the caller's cursor shape; the result becomes the last located point.
void VGTPO0(double& x, double& y, double& z, int32_t& code, int32_t& shape);
void GCURSZ0(int32_t& code, double& x, double& y, double& z, int32_t& shape);
void LOCPK01(double& x, double& y, double& z, int32_t& outside, int32_t& code, int32_t& shape);
void READ_TYPED_IN_COORDS(double& xl, double& yl, double& zl, double& x, double& y, double& z, int32_t& act,
                          int32_t& shape, int32_t& cancel);
void ZOOM_PAN_KEYS(int32_t& key, int32_t& ix, int32_t& iy);
// Finishes a pending background update once no window message has arrived
// for more than a second; a waiting message leaves it pending.
void CHECK_BMP_UPDATE();
// Locates a pan point (the view picture follows while the pan drags it).
void GCURSZ_PAN(int32_t& code, double& x, double& y, double& z);
void LOCPK_PAN(double& x, double& y, double& z, int32_t& outside, int32_t& code);

// The cross-hair's fixed point on a world point (z = -1.0e19: x, y are view
// coordinates and the last located point stays), on a pixel, or back on the
// pixel last given.
void SETCUR(double& x, double& y, double& z);
void SETCUI(int32_t& ix, int32_t& iy);
void RSETCU();
// Starts (flag 1) or stops (0) the drag preview around a base point; x at or
// below -1.0e18 re-enables the last capture without a new base point.
void SETMAP(int32_t& flag, double& x, double& y, double& z);
// Runs the engine's choice dialog and repaints the view afterwards.
void MENLOC(int32_t& choice, int32_t& first, int32_t& count, int32_t& status, int32_t& title);

// The keyboard pause's command buffer (three characters) and its count.
struct KeyPauseBuffer {
  char text[3] = {' ', ' ', ' '};
  int32_t count = 0;
};
extern KeyPauseBuffer key_pause_buffer;

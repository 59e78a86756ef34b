#pragma once
// Rubber boxes: a rectangle opened on the view by locating two corners, for
// the clipboard copy, the image of an area, the mark-ups' area highlight, the
// block move, the print window and the zoom by window. Corners are world
// units of the view plane.
#include <cstdint>

// Two corners with the box drawn and an optional confirmation: dialog 0 none,
// 1 "OK", "Change", "Options", "Cancel", 2 "OK", "Change", "Cancel", 3 none
// with the box left on the view. prompt 0: message 1181. result 0 accepted,
// 1 a locate ended without a corner, 2 "Options" (1) or "Cancel" (2),
// 3 "Cancel" (1); cancelled 1 after a Ctrl+A break.
void VBOX1(double& x1, double& y1, double& x2, double& y2, int32_t& result, int32_t& prompt, int32_t& dialog,
           int32_t& cancelled);
// The located box into corners 1 and 2, the whole view into 3 and 4; result
// 1, or 4 when cancelled.
void VBOX2(double* x, double* y, int32_t& result);
// The located box (code 2 at a corner: the whole view); cancelled 1 unless
// a box or the whole view was taken.
void VBOX_CORE_0(double& x1, double& y1, double& x2, double& y2, int32_t& cancelled);
// The whole view.
void VBOX_CORE_1(double& x1, double& y1, double& x2, double& y2, int32_t& cancelled);
// The zoom window: centres of the box and of the view and the magnification
// that fits the box to the view; result as VBOX2, the outputs untouched when
// cancelled.
void VRECT(double& xb, double& yb, double& xv, double& yv, double& factor, int32_t& result);
// Ends the rubber box: unless mode is 1 the view is restored from the
// background bitmap; the coordinate readout is shown again in every mode.
void WIPE_BOX(int32_t& mode);

// The layer of an entity of a kind (2 line .. 6 plane; 0 for points and others).
int32_t IENT_GETLAY(int32_t& kind, int32_t& number);
// The range selection covers the whole drawing.
void RANGE_1();

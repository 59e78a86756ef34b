#pragma once
// The print range and scale: which part of the drawing goes on paper (the
// print window) for the range type of the settings, the range that the
// scale fits, and the scale of the printer's pixels per drawing unit.
#include <cstdint>

// The range type to print the current drawing with: 1 for the shaded view,
// 2 (the exact-scale paper window) without fit to page, 0 for limits the
// drawing does not have, else the settings' type.
int32_t LGET_PRN_RANGE_TYPE();
// Sets the print rotation, window, orientation request and scale range of
// the current drawing for range type t.
void PRN_RANGE_THIS_DRAWING(int32_t& t);
// Sets SX, SY for printing: the range fitted to the page grid.
void PRN_SCALE_THIS_DRAWING();
// The window that range type t gives, without changing the print window;
// the view's plan rotation is left as it is.
void GET_PRN_RANGE(int32_t& t, double& x1, double& y1, double& x2, double& y2);
int32_t INQ_FITTOPAGE();
// The paper area last placed on the drawing.
void GET_PRN_PAPER_POS(double& x1, double& y1, double& x2, double& y2);
// The print options dialog's pick: mode 1 a window located with the rubber
// box (kept as the stored window), mode 2 the paper area placed on the
// drawing (kept as the paper's position); status as the pick gives it (0
// accepted).
void GET_PRN_WINDOW(int32_t& mode, int32_t& status);
void GET_PRINT_WINDOW_NEW(int32_t& mode, int32_t& status);

#pragma once
// The engine's zoom: the command XJZOOM with its modes, the core GZOOM that
// puts a target world point on a reference pixel at a new scale, the ways of
// finding that point and scale (a located centre, a rubber box, a fit to the
// extents with a margin, a given range), the zoom-in limit and the redraw
// after a view change.
#include <cstdint>

#include "geometry/upcalls.h"  // XJZOOM
#include "graphics/upcalls.h"  // ZOOM_TO_RANGE

// gmode 1 fit the extents, -3 fit the given range, 9 fit the width, -2 rubber
// box, -1 located centre with factor (0: the display-scale step chooses the
// scale; > 0 multiplies or divides the scale). status 0 done, 1 cancelled or
// refused (then nothing changed and nothing was pushed).
void GZOOM(int32_t& gmode, double& factor, int32_t& status);
// 1 (with error 1201) when the new pixel scale passes the zoom-in limit
// 1e10 / max(K, 1); 0 for a scale of 0.
int32_t IZOOM_TOO_CLOSE(double& scale);
void GET_ZOOM_POSN(double& x, double& y, double& z, int32_t& zoomout, int32_t& status);
void GET_ZOOMIN_RECT(double& xc, double& yc, double& cx, double& cy, double& scale, int32_t& status);
void GET_ZOOM_FIT_PARAMS(int32_t& gmode, double& xc, double& yc, double& cx, double& cy, double& scale);
void GET_ZOOM_FIT_MARGIN(double& margin);
void GET_ZOOM_RANGE(double* ext);
// The redraw after a view change: the shaded view, the background bitmap
// (3-D view and in-line zooms) or the full redraw; the wait cursor is shown
// unless hourglass_on is false and removed when hourglass_off is true.
void redraw_after_view_change(bool hourglass_off, bool hourglass_on = true);
// The centre the wheel zoom asks for (the pointer's world position).
void GET_WHEEL_ZOOM_POSN(double& x, double& y, double& z);

// The drawing's extents for zooming (the current page's of a multi-page
// document), of the whole drawing and of the current page only; view-plane
// coordinates, z 0.
void CALC_RANGE(double* ext);
void RECKRA(double* ext);
void RECKRA_MU(double* ext);
// How many of RECKRA's walks gave the answer of the walk before it, which
// started from the same state (for tests).
int32_t plain_range_walks_reused();
// The symbol number of the base raster image, else of the base PDF page, else 0.
int32_t ID_BASE_PDF_OR_IMAGE();

// Redraws through the background bitmap, shown in one copy; DRAW_BG_MAP_FG
// then puts the highlighted point's marker back on top.
void REDRAW_BG();
void DRAW_BG_MAP_FG(int32_t& mode);

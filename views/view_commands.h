#pragma once
// The view commands of the menus.
#include <cstdint>

// Zoom All: the limits when a drawing saved on a layout is first shown,
// else the drawing's extents.
void ZOOM_ALL();
// The limits held in the zoom range when the header gave valid ones, else
// the extents.
void ZOOM_LIMITS();
// 1 when the drawing's header gave usable limits.
int32_t DEF_LIMITS_VALID();
// 3 zoom in by box, 6 zoom in by factor, 7 zoom out by factor.
void XJ_ZOOM(int32_t& mode);
void FIT_PAGE_WIDTH();
void XJ_PAN();
// Back one level of the view history; right after the drawing was loaded or
// read back, its saved view instead.
void VWREVERT();
// One image pixel per screen pixel for a raster document (error 3185 for any
// other).
void VWSCALE1TO1();
// Rotates the view by 90, 180 or 270 degrees.
void ROTVIEW(int32_t& degrees, int32_t& flag);
// 21 plan view, 1 the predefined 3-D views chosen from a list, 3 3-D view
// with the arrow keys, 5 the rotated view of the view dialog; each fits the
// drawing to the new view.
void XJ_VIEWS(int32_t& view);
// Point entities, the shaded view, colour or black and white: toggled.
void TOGGLE_DRAW_PTS();
void TOGGLE_RENDER();
void TOGGLE_COLOR(int32_t& flag);
// Settings > Scale: asks for the display scale and, when it changed,
// rebuilds the picture at it and returns to the last view.
void XJ10X();
// Stores the world range that the view shows (its pixel corners mapped to
// the world) as the display range that ZOOM_DISPLAY fits.
void GET_STO_DISPLAY_RANGE();
// A world window (sorted here) becomes the display range that ZOOM_DISPLAY
// fits: the window of an image saved by area.
void set_image_display_range(double x1, double y1, double x2, double y2);
// The square of the start-up view that ZOOM_STARTUP_VIEW last zoomed to
// becomes the display range: the view an image saved from the command line
// shows after "/z=".
void set_startup_display_range();

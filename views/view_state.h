#pragma once
// The views' state blocks: the zoom parameters and switches (XJZPAR), the
// tolerances that follow the display scale (XJTOLE) and the display scales
// themselves (XJDSCL).
#include <cstdint>

#include "database/upcalls.h"  // XJSSC3, SCALCK, SETSCU, SETCLI
#include "files/upcalls.h"     // XJSSC, XJSSC2

// The zoom factor: the single-precision 1.709 widened.
inline constexpr double kZoomFactor = static_cast<double>(1.709f);

struct XjZparBlock {
  double factor = kZoomFactor;  // stored afresh by every XJZOOM
  int32_t zoomed_all = 0;       // 1 after a fit to the extents or a read
  int32_t fit = 0;              // 1 when the last zoom or pan core was a fit
  int32_t zoom_out = 0;         // the located-centre zoom divides by the factor
  int32_t wheel_position = 0;   // a centre zoom takes the pointer's position
  int32_t in_line = 0;          // the keyboard or wheel zoom or pan runs
  int32_t no_margin = 0;        // fits leave no margin
  int32_t image_zoom = 0;       // an image-export zoom runs: the margins below
  double image_margin_x = 0.0, image_margin_y = 0.0;
  int32_t draw_to_image = 0;    // the view is being rendered into an image
  int32_t one_to_one = 0;       // the 1:1 view of a raster image is asked for
  int32_t gps_status = 0;       // the GPS link is connected
  int32_t gps_autocen = 0;      // the GPS link centres automatically
  int32_t background_redraw = 0;  // zooms redraw through the background bitmap
  int32_t background_running = 0;  // REDRAW_BG draws into the background bitmap
  int32_t update_pending = 0;   // an in-line zoom or pan left the background update
  int32_t zoom_running = 0;     // an in-line zoom or pan runs
  int32_t view_changed = 0;     // the view-changed flag of the view state
  int32_t named_views = 0;      // the drawing's named views
};
extern XjZparBlock XJZPAR;

// Tolerances in drawing units: T1 the basic one (point merging, picking), T2
// = 2 T1, T3 = T1 / 100 (zero tests); the arc and curve coarseness factor Q
// (a multiplier of chord lengths, doubled while a drag preview is captured).
struct XjToleBlock {
  double T1 = 1.0;
  double T2 = 2.0;
  double T3 = static_cast<double>(0.001f);
  double Q = 1.0;
};
extern XjToleBlock XJTOLE;

// Display scales in drawing units per screen millimetre: the current one SC,
// the base one B at which line widths and dashes are nominal, its copies for
// the writer (B2) and the drawers (K), and A = |SC|.
struct XjDsclBlock {
  double SC = 1.0;
  double B = 1.0;
  double B2 = 1.0;
  double K = 1.0;
  double A = 1.0;
};
extern XjDsclBlock XJDSCL;

// Multiplies T1 by ratio; T2 = 2 T1, T3 = T1 * 0.01.
void SET_TOLER(double& ratio);
// The text state's height times the ratio.
void SYMSP0(double& ratio);
// 1 while the 1:1 view is asked for (its centre: AUTOZOOM_1TO1).
int32_t IAUTOZOOM_1TO1();
void AUTOZOOM_1TO1(double& x, double& y, double& z);

#pragma once
// The line pipeline: every straight piece that a drawer produces enters at
// LINTDR, is recorded for cached blocks and drag previews, taken through the
// 3-D view and the clip window, and drawn solid through the kernel, dashed by
// the pattern driver, or written by the DXF writer during an export. Beside
// it: the outline of a rotated rectangle, the box of a text and the fill of
// the scratch pixel polygon.
#include <cstdint>

void LINTDR(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2);
void DRAWLT(double& x1, double& y1, double& x2, double& y2);
void DRAWL1(double& x1, double& y1, double& x2, double& y2);
void LINST3(double& x, double& y, double& z);
void DRAWL3(double& x, double& y, double& z);
// The draws of one curve's points after its LINST3, each as DRAWL3 draws it:
// decided once for the run, straight to the device's pixels when DRAWL3
// would come to no more than DRAWA of the point's view position (no export,
// display list, capture, hidden pen or dash pattern, and a device state in
// which DRAWA only maps and sets pixels), else through DRAWL3.
class PenRun {
 public:
  PenRun();
  // A run in the state in which LINTDR draws a solid line by its ends' view
  // positions: no export, no display list recorded, no capture, the pen
  // within the limits and a line type of 0 or less (the caller has tested
  // them); the same run as PenRun() there.
  struct SolidInView {};
  explicit PenRun(SolidInView);
  void draw(double& x, double& y, double& z);
  // draw() of a point whose view position (SCRPTY's) is (u, v), where the
  // point's draw would go through the view (DRAWL3 comes to DRAWLN of it):
  // not while a list is recorded, a capture runs, an export runs or the pen
  // is out of the limits.
  void draw_view(double u, double v);
  // draw() of n points in turn (the arrays may be changed); nothing else may
  // draw between the draws of a run that uses it.
  void draw_points(double* x, double* y, double* z, int32_t n);
  bool direct() const { return direct_; }

 private:
  bool direct_ = false;
  bool drawn_ = false;  // a draw of the run has set the pen's pixel
};
void LINSTA(double& x, double& y);
void DRAWLN(double& x, double& y);
void LINYYY(double& x, double& y, int32_t& code);
void DRWBOX(double& x0, double& y0, double& width, double& height, double& sine, double& cosine, double& slant);
void DRWBO3(double& x0, double& y0, double& width, double& height, double& sine, double& cosine, double& slant,
            int32_t& just);
void POLYFL_FOR(int32_t& n, int32_t& a, int32_t& b, int32_t& c);

// The corners P0..P3 of the last text box (for text picking).
struct XjSybxBlock {
  double x[4] = {};
  double y[4] = {};
};
extern XjSybxBlock XJSYBX;

// The display modes: the pick-measure flag (1 while text picking measures
// texts: boxes are only worked out, not drawn), the explode / text-extraction
// mode word, the engine's quiet flag (1 = the message beep stays silent), the
// symbol drawing mode word (0 at the start of every walk), the View >
// Points toggle (1 = point entities are drawn) and the text-box display mode
// (1 = every drawing text is drawn as its box), and the shaded view's
// opaque-plane collection flag (1 while it collects the planes it shades:
// the plane walker then takes opaque planes only and fills none).
struct XjDmodBlock {
  int32_t pick_measure = 0;
  int32_t explode_mode = 0;
  int32_t quiet = 1;
  int32_t sym_mode = 0;
  int32_t draw_points = 0;
  int32_t text_boxes = 0;
  int32_t opaque_planes = 0;
};
extern XjDmodBlock XJDMOD;

// The scratch polygon in pixels that POLYFL_FOR fills.
inline constexpr int32_t kScratchPolygonPoints = 48000;
struct XjTmpPlBlock {
  int32_t x[kScratchPolygonPoints] = {};
  int32_t y[kScratchPolygonPoints] = {};
};
extern XjTmpPlBlock XJTMP_PL;

#pragma once
// The engine's graphics kernel: the world-to-pixel mapping of the current
// output target, the clip window, the window tests, the pen moves and draws
// and the graphics state around them. Qt-free; it draws through the device
// layer's entries (device_entries.h).
//
// Pixels are 32-bit integers of the current output target, y growing upwards
// from its bottom row. Window tests answer 0 outside, 1 crossing, -1 inside;
// boxes are (xmax, xmin, ymax, ymin) in world units.
#include <cstdint>

// Display scale, origin and pen.
struct XjGscaBlock {
  double SX = 1.0;    // pixels per world unit, x
  double X0 = -10.0;  // world x of pixel column 0
  double Y0 = -10.0;  // world y of pixel row 0
  int32_t IXPEN = 0, IYPEN = 0;  // pen in pixels
  double XPEN = 0.0, YPEN = 0.0;  // pen in world units (after projection)
  double SY = 1.0;  // pixels per world unit, y (always equal to SX)
  double XPEN3 = 0.0, YPEN3 = 0.0, ZPEN3 = 0.0;  // last 3-D pen before projection
  double LTSCAL = 1.0;  // the drawing's line-type scale (a block reference multiplies it)
};
extern XjGscaBlock XJGSCA;

// Plan rotation of the view.
struct XjGrotBlock {
  double ROTANG = 0.0, ROTSIN = 0.0, ROTCOS = 1.0;
  int32_t IROT = 0;  // 1 = the rotation applies to the mapping
};
extern XjGrotBlock XJGROT;

// Pixel geometry of the view.
struct XjMcdpBlock {
  int32_t IVWID = 0, IVHGT = 0;  // view size in pixels
  int32_t IPIVX = 0, IPIVY = 0;  // rotation pivot: IVWID / 2, IVHGT / 2
  int32_t IRDY = 0;              // bottom row of the coordinate readout box
  int32_t ICHWID = 8;            // character width of the readout text
  int32_t ILINHT = 17;           // line height of the readout text
  double PIXMM = 25.4 / 96.0;    // millimetres per screen pixel
  int32_t border_height = 0;     // border height of the view
};
extern XjMcdpBlock XJMCDP;

// The view size as the point tests use it.
struct XjGwidBlock {
  int32_t IWIDTH = 0, IHEIGHT = 0;
};
extern XjGwidBlock XJGWID;

// The clip window.
struct XjClpxBlock {
  double XMAXP = 0.0, XMINP = 0.0, YMAXP = 0.0, YMINP = 0.0;  // in pixels
  double WXMAX = 0.0, WXMIN = 0.0, WYMAX = 0.0, WYMIN = 0.0;  // in world units
  int32_t IXMAXP = 0, IXMINP = 1, IYMAXP = 0, IYMINP = 1;     // pixels counted from 1
  int32_t ICLDEF = 0;  // 1 once the clip window is built
  int32_t IDWGIN = 0;  // 1 when the whole drawing lies inside it
};
extern XjClpxBlock XJCLPX;

// The graphics state.
struct XjCmgBlock {
  double XBASE = 0.0, YBASE = 0.0, ZBASE = 0.0;  // base point of the drag preview
  int32_t IVPCUR = -99;  // output target selected; -99 forces the next selection
  int32_t IMAPON = 0;    // 1 while a drag preview follows the cursor
  int32_t ICURAC = 0;    // cursor-active value
  int32_t IXCUR = 0, IYCUR = 0;  // cross-hair pixel position last set
  int32_t IVPREQ = 1;    // target last asked of SELVP
};
extern XjCmgBlock XJCMG;

// A second copy of the selected target, saved and put back around box work.
struct XjVpmdBlock {
  int32_t IVPLST = 1;
};
extern XjVpmdBlock XJVPMD;

// 1 = redraws cannot be interrupted.
struct XjGpltBlock {
  int32_t NOSTOP = 0;
};
extern XjGpltBlock XJGPLT;

// Feedback state: the feedback kind of the rubber band (0 none), the
// block-drawing flag, the drawing point the point snap has highlighted (0
// none) and the highlight flag of the QA selection.
struct XjFcirBlock {
  int32_t IFASKD = 0;
  int32_t IREFDR = 0;
  int32_t IPTHIL = 0;
  int32_t ISELHL = 0;
};
extern XjFcirBlock XJFCIR;

// Mode switches of the view commands that the kernel reads: the tracking
// switch (1 = the coordinate readout follows the cursor), the readout
// suppression (set by the clipboard copy, cleared by the rubber-box wipe) and
// the zoom-by-window switch (1 while a window zoom runs); the line pass of the
// redraw (1 while the line, circle or curve walker walks); the TrueType text
// mode, the axes mode and the plot files' thick-lines switch of the start-up.
struct XjModxBlock {
  int32_t tracking = 0;
  int32_t readout_suppressed = 0;
  int32_t zoom_by_window = 0;
  int32_t line_pass = 0;
  int32_t ttf_mode = 0;
  int32_t axes_mode = 0;
  int32_t thick_lines = 0;
};
extern XjModxBlock XJMODX;

// The view history: levels 1..30 (index level - 1), each a whole view: the
// 2-D mapping with its plan rotation (degrees) and the 3-D view (matrix, eye
// distance, eye, target and up vectors, 3-D mode flag and the view's pair of
// words). NLEVEL is the level the next push fills; while overwrite is 1 a
// push keeps NLEVEL. The kernel keeps it because a scale change rescales the
// saved origins.
inline constexpr int32_t kViewHistoryLevels = 30;
struct XjCmg2Block {
  int32_t NLEVEL = 1;
  double x0[kViewHistoryLevels] = {};
  double y0[kViewHistoryLevels] = {};
  double scale[kViewHistoryLevels] = {};
  double angle[kViewHistoryLevels] = {};
  double matrix[kViewHistoryLevels][16] = {};
  double distance[kViewHistoryLevels] = {};
  double vectors[kViewHistoryLevels][9] = {};
  int32_t mode3d[kViewHistoryLevels] = {};
  int32_t pair[kViewHistoryLevels][2] = {};
  int32_t overwrite = 0;
};
extern XjCmg2Block XJCMG2;

// The viewport point list that the viewport clipping of the redraw reads.
inline constexpr int32_t kViewportPointCapacity = 48000;
struct ViewportPointList {
  int32_t count = 0;
  double x[kViewportPointCapacity] = {};
  double y[kViewportPointCapacity] = {};
};
extern ViewportPointList viewport_points;

// Drawing-pass state of the redraw (kept with its other pass flags): the
// viewport-clip flag (a device clip region is set and drawing goes through
// the polyline buffer), the nesting depth of viewport clips and the switch
// that collects points into the viewport point list.
int32_t& viewport_clip_flag();
int32_t& viewport_clip_depth();
int32_t& viewport_collecting();
// Turns the block display list's recording flag off (0) or back on around a
// call that must not record again.
void set_block_list_recording(int32_t flag);

// ---- Mapping ----------------------------------------------------------------

// A pixel coordinate from a real one truncated towards zero; beyond +-2e9 it
// stays at that limit, so that a far point never wraps into the view.
inline int32_t clamp_pixel(double v) {
  if (!(v > -2.0e9)) return -2000000000;
  if (!(v < 2.0e9)) return 2000000000;
  return static_cast<int32_t>(v);
}
// Half away from zero (inline: every pen draw rounds its point by it).
inline int32_t NINT(double v) { return clamp_pixel(v >= 0.0 ? v + 0.5 : v - 0.5); }
void ZCONXY(double& x, double& y, int32_t& ix, int32_t& iy);
void ZCNXY1(double& x, double& y, double& px, double& py);
void ZCNXY3(double& x, double& y, double& z, double& px, double& py);
void ZCNIXY(int32_t& ix, int32_t& iy, double& x, double& y);
void ZCNXY2(double& px, double& py, double& x, double& y);
int32_t INQROT();
// Pixels per world unit in x and y.
void display_scales(double& sx, double& sy);

// ---- Pen moves and draws ------------------------------------------------------

void MOVEA(double& x, double& y);
void DRAWA(double& x, double& y);
void MOVEA3(double& x, double& y, double& z);
void DRAWA0(double& x, double& y, double& z);
void CLIP3D(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, int32_t& result);
void STORE_VP_POINT(double& x, double& y);
void MAPALL(int32_t& op);
void ZBLNKO(int32_t& target, int32_t& x, int32_t& y, int32_t& w, int32_t& h);

// ---- Window tests ---------------------------------------------------------------

void GCHECK(double* box, int32_t& result);
void GCHEC3(double* extents, int32_t& result);
void GCHEC0(double& x1, double& y1, double& x2, double& y2, int32_t& result);
int32_t PTINWN(double& x, double& y);
// 1 when both world points map beyond the same side of the view window.
int32_t SAMESIDE_WN(double& x1, double& y1, double& x2, double& y2);

// ---- Graphics state ----------------------------------------------------------------

void INITT();
void INITT2();
void SETSCA(double& scale, int32_t& flag);
void CLIDEF();
void CLIDE1();
void OPWIN(double& x1, double& y1, double& x2, double& y2, int32_t& mode);
void SELVP(int32_t& code);
int32_t IGETVP();
void CLRVP(int32_t& code);
void QVPSIZ_CUR(int32_t& x, int32_t& y, int32_t& w, int32_t& h);
void GETWN1(int32_t& width, int32_t& height);
int32_t IQGLVL();
void CHECK_INOUT(int32_t& ix, int32_t& iy, int32_t& result);
// The text search's window: the extents of the four window corners of XJRANG,
// their pixel range, and the corner count (5 under plan rotation, else 0).
void RANGOP();
void LINMOD(int32_t& mode);
int32_t MODLIN();
void STLNCL(int32_t& colour);
void LINSTY(int32_t& style);
void GLINWD(int32_t& width);
void SET_NO_STOP(int32_t& flag);
int32_t INQ_NO_STOP();
void CURACT(int32_t& flag);
// The colour toggle's one-shot: the next NEWPAG does nothing.
void skip_next_new_page();
// Frees the engine's paged arrays (FINITT).
void FREE_ARRAYS();

// ---- Redraw interruption and the coordinate readout ------------------------------------

// The redraw-interrupt poll: stop = 1 when the user asked to stop the redraw.
void SAMXXX(int32_t& stop);
// Waits for a pending button to be released and drops the button input.
void PUCK0();
// 1 once the running redraw has been asked to stop (cleared by the redraw at
// its start through clear_redraw_interrupt).
int32_t redraw_stop_latched();
// Shows the coordinate readout of a world point, or erases it for
// (-1.0e19, 0, 0).
void DISTRA(double& x, double& y, double& z);

// ---- Point markers ------------------------------------------------------------------

// A 9 x 9 pixel square, diagonal cross or both around a world point (markers
// of a point mapped outside the view are not drawn) or a pixel. Mode >= 0 is
// the line raster mode (1 erases, 2 complements); a negative mode keeps the
// caller's line state.
void DRAWPT_BOX(double& x, double& y, double& z, int32_t& mode);
void DRAWPT_X(double& x, double& y, double& z, int32_t& mode);
void DRWPT_BOX(int32_t& ix, int32_t& iy, int32_t& mode);
void DRWPT_X(int32_t& ix, int32_t& iy, int32_t& mode);
void DRWPT_XBOX(int32_t& ix, int32_t& iy, int32_t& mode);
// A screen-aligned rectangle between two world corners in complement mode.
void LBOX1(double& x1, double& y1, double& x2, double& y2);

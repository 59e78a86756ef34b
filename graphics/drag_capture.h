#pragma once
// The drag preview: while a command draws the thing to drag once, the pen
// moves (code 1) and draws (code 2) are captured as points; the locate loop
// then replays them in complement mode shifted to the cursor, or turned about
// the base point, so that the preview follows the cursor without redrawing
// the drawing.
#include <cstdint>
#include <vector>

inline constexpr int32_t kDragCaptureCapacity = 219000;  // values (54750 points)

struct DragCapture {
  int32_t count = -99;        // values stored; -99 while capture is off, 0 when started
  int32_t on = 0;             // capture-on flag: set by SETMAP(1), cleared by PCFLUSH and SETMAP(0)
  int32_t saved_count = -99;  // the count kept by the last start, for a restart without base point
  double saved_factor = 0.0;  // the arc coarseness kept while capturing (0: none kept)
  std::vector<float> values;  // code, x, y, z per point (values 1..count at [0..count-1])
  double last[3] = {-99999.0, -99999.0, -99999.0};  // the duplicate filter
  int32_t replay_target = -99;  // output target the pixel list was built for; -99 stale
  std::vector<int32_t> pixels;  // the drag pixel list: code, ix, iy per entry
  int32_t rotate = 0;           // 1 while a placed symbol is being turned about the base point
};
// The program's one capture, read for every pen move and draw (so not a
// function-local static, whose every access tests its guard).
extern DragCapture drag_capture_state;
inline DragCapture& drag_capture() { return drag_capture_state; }

// Records one captured point (code 0 resets the duplicate filter to the point).
void PXFIL1(int32_t& code, double& x, double& y, double& z);
// Appends one value while a capture exists and the buffer has room.
void PCFILB(double& value);
// Ends capture after the thing to drag has been drawn once; the values stay.
void PCFLUSH();
// Draws the drag preview for a cursor pixel (moved, or turned while rotate is set).
void RAMDRW(int32_t& ix, int32_t& iy);
void RAMDRW_MOV(int32_t& ix, int32_t& iy);
void RAMDRW_ROT(int32_t& ix, int32_t& iy);

// The normal arc coarseness that a capture kept before raising it (0 while
// none is kept); a redraw during the drag draws with it.
double saved_arc_coarseness();

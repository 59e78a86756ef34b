#pragma once
// The drag-preview capture that the line pipeline feeds: while a capture
// exists (value count 0 or more) the pen moves (code 1) and draws (code 2)
// of what is drawn are captured as points for the preview; in capture-only
// mode nothing is drawn besides.
#include <cstdint>
#include <vector>

struct DragCapture {
  int32_t count = -99;        // values stored; -99 while capture is off
  int32_t capture_only = 0;   // 1: capture without drawing
  std::vector<float> values;  // code, x, y, z per point
  int32_t replay_target = -99;  // output target of the last replay; -99 stale
};
DragCapture& drag_capture();

// Records one captured point (code 0 stores nothing).
void PXFIL1(int32_t& code, double& x, double& y, double& z);

// PROVISIONAL: graphics/ stand-in: the folder's own drag-preview recorder replaces it.
// The least the line pipeline needs of the drag-preview capture until the
// recorder and its replay are built: points are stored while a capture
// exists, without the duplicate filter, the block-reference transform and
// the buffer limit of the real recorder.
#include "graphics/drag_capture.h"

DragCapture& drag_capture() {
  static DragCapture capture;
  return capture;
}

void PXFIL1(int32_t& code, double& x, double& y, double& z) {
  DragCapture& c = drag_capture();
  if (code == 0 || c.count < 0) return;
  for (double v : {static_cast<double>(code), x, y, z}) c.values.push_back(static_cast<float>(v));
  c.count = static_cast<int32_t>(c.values.size());
}

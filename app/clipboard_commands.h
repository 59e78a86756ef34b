#pragma once
// The clipboard commands of the Edit menu.
#include <cstdint>

// The command's working values: the picked world corners, the box's result,
// the corners in view pixels (y up), the copied rectangle (left, top row,
// width, height) and the copy's status.
struct ClipbdBlock {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  int32_t box_result = 0, box_cancelled = 0;
  int32_t ix1 = 0, iy1 = 0, ix2 = 0, iy2 = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  int32_t status = 0;
};
extern ClipbdBlock CLIPBD_STATE;

// Option 1 copies the part of the view inside a box the user drags to the
// clipboard (messages 1203, then 1267 when copied; refused with 3232 while
// copying is locked); any other option pastes the clipboard's image as a new
// raster document. Both erase and suppress the coordinate readout.
void CLIPBD(int32_t& option);
// The paste step.
void PASTE();

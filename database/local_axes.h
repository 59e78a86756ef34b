#pragma once
// The local frames of the entity kinds: per kind (circle, plane, symbol,
// curve) the transform from the entity's own axes to world (frame) and back
// (inverse), and whether that frame is in use. When a kind's frame is not in
// use its conversions change nothing, so flat drawings never pay for frames.
#include <cstdint>

struct XjLocaBlock {
  int32_t spare = 0;  // cleared with the frames
  double circle_inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double circle_frame[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double plane_inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double plane_frame[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double symbol_inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double symbol_frame[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double curve_inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double curve_frame[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int32_t circle_in_use = 0;
  int32_t plane_in_use = 0;
  int32_t symbol_in_use = 0;
  int32_t curve_in_use = 0;
  // 1 while symbol_inverse is still to be made from symbol_frame.
  int32_t symbol_inverse_due = 0;
};
extern XjLocaBlock XJLOCA;

// The three-point circle switch: set when a circle's frame was made from
// three points, read by the circle transform set-up.
struct XjCir2Block {
  int32_t three_point = 0;
};
extern XjCir2Block XJCIR2;

// Every frame back to the identity and out of use; the spare word and the
// three-point switch cleared.
void IROTL0();

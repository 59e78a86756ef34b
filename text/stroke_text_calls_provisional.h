// PROVISIONAL: text/ stand-in: goes with the stroke-text driver's stand-in.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

// One text handed to SYMDRW, with the text state it was drawn in.
struct StrokeTextCall {
  std::string text;
  double x, y, width, height;
  double cosine, sine, text_height, width_factor;
  int32_t font, linetype_text, ttf_mode;
};
std::deque<StrokeTextCall>& stroke_text_calls();

#pragma once
// Test helper: the texts handed to the text drawing driver, each with the text
// state and switches it was drawn in (record_stroke_text_call is the driver's
// observer).
#include <cstdint>
#include <deque>
#include <string>

#include "graphics/kernel.h"
#include "text/stroke_text.h"
#include "text/text_state.h"

struct StrokeTextCall {
  std::string text;
  double x, y, width, height;
  double cosine, sine, text_height, width_factor;
  int32_t font, linetype_text, ttf_mode;
};

inline std::deque<StrokeTextCall>& stroke_text_calls() {
  static std::deque<StrokeTextCall> calls;
  return calls;
}

inline void record_stroke_text_call(TextRef text, int32_t n, double x, double y, double width, double height) {
  const int32_t count = n < 0 ? 0 : (n > text.size() ? text.size() : n);
  stroke_text_calls().push_back({std::string(text.prefix(count)), x, y, width, height, XJCMS.cosine, XJCMS.sine,
                                 XJCMS.height, XJCMS.width_factor, XJCMS.font_number, text_switches.linetype_text,
                                 XJMODX.ttf_mode});
}

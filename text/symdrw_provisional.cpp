// PROVISIONAL: text/ stand-in: the stroke-text driver replaces it.
// Until the stroke-text driver is built, a text is not stroked: each call is
// kept (the last 4096) with the text state it was drawn in, so that callers
// can be followed.
#include <deque>

#include "graphics/kernel.h"
#include "text/stroke_text.h"
#include "text/stroke_text_calls_provisional.h"
#include "text/text_state.h"

TextDrawSwitches text_switches;

std::deque<StrokeTextCall>& stroke_text_calls() {
  static std::deque<StrokeTextCall> calls;
  return calls;
}

void SYMDRW(TextRef text, int32_t& count, double& x, double& y, int32_t& code, double& width, double& height,
            int32_t& mode) {
  std::deque<StrokeTextCall>& calls = stroke_text_calls();
  if (calls.size() >= 4096) calls.pop_front();
  const int32_t n = count < 0 ? 0 : (count > text.size() ? text.size() : count);
  calls.push_back({std::string(text.prefix(n)), x, y, width, height, XJCMS.cosine, XJCMS.sine, XJCMS.height,
                   XJCMS.width_factor, XJCMS.font_number, text_switches.linetype_text, text_switches.ttf_mode});
}

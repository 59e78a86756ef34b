// The highlight mode in which picked and found entities are drawn: while it
// is on, every line, curve, circle and text is drawn with the highlight pen
// and planes and raster images draw their highlight form.
#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "views/upcalls.h"
#include "text/line_state.h"

namespace {
constexpr int32_t kHighlight = -2;
}  // namespace

void COLOUR(int32_t& icol) {
  if (icol == kHighlight) {
    XJCML.highlight = kHighlight;
  } else {
    XJCML.highlight = 0;
    int32_t own_pens = -1;  // the pen setter chooses each entity's own pen again
    STLNCL(own_pens);
  }
  int32_t normal = 0;
  LINMOD(normal);
}

int32_t IQ_COLOUR() { return XJCML.highlight; }

// PROVISIONAL: inquiry/ stand-in: the selection and measuring tools replace it.
// The label height of ten view pixels, and the filled arrowhead.
#include "graphics/kernel.h"
#include "graphics/upcalls.h"

void measure_text_size(double& size) {
  constexpr double kPixels = 10.0;
  size = XJGSCA.SX > 0.0 ? kPixels / XJGSCA.SX : 1.0;
}

int32_t get_arrow_head() { return 0; }

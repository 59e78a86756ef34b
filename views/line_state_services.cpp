// The line-type scale and the pen of the current line state, as the import,
// the display and the mark-up set them.
#include <cstdint>

#include "database/counters.h"
#include "display/upcalls.h"
#include "geometry/upcalls.h"
#include "import/upcalls.h"
#include "text/dash_state.h"
#include "text/line_state.h"

namespace {
constexpr int32_t kLineTypeScaleRecord = 372;
}  // namespace

// The drawing keeps the scale (it is saved with it) and the dash patterns are
// multiplied by it; a block display list being recorded carries it, so that a
// replay sets the same scale again.
void SET_SCALE_LT(double& scale) {
  XJCONT.lt_scale = scale;
  set_line_type_scale(scale);
  if (block_list_recording() != 0) {
    int32_t opcode = kLineTypeScaleRecord;
    double zero = 0.0;
    PXFIL2(opcode, scale, zero, zero);
  }
}

// A negative pen (none kept) leaves the current pen as it is.
void LINPE1(int32_t& pen) {
  if (pen >= 0) XJCML.pen = pen;
}

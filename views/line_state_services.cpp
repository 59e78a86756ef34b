// The line-type scale and the pen of the current line state, as the import,
// the display and the mark-up set them.
#include <cstdint>

#include "display/upcalls.h"
#include "geometry/upcalls.h"
#include "graphics/block_display_list.h"
#include "import/upcalls.h"
#include "text/dash_state.h"
#include "text/line_state.h"

// The scale the dashes are drawn with now (a block reference multiplies it
// while its contents are drawn, a hatch sets its own); the drawing's own
// scale, kept with it, stays as the header gave it. A block display list
// being recorded carries the scale, so that a replay sets it again.
void SET_SCALE_LT(double& scale) {
  set_line_type_scale(scale);
  if (block_list_recording() != 0) {
    int32_t opcode = list_op::kLineTypeScale;
    double zero = 0.0;
    PXFIL2(opcode, scale, zero, zero);
  }
}

// A negative pen (none kept) leaves the current pen as it is.
void LINPE1(int32_t& pen) {
  if (pen >= 0) XJCML.pen = pen;
}

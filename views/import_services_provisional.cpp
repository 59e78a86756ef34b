// PROVISIONAL: views/ stand-in: the viewer's versions of engine routines replace it.
// What the DWG/DXF import asks of the views until they are built: the pen
// and line-type scale of the current line state are set, the zoom choice
// is kept.
#include "import/upcalls.h"
#include "text/line_state.h"

namespace {
int32_t import_zoom_fit = 1;
}  // namespace

void LINPE1() { XJCML.pen = XJCML.pen_requested; }
void SET_SCALE_LT(double& scale) { XJCML.lt_scale = scale; }
void set_import_zoom_fit(int32_t& fit) { import_zoom_fit = fit; }

// PROVISIONAL: views/ stand-in: the display toggles and the viewer's versions of engine routines replace it.
// What the DWG/DXF import asks of the views until they are built: the pen
// and line-type scale of the current line state are set, the zoom choice
// is kept, points are neither shown nor deleted.
#include "import/upcalls.h"
#include "text/line_state.h"

namespace {
int32_t import_zoom_fit = 1;
}  // namespace

void TOGGLE_PTS_IF_PTS_ONLY() {}
void DXFIN_DEL_PTS() {}
void LINPE1() { XJCML.pen = XJCML.pen_requested; }
void SET_SCALE_LT(double& scale) { XJCML.lt_scale = scale; }
void set_import_zoom_fit(int32_t& fit) { import_zoom_fit = fit; }

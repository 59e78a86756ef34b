// PROVISIONAL: views/ stand-in: the zoom flags of the view commands (zoomed to fit, 1:1) that a read sets replace it.
// What the DWG/DXF import asks of the views: the zoom choice of the read is
// kept here, not yet handed to the view commands' flags.
#include "import/upcalls.h"

namespace {
int32_t import_zoom_fit = 1;
}  // namespace

void set_import_zoom_fit(int32_t& fit) { import_zoom_fit = fit; }

// PROVISIONAL: views/ stand-in: the first view after an import replaces it.
// What the DWG/DXF import asks of the views until it is built: the zoom
// choice is kept.
#include "import/upcalls.h"

namespace {
int32_t import_zoom_fit = 1;
}  // namespace

void set_import_zoom_fit(int32_t& fit) { import_zoom_fit = fit; }

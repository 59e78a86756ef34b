// PROVISIONAL: import/ stand-in: the folder's own routines replace it.
// Least import state for the device layer, until paper space and the
// external references are built: the added RGB colours are kept in the
// import's state block.
#include "import/import_state.h"

#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"

ImportDisplayState import_display_state;

void UPDATE_RGB_PENS() {
  const int32_t count = count_rgb_pens();
  import_display_state.rgb_pens.assign(static_cast<size_t>(count), 0);
  if (count > 0) get_rgb_pens(import_display_state.rgb_pens.data(), 301, count);
}

// A file is being read while the importers keep drawing switched off.
int32_t import_running() { return import_display_state.no_draw != 0 ? 1 : 0; }
int32_t canvas_colour_pending() { return 0; }

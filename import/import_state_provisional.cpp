// PROVISIONAL: import/ stand-in: the folder's own routines replace it.
// Least import state for the device layer.
#include "import/import_state.h"

#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"

ImportDisplayState import_display_state;

// A file is being read while the importers keep drawing switched off.
int32_t import_running() { return import_display_state.no_draw != 0 ? 1 : 0; }
int32_t canvas_colour_pending() { return 0; }

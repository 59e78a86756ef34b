// PROVISIONAL: import/ stand-in: the canvas colour switch of a drawing read replaces it.
// The import state the device layer reads: the no-drawing switch that the
// import sets around a read, and no canvas colour switch pending.
#include "import/import_state.h"

#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"

ImportDisplayState import_display_state;

// A file is being read while the importers keep drawing switched off.
int32_t import_running() { return import_display_state.no_draw != 0 ? 1 : 0; }
int32_t canvas_colour_pending() { return 0; }

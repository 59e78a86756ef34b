// PROVISIONAL: documents/ stand-in: the session list, layouts, window title and layer-state files replace it.
// What the DWG/DXF import asks of the documents until they are built: one
// drawing in session slot 1 whose entry is never removed, no layout flags,
// the zoom mode as the import read it, and no layer-state files.
#include "display/upcalls.h"
#include "import/upcalls.h"
#include "runtime/trace.h"

void DEL_LST_ADDED_FROM_SESSION_HIST() { ctrace_printf("DEL_LST_ADDED_FROM_SESSION_HIST: no session list yet\n"); }
int32_t IDX_CUR_HIST() { return 1; }
int32_t current_session_display_flags() { return 0; }
void reset_session_display_flags() {}
void update_window_title() {}
int32_t startup_zoom_import_mode(int32_t mode) { return mode; }
void read_layer_states(int32_t&) {}
int32_t write_layer_states_file() { return 1; }
void write_layer_state_name() {}

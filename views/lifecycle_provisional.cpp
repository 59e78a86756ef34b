// PROVISIONAL: views/ stand-in: the folder's own routines replace it.
// Least forms of the hooks the engine's database clear and start-up
// call in this subsystem, until the subsystem is built (it replaces this file).
#include "database/counters.h"
#include "database/upcalls.h"
#include "runtime/upcalls.h"

int32_t draw_to_image_flag() { return 0; }
void reset_view_session_values() {}
void mark_shaded_data_out_of_date() {}
void clear_viewport_clip_flag() {}
void reset_tolerances() {}
void reset_display_scales() {}
void SETSCU(TextRef) {}
void reset_drawing_offset() { XJOFF = XjOffBlock{}; }
void reset_view_history() {}
void XJSSC3() {}
void SCALCK() {}
void SETCLI() {}
void set_zoom_steps(double&, double&) {}

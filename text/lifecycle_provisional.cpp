// PROVISIONAL: text/ stand-in: the folder's own routines replace it.
// Least forms of the hooks the engine's database clear and start-up
// call in this subsystem, until the subsystem is built (it replaces this file).
#include "database/upcalls.h"
#include "runtime/upcalls.h"
#include "text/line_state.h"

void reset_pen_map() {}
void reset_line_state() { XJCML = XjCmlBlock{}; }
void INIT_LTYPES(int32_t& ierr) { ierr = 0; }
void init_ttf_table() {}
void reset_text_state() {}
void SYMCLI(int32_t&) {}
void open_sym_file(int32_t& kind, int32_t& status) {
  kind = 0;
  status = -1;
}
void close_sym_file() {}
void rewind_sym_file() {}
void set_line_type_scale(double& scale) { XJCML.lt_scale = scale; }

// PROVISIONAL: app/ stand-in: Find Text and the clipboard commands record their call
// in the trace until they are built (which replace this file).
#include "app/clipboard_commands.h"
#include "app/find_text.h"
#include "runtime/trace.h"

void open_find_dialog() { ctrace_printf("open_find_dialog\n"); }
void CLIPBD(int32_t& command) { ctrace_printf("CLIPBD: %d\n", command); }

// PROVISIONAL: app/ stand-in: the least of the toolkit's set-up: no fonts are made
// (Qt's default font serves), nothing is held to free. Replaced when the
// run-time dialog toolkit is built.
#include "app/dialog_toolkit.h"
#include "runtime/trace.h"

int32_t init_dialog_fonts() { return 1; }
void errPrint(const char* text, int32_t flag) {
  if (flag == 1) ctrace_printf("errPrint> buffer = %s\n", text);
}
void free_runtime_dialogs() { ctrace_printf("free_runtime_dialogs\n"); }
void free_toolkit_list() {}

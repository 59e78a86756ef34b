// PROVISIONAL: app/ stand-in: the engine dialogs built at run time replace it.
// Until they are built the confirmation box answers its first button ("OK")
// and the choice box is closed without a choice; each leaves a trace line.
#include "graphics/upcalls.h"
#include "runtime/trace.h"

void run_dialog_paper_area(int32_t& message, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&, int32_t& answer) {
  ctrace_printf("run_dialog_paper_area %d: answered 1\n", message);
  answer = 1;
}

void run_choice_dialog(int32_t& choice, int32_t& first, int32_t&, int32_t& status, int32_t&) {
  ctrace_printf("run_choice_dialog %d: closed\n", first);
  choice = 0;
  status = 4;
}

// PROVISIONAL: documents/ stand-in: the value-entry dialog replaces it.
// The dialog is not built yet and answers as cancelled.
#include "runtime/trace.h"
#include "views/upcalls.h"

void enter_value_dialog(int32_t& prompt, double& value, double&, double&, int32_t& cancel) {
  ctrace_printf("enter_value_dialog %d: %g (not available yet)\n", prompt, value);
  cancel = 1;
}

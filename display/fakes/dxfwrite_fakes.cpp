#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "runtime/trace.h"

int32_t export_running() { return fake_display_services().export_running; }
void DXFOUT_BLOCK() { ctrace_printf("DXFOUT_BLOCK\n"); }

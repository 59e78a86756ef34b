// PROVISIONAL: app/ stand-in: the DDE server and the GPS link are not running
// yet; the GPS link is never connected. Replaced when the link is built.
#include "app/help_dde.h"
#include "documents/upcalls.h"
#include "runtime/trace.h"

void dde_start() {}
void dde_stop() { ctrace_printf("dde_stop\n"); }
int32_t gps_link_connected() { return 0; }
void gps_connect() {}
void gps_disconnect() {}

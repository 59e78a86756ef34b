// PROVISIONAL: app/ stand-in: no help file, About box or DDE server exist yet; the
// calls only leave trace lines and the GPS link is never connected. Replaced when
// help and the DDE server are built.
#include "app/help_dde.h"
#include "runtime/trace.h"

void refresh_help_file() { ctrace_printf("refresh_help_file\n"); }
void dde_start() {}
void dde_stop() { ctrace_printf("dde_stop\n"); }
int32_t gps_link_connected() { return 0; }
void show_help() { ctrace_printf("show_help\n"); }
void show_help_context(int32_t context) {
  if (context == 0) return show_help();
  ctrace_printf("show_help_context: %d\n", context);
}
void show_user_help() { ctrace_printf("show_user_help\n"); }
void show_about_box() { ctrace_printf("show_about_box\n"); }

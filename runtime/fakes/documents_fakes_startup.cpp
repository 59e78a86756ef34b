// Test fakes of the start-up's and data files' calls owned by documents/: each
// records its call.
#include <string>

#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

void INIT_SESSION_HIST() { startup_hook_call("INIT_SESSION_HIST"); }
void CLR_SESSION_HIST() { startup_hook_call("CLR_SESSION_HIST"); }
// Leaves no entry in the log, so a test can see this call only through its effect.
int32_t get_draworder_pref() { return startup_hooks_fake.draworder_pref; }
void enter_point_dialog(double& x, double& y, double& z, int32_t& cancel) {
  startup_hook_call("enter_point_dialog");
  // The coordinates are written even when point_cancel is set, so a caller that must keep its old
  // point on cancel has to save it itself.
  x = startup_hooks_fake.point[0];
  y = startup_hooks_fake.point[1];
  z = startup_hooks_fake.point[2];
  cancel = startup_hooks_fake.point_cancel;
}
void set_import_settings(int32_t& circles, int32_t& blocks, int32_t& empty, double& thick) {
  startup_hook_call("set_import_settings");
  // The log entry holds only the name; the values go here in argument order, with the double kept
  // apart in thick_factor.
  startup_hooks_fake.import_settings[0] = circles;
  startup_hooks_fake.import_settings[1] = blocks;
  startup_hooks_fake.import_settings[2] = empty;
  startup_hooks_fake.thick_factor = thick;
}

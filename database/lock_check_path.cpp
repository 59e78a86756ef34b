// PROVISIONAL: takes note of the lock-check folder chosen by the folder
// set-up; replaced when the database's clearing and scratch files are built.
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

void SET_LOCK_CHECK_PATH() {
  ctrace_printf("SET_LOCK_CHECK_PATH(): %s\n", get_cstring(1).c_str());
}

// PROVISIONAL: documents/ stand-in: the folder's own routines replace it.
// The session's no-error-messages flag.
//
// Only this flag of the session block until the documents and
// settings subsystem exists; replace it then.
#include "documents/session_flags.h"

#include "runtime/upcalls.h"

int32_t& no_error_msgs_flag() {
  static int32_t flag = 0;
  return flag;
}

void SET_NO_ERROR_MSGS(int32_t& flag) { no_error_msgs_flag() = flag; }

// PROVISIONAL: the frame's two silence flags ("/qe" and "/ne"), never set
// until the frame parses its command line; replaced by the frame's state.
#include "runtime/upcalls.h"

int32_t quiet_errors_flag() { return 0; }
int32_t no_errors_flag() { return 0; }

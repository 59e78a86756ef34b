// PROVISIONAL: import/ stand-in: the import's layouts and sub-drawings replace it.
// The number of layouts of the current history entry, kept until the
// session history records them.
#include "dwgread/upcalls.h"
#include "runtime/trace.h"

void UPDATE_IDXCLAYOUTS(int32_t& n) { ctrace_printf("UPDATE_IDXCLAYOUTS %d\n", n); }

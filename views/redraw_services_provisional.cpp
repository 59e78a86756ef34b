// PROVISIONAL: views/ stand-in: the view commands replace it. The lock-off
// step has nothing to reset yet.
#include "display/upcalls.h"

void LOCKOF() {}

// PROVISIONAL: views/ stand-in: the field expressions replace it. Texts keep
// their field expressions as typed.
#include "text/upcalls.h"

void CKDATI(TextRef, int32_t&) {}

// PROVISIONAL: inquiry/ stand-in: the area labels replace it.
// What the plane drawer asks of the measuring code, until it is built: no
// plane carries an area label.
#include "display/upcalls.h"

int32_t INQ_PLA_HAS_M_LABEL(int32_t&) { return 0; }

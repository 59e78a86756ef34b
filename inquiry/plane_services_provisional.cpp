// PROVISIONAL: inquiry/ stand-in: the selection highlight and the area labels replace it.
// What the plane drawer asks of the selection and measuring code, until
// those are built: selected entities are not highlighted and no plane
// carries an area label.
#include "display/upcalls.h"

int32_t IQ_COLOUR() { return 0; }
int32_t INQ_PLA_HAS_M_LABEL(int32_t&) { return 0; }

// PROVISIONAL: import/ stand-in: the builders of each item code replace it, one by one.
// Until they are built every item is dropped as a builder drops an item by
// its rules: nothing is added and the status is 0.
#include "import/builders.h"

void DXFIN_INSERT_XREF(int32_t&, int32_t& status) { status = 0; }

// PROVISIONAL: import/ stand-in: the folder's own routines replace it.
// Until the viewport sub-drawings are built the import never writes a
// visible-only viewport drawing.
#include "database/upcalls.h"

int32_t import_visible_only_switch() { return 0; }

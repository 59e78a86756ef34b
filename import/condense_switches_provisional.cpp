// PROVISIONAL: import/ stand-in: the folder's own routines replace it.
// Least import state, until the drawing import is built: the
// import never writes a visible-only viewport drawing and no DXF or DWG file
// is being read or written.
#include "database/upcalls.h"

int32_t import_visible_only_switch() { return 0; }

int32_t import_in_dxf_switch() { return 0; }

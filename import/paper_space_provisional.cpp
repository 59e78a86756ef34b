// PROVISIONAL: import/ stand-in: the folder's own routines replace it.
// Least import state, until the drawing import is built: the
// import never reads paper space, and a layer is its own paper-space copy.
#include "database/upcalls.h"

int32_t import_paper_space_mode() { return 0; }

int32_t DXFIN_UNPACK_PS_UNFROZEN(int32_t& layer) { return layer; }

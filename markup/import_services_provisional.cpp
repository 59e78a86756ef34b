// PROVISIONAL: markup/ stand-in: the mark-up edit files replace it.
// What the DWG/DXF import asks of the mark-ups until they are built: no
// drawing has a mark-up edits file.
#include "import/upcalls.h"

int32_t find_markup_edits() { return 0; }

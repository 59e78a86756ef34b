// PROVISIONAL: markup/ stand-in: the mark-up edit files and QA symbols replace it.
// What the DWG/DXF import asks of the mark-ups until they are built: no
// drawing has a mark-up edits file, and there are no QA symbols to update.
#include "import/upcalls.h"

int32_t find_markup_edits() { return 0; }
void UPDATE_QA_SYMS() {}

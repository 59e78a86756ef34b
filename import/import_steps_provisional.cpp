// PROVISIONAL: import/ stand-in: the import's paper space replaces it.
// The least of these steps that a read needs: paper space is not made yet.
#include "import/import_steps.h"

void RESOLVE_PSPACE_MSPACE() {}

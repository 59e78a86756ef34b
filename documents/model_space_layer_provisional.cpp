// PROVISIONAL: documents/ stand-in: the documents' layout handling replaces it.
// No layout is shown yet, so the model-space layer is not looked up.
#include "display/upcalls.h"

void GET_MSPACE_LAYER() {}

// PROVISIONAL: display/ stand-in: the PDF page display replaces it.
// No PDF document is shown until PDF pages are drawn.
#include "graphics/upcalls.h"

int32_t IS_PDF_DOCUMENT() { return 0; }

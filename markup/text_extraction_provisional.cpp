// PROVISIONAL: markup/ stand-in: the mark-up text extraction is not built yet (it
// replaces this file), so it never runs.
#include "files/upcalls.h"

int32_t markup_text_extraction() { return 0; }

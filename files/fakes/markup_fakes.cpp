// Test fake of the mark-up routine the native files call.
#include "files/fakes/files_upcall_fakes.h"
#include "files/upcalls.h"

int32_t g_markup_text_extraction = 0;

int32_t markup_text_extraction() { return g_markup_text_extraction; }

// Test fake of the mark-up routine the native files call.
#include "files/fakes/files_upcall_fakes.h"
#include "files/upcalls.h"

int32_t markup_text_extraction() { return g_files_fakes.extraction; }

/*
 * Defines the shared file and latch blocks; UFINIT resets the first, not the latch.
 */
#include "files/drawing_file_state.h"

#include "graphics/upcalls.h"
#include "runtime/upcalls.h"

XjFileBlock XJFILE;
XjFerrBlock XJFERR;

void UFINIT() { XJFILE = XjFileBlock{}; }

int32_t drawing_files_read_write() { return XJFILE.update_context != 0 ? 1 : 0; }

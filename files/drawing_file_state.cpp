#include "files/drawing_file_state.h"

#include "runtime/upcalls.h"

XjFileBlock XJFILE;

void UFINIT() { XJFILE = XjFileBlock{}; }

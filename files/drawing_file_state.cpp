#include "files/drawing_file_state.h"

#include "runtime/upcalls.h"

XjFileBlock XJFILE;
XjFerrBlock XJFERR;

void UFINIT() { XJFILE = XjFileBlock{}; }

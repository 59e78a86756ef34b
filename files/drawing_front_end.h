#pragma once
// The front end of the native drawing files: a sub-drawing read as the
// current drawing, a block file or sub-drawing read as a reference, the
// current drawing written as a sub-drawing, the view header, and taking back
// what a read added.
//
// Every read brackets the database between LASTDU (77 entries on integer
// stack 1) and either a take-back (LASTDX, LASTD9) or a keep (76 entries
// dropped, the output target restored), so the stack holds afterwards what
// it held before, whether the read succeeded or failed.
#include <cstdint>

#include "runtime/fixed_text.h"

// The current sub-drawing name and the transfer-failed flag (1 while a read
// or write runs and after it failed).
struct XjSubdBlock {
  FixedText<8> name;
  int32_t transfer_failed = 0;
};
extern XjSubdBlock XJSUBD;

// Reads the current sub-drawing of the current drawing file (positioned by
// UDFNM2) as the drawing; view_flag 1 installs the file's view.
void READ_DRAWING(double& sx, double& sy, double& sz, double* six, int32_t& view_flag);
// Reads a block file (kind 1) or a sub-drawing (other kinds) as a reference:
// mode 0 draws it and takes it back, -1 keeps it with its attributes, any
// other mode keeps it without.
void READ_REFSYM(int32_t& mode, int32_t& kind, double& sx, double& sy, double& sz, double* six);
// Writes the current drawing as the sub-drawing named XJSUBD.name into the
// open drawing file; ierr 0 on success.
void WRITE_SUBD(int32_t& ierr);
// Mode 1 installs the view header as the current view (nothing when it holds
// no view); other modes copy the current view into it.
void SDVIEW(int32_t& mode);
// Takes back every entity added since LASTDU and restores the counters.
void LASTDX();
// The quick take-back inside a reference read.
void LASTD9();
// The drawing's slot becomes the current slot again.
void SET_NAMES();

#pragma once
// External references translated into block files before the main read, and
// the builder of their insertions (the routines the driver and the item loop
// call are declared in import/import_steps.h and import/builders.h).
#include <cstdint>
#include <string>

// Opens the file about to be read and lets the reader queue its references;
// with none the file stays open for the read (status 1: it could not be
// opened).
void IDENTIFY_XREFS_TO_TRANSLATE(int32_t& options, int32_t& status);
// The next queued reference: its source into the DWG name, its block file
// into DXFXREFS; result -2 when none is left.
void GET_NEXT_XREF_TO_TRANSLATE(int32_t& result);
// The current database as the reference's block file (status nonzero when
// it cannot be written; trace "E2656" when it cannot be opened).
void WRITE_XREF_DF3(int32_t& status);
// The block file of a reference path the reader gives ("xref/REF.DWG" or
// "xref/REF"): extension ".DF3", in the work folder.
std::string xref_block_file_path(const std::string& path);
// The reference symbol's name for a block-file path: "…REF.DF3" becomes
// "…REF|DF3", a path without extension gets "|" appended.
std::string xref_symbol_name(const std::string& path);

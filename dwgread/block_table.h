#pragma once
// The block table of one read: a record for every block header of the
// drawing with the name under which the block is stored, the name of the
// block file it is written to, its state and its base point; the lookups of
// INSERT and DIMENSION blocks; the block-file names; and the accessors the
// import's block builders call.
#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/group.h"

// Block states.
inline constexpr int16_t kBlockListed = -9;       // not yet written
inline constexpr int16_t kBlockEmpty = -3;        // empty, or its writing failed
inline constexpr int16_t kBlockXref = -4;         // an external reference linked to the xref list
inline constexpr int16_t kBlockXrefReady = -5;    // xref insert whose xref is translated
inline constexpr int16_t kBlockXrefWaiting = -6;  // xref insert whose xref waits for translation
inline constexpr int16_t kBlockXrefMissing = 4;   // xref whose file was not found
inline constexpr int32_t kBlockWritten = -7;      // set_block_subdrawing: the block was written

// The longest stored block name, and how much of it names the block file.
inline constexpr size_t kBlockNameMax = 255;
inline constexpr size_t kBlockFileNameBase = 250;

struct BlockRecord {
  int16_t state = kBlockListed;
  uint8_t flags = 0;         // block header flags (70): 4 external reference
  dwgkit::Handle handle = 0;  // the block header's handle
  int16_t dimension = 0;      // 1: an anonymous dimension or table block (*D…, *T…)
  std::string name;           // lower case, "~" as "_tilde_"
  std::string df3;            // block-file name (no folder, no extension)
  int32_t xref = -1;          // index into the xref list (states -4, -5, -6)
  double base[3] = {0, 0, 0};  // the BLOCK's base point
};

// The table (indexes from 0; a record's name and block-file name are set
// only through the routines below, which keep the lookups) and the path of the external reference whose
// block header was read last.
std::vector<BlockRecord>& block_table();
extern std::string current_xref_path;

// Reads every block header of the open drawing into the table (between
// saving and restoring the progress counters); 0, or -1 when the drawing
// has no block header.
int32_t read_block_table();
// The block header at position i of the drawing's blocks: 1 stored, 0 no
// name (or no memory), -4 an external reference registered.
int32_t read_block_header(size_t i);
// Stores a block of that name and handle (the name rules below are applied
// to name) with the block header's flags; true when that failed.
bool add_block_record(std::string& name, dwgkit::Handle handle, uint8_t flags = 0);
// The block of an INSERT or DIMENSION: the name rules applied to name, then
// the block found by name or added. Returns the index; -1 for a name that
// passes 255 characters (refused with a trace line) or, with error set, when
// memory ran out.
int32_t find_or_add_insert_block(std::string& name, dwgkit::Handle handle, int32_t& error, int32_t& added);
// First record whose name equals name (case ignored); -1 when none.
int32_t find_block_by_name(const std::string& name);
// First record with the handle; -1 when none. Its name is copied into name
// unless name already holds 1 to 30 characters or the record's name is empty.
int32_t find_block_by_handle(dwgkit::Handle handle, std::string& name);
// The block-file name of a block name (see the .cpp); with index >= 0 it is
// stored in that record together with the name.
std::string make_block_df3_name(const std::string& name, int32_t index, bool xref);
// The name without any "\" and "+" characters.
std::string strip_name_escapes(const std::string& name);
// The device names of the file system that no file may carry (AUX, CON, PRN,
// LPT1-9, COM1-4) get "$X$" appended.
void avoid_device_name(std::string& name);
// The stored form of a block name: every "~" as "_tilde_", all in lower case.
std::string stored_block_name(const std::string& name);
// The table emptied (after the read, and at its start).
void free_block_records();

// Accessors for the import's block builders (by reference).
// Block n: its name in string slot 1, paper_space 1 for "?paper_space" with
// nothing but digits after it; n = -1 past the last block.
void dxfin_block_start(int32_t& n, int32_t& paper_space, int32_t& status);
// The base offset of the block being ended.
void dxfin_get_block_base(double* base);
// Code -7 (written) leaves the record alone; any other code becomes its state.
void set_block_subdrawing(int32_t& n, int32_t& code);
// Item 117: "Xref " and the current xref path; else the block's block-file
// name (made first when empty). At most 256 characters and a NUL.
void get_df3_name(char* name, int32_t& len, int32_t& item, int32_t& block, int32_t& status);

// External references (their reader keeps the xref list): links the xref
// block just added to the list (state -4); the state of an INSERT of xref
// block n (2 or 4: skip the insert); 1 when a cached xref's block file has
// that file title; a file of the path's name found at the path or beside the
// drawing being read, and in the reader's search paths (1 and the full path).
void register_xref_block(int32_t n);
int32_t xref_insert_state(int32_t n);
int32_t df3_title_in_cache(const std::string& name);
int32_t find_xref_at_path(const std::string& path, std::string& found);
int32_t find_in_search_paths(const std::string& name, std::string& found);

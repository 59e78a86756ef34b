#pragma once
// Block and external references (symbols of code 998). A reference holds no
// geometry: its text names a definition outside the drawing database, a block
// file ("NAME|", NAME.DF3) or a sub-drawing of a drawing file ("NAME|SUB").
// DRAW_REFSYM reads the definition's entities into the database, has the walk
// draw them through the reference's insertion transform and lets the reader
// take them back again; the explode keeps them, the export writes them as a
// block and the shaded view collects their faces.
//
// Everything a nested reference would overwrite is saved on the integer
// stacks before the definition is read and restored after it, so the stacks
// stand where they stood whichever way DRAW_REFSYM leaves.
//
// The records of a block file read once are kept per block name (the block
// list and its record caches), so that a block drawn again opens no file.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/paged_store.h"

inline constexpr int32_t kBlockEntryBytes = 256;     // block list entries, 16 to a page
inline constexpr int32_t kBlockEntriesPerPage = 16;
inline constexpr int32_t kBlockNameWords = 60;       // 240 characters of the name kept
inline constexpr int32_t kCacheRecordBytes = 512;    // record caches: file records, 8 to a page
inline constexpr int32_t kCacheRecordsPerPage = 8;

// The block list and the state of the block being read.
struct XjBlckBlock {
  parray_header* block_list = nullptr;  // entries: 60 name words, then the cache slot
  int32_t block_count = 0;
  int32_t block_index = 0;       // entry of the block now being read
  int32_t last_block_index = 0;  // entry found or made by the last lookup
  FixedText<256> cur_block_name;  // name of the last lookup, upper case; blank after a failed one
  // 0 no caching for this read; 1 a new entry, the file's records are copied
  // into its cache; -1 a known entry, the records come from its cache.
  int32_t block_state = 0;
  parray_header* record_cache = nullptr;  // cache of the current entry
  int32_t cache_record_no = 0;            // cache record last taken or put
  int32_t block_cache_off = 0;  // set: no lookups, every definition read from its file
  int32_t ref_drawing = 0;      // 1 while DRAW_REFSYM runs
  int32_t ref_nested = 0;       // 1 while a reference met inside a drawn definition is handled
};
extern XjBlckBlock XJBLCK;

// Flags, scales and extents of the references being handled.
struct RefDrawBlock {
  // 0 outside references; 1 while a definition is read and drawn; 2 in a
  // shaded-view pass; negated while an explode read runs.
  int32_t in_ref_flag = 0;
  int32_t explode_depth = 0;  // explode reads under way
  int32_t vport_clip = 0;     // the viewport clip is in force for the reference handled
  int32_t explode_read = 0;   // set when an explode read of a definition ran (the explode clears it)
  double ref_scale = 1.0;     // product of the scales of the references being drawn
  double ref_extents[6] = {};   // extents of the reference drawn last, in its holder's coordinates
  double read_extents[6] = {};  // extents of the entities the last reference read gave
  FixedText<32> xref_name;      // xref name of the reference being opened (20 characters kept)
  int32_t read_failed = 0;      // 1 when the last definition read failed (its file damaged or cut short)
  int32_t markup_text = 0;      // 1 while the definition of a mark-up text block ("_V_W_T...") is read
};
extern RefDrawBlock REFDRAW;

// The stretch along their lines that gives the texts of the framed mark-up
// text block just read (the entities above the last highest numbers) the
// width its frame was made for, which texts drawn in strokes for want of
// their TrueType face take; 1 for any other block.
double framed_text_stretch();

// The reference's text and the file part taken from it.
struct RefNameBlock {
  FixedText<256> text;  // the reference's text (as UNPACK_SYMSTR gives it)
  FixedText<256> file;  // the file part of it
};
extern RefNameBlock REFNAM;

// Finding and opening definitions. kind 1 block file, 2 sub-drawing; status 0
// when the definition is open (or its records are cached), else 1.
void START_READ_XJREF(int32_t& i, int32_t& kind, int32_t& status);
// Splits a reference text at its first "|": file the part before it, sub up
// to 8 characters after it; status 1 (nothing else changed) without a "|".
void SPLIT_FILESUB_NAME(TextRef name, TextRef file, TextRef sub, int32_t& status);
void START_READ_XJREF_DF3(int32_t& i, int32_t& status);
void START_READ_XJREF_SUBD(TextRef name, TextRef sub, int32_t& status);
// Looks the name up in the block list (making an entry when it is new) and
// sets the block state.
void CHECK_BLOCK_NAME(TextRef name);
// Mode 1 or -1: the insertion transform of reference i is put in force (its
// record saved); 2: the transform before it and the record come back.
void VTRSYM(int32_t& i, int32_t& mode);

// The saves around a reference's read (each pop restores its push).
void PUSH_GVARS();
void POP_GVARS();
void PUSH_CURDIR();
void POP_CURDIR();
void PUSH_DOCN_VARS();
void POP_DOCN_VARS();
void PUSH_LAST_ENTS_COUNT();
void POP_LAST_ENTS_COUNT();
void PUSH_SCVARS();
void POP_SCVARS();
void PUSH_REFVARS2(int32_t& n);
void POP_REFVARS2(int32_t& n);
void PUSH_REFVARS1(int32_t& i, int32_t& n);
void POP_REFVARS1(int32_t& i, int32_t& n);
// PUSH_CURDIR and PUSH_REFVARS2 into a save the reference drawer keeps in its
// own frame (instead of the integer stacks), and their pops from it: the same
// values come back with the same steps.
struct CurdirSave {
  int32_t in_ref_flag = 0, dir_len = 0;
  char dir[256], dir_key[256];
};
void save_curdir(CurdirSave& save);
void restore_curdir(const CurdirSave& save);
struct RefVars2Save {
  int32_t drawing_inside = 0, ref_nested = 0, block_state = 0, n = 0;
  int32_t block_start[7];
  double extents[6];
};
void save_refvars2(RefVars2Save& save, int32_t n);
void restore_refvars2(const RefVars2Save& save, int32_t& n);
// PUSH_GVARS and PUSH_SCVARS the same way.
struct GVarsSave {
  double ref_scale = 0.0, lt_scale = 0.0;
  int32_t ttf_mode = 0;
};
void save_gvars(GVarsSave& save);
void restore_gvars(const GVarsSave& save);
struct ScVarsSave {
  double coarseness = 0.0, drawing_scale = 0.0;
};
void save_scvars(ScVarsSave& save);
void restore_scvars(const ScVarsSave& save);

// Set-up for the reference in the symbol buffer: block pen and thickness,
// scale and line-type scale, and a top-level cached block's line state.
void INIT_REF_LINSTY_COL_VARS();
void INIT_SCVARS_THIS_BLOCK(double& scale);
void INIT_VARS_NEW_BLOCK();
// The larger of the x and y scale magnitudes of the reference in the symbol
// buffer (1 when both are 0).
double reference_size_factor();
// 1 when the reference is to be skipped: a user break or an active rubber
// band (never in explode mode).
int32_t ISTOP_OR_ICIR(int32_t& stop);
// Starts the viewport clip of a paper-space viewport reference; skip 1 when
// the reference lies outside the view.
void SET_CLIPPING_THIS_REFSYM(int32_t& i, int32_t& flag, int32_t& skip);

// The viewport clip of references (the clip of paper-space viewports).
void XJ_SET_VPORT_CLIP(int32_t& i, int32_t& skip);
void CLR_VPORT_CLIP(int32_t& i);
void USE_VP_NOT_SCREEN();

// External-reference layers: the definition layers of an xref map onto the
// host's "xref|layer" layers.
int32_t INQ_XREF();
void INQ_LAYERS_FROM_THIS_XREF(int32_t& i);
void MAP_XREF_LAY_IN(int32_t& index);
void CLR_MATCH_XREF_LAYS(int32_t& i);

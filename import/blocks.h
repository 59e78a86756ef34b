#pragma once
// Block definitions of a read: every block definition becomes a block file
// (.DF3) in a folder made for the drawing; a paper-space block becomes a
// numbered sub-drawing of the paper-space drawing files instead. Between the
// block start and its end the builders add to the database as usual; the end
// writes what was added and takes it back again.
#include <cstdint>
#include <string>

#include "runtime/fixed_text.h"

// The paper-space sub-drawings of a session (four files of 240) and the
// layouts of one drawing that have room in the session's layout data.
inline constexpr int32_t kPaperSubdrawingsPerFile = 240;
inline constexpr int32_t kPaperSubdrawingsMax = 4 * kPaperSubdrawingsPerFile;
inline constexpr int32_t kLayoutsMax = 64;

// Block state handed back to the reader for a block: empty (nothing written).
inline constexpr int32_t kBlockStateEmpty = -3;

struct DxfDefsBlock {
  int32_t block = 0;        // the reader's number of the block now read
  int32_t paper_space = 0;  // 1: the block is a layout's paper-space block
  FixedText<256> block_name;
  int32_t block_name_length = 0;
  // The folder of this drawing's block files, ending in "/", relative to the
  // work folder when it lies inside it.
  FixedText<256> folder;
  int32_t folder_length = 0;
  int32_t folder_number = 0;       // N of the folder made for the drawing
  int32_t folder_counter = 0;      // block-file folders of the session
  int32_t layout_subdrawings = 0;  // paper-space sub-drawings of the session
  int32_t viewport_subdrawings = 0;  // viewport sub-drawings of the session
  int32_t saved_fonts = 0;
};
extern DxfDefsBlock DXFDEFS;

// Makes the block-file folder of the drawing about to be read; error 0, or
// nonzero after message 1228 with the folder's name.
void MAKE_DF3_SUBDIR(int32_t& error);
// A read that ends inside a block definition (an error or an abort between
// its start and its end): what the block added is taken back, nothing is
// written, and the block state is idle again.
void abandon_block_definition();
// 1 when the current block definition added no point and no symbol.
int32_t BLOCK_EMPTY();
// Layout numbers 1..n of the current drawing slot: their reader index - 1.
void UPDATE_IDXCLAYOUTS(int32_t& n);

// A block-file base name that stays inside the block-file folder: "/" and
// "\" become "_", and ".." becomes "__".
std::string safe_block_file_base(std::string_view base);
// The block-file folder followed by the safe base name of the reader's block
// n (kind 15 for a reference's block, 17 for a definition), trimmed.
std::string block_file_path(int32_t kind, int32_t n);

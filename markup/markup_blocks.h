#pragma once
// Mark-up blocks: every sketch, line, arrow and box is built in the database,
// written as a block file of its own in the work folder's "~t" folder, taken
// out of the database again and replaced by one block reference on the
// mark-up layer at the mark-up's first point. The names count per program
// run: "_V_W_M100", "_V_W_M101", ... ("_V_W_T" for mark-up texts), with "_"
// and the layout index + 99 appended in paper space.
#include <cstdint>
#include <string>

#include "runtime/fixed_text.h"

// Opens a mark-up block when the mark-up polyline has at least 3 points (or
// 2 while the two-point flag is set): x, y, z the base point, n the count.
void MARKUP_BLOCK_START(double& x, double& y, double& z, int32_t& n);
// Writes and closes the open block, then inserts its reference at x, y, z.
void MARKUP_BLOCK_END(double& x, double& y, double& z);
// Opens the block of that name: its file in "~t", the database taking the
// block's entities apart.
void open_markup_block(TextRef name);
// The same for the block file of that path.
void open_block_file_at(const std::string& path);
// Writes the open block's file (unless it is empty) and takes its entities
// out of the database; 0, or not 0 when the file could not be written.
int32_t close_markup_block();
// The reference text of the open (or last) block file.
std::string current_block_reference();
// Creates the reference to the current block file and places it at x, y, z.
void MARKUP_INSERT(double& x, double& y, double& z);
// Moves symbol n to x, y, z (rotation and scales kept), stores it and
// records its page; spare is not used.
void INSERT_SYM(int32_t& n, double& x, double& y, double& z, int32_t& spare);
// The next free block names; 1 when no visible mark-up reference uses name.
void GET_UNIQUE_MU_BLKNAM(TextRef name);
void GET_UNIQUE_TEXT_BLKNAM(TextRef name);
int32_t IS_UNIQUE_BLKNAM(TextRef name);

// The work folder's "~t" folder (its real name, found whatever its letter
// case), ending in "/"; empty without a work folder.
std::string markup_temp_folder();
// The reference text of the block file path: the path after the work
// folder, "\" for "/", with "|" for ".DF3" ("~T\_V_W_M100|").
std::string markup_reference_text(const std::string& block_name);

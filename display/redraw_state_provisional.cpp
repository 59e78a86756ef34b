// PROVISIONAL: display/ stand-in: the block drawer replaces it.
// The block table is kept here without a block drawer to fill it.
#include <vector>

#include "graphics/upcalls.h"

namespace {
std::vector<BlockTableRecord> block_table;
}

int32_t block_table_count() { return static_cast<int32_t>(block_table.size()); }
BlockTableRecord& block_table_record(int32_t i) { return block_table.at(static_cast<size_t>(i - 1)); }
void free_block_table() { std::vector<BlockTableRecord>().swap(block_table); }

#pragma once
// Blocks of 2 MB for the records of a large drawing and the larger chunks of
// its arena, each mapped from the system on its own (marked for large pages
// where the system grants them) and unmapped when freed.
//
// A reader that gives a drawing back piece by piece while it builds a store
// of its own (Drawing::release) would otherwise leave holes in the heap
// among the blocks of that store: the memory stays with the process, and
// the next large block (a bitmap) takes fresh memory beside it. A block
// mapped on its own leaves the process as soon as it is freed, and one page
// fault fills 2 MB of it where large pages are granted.
#include <cstddef>

namespace dwgkit {

inline constexpr size_t kLargeBlock = size_t(2) << 20;

// A block of bytes (a multiple of kLargeBlock), aligned to kLargeBlock;
// throws std::bad_alloc when the system has no room.
void* map_large_block(size_t bytes);
// Frees a block map_large_block gave, with the same size.
void unmap_large_block(void* block, size_t bytes);

}  // namespace dwgkit

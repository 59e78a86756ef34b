/*
 * Gives out and takes back blocks aligned to kLargeBlock, with mmap on Linux and aligned operator
 * new elsewhere. No size is stored with a block, so the caller must keep it.
 */
#include "dwgkit/large_blocks.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dwgkit {

#if defined(__linux__)

void* map_large_block(size_t bytes) {
  // One block more than asked, so that an aligned stretch lies within; the
  // ends outside it are unmapped again.
  const size_t mapped = bytes + kLargeBlock;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  // Rounds up to the next 2 MB boundary: a start 1 MB past one moves up 1 MB, and 1 MB is then cut
  // off at each end.
  const std::uintptr_t aligned = (start + kLargeBlock - 1) & ~std::uintptr_t(kLargeBlock - 1);
  if (aligned > start) munmap(p, aligned - start);
  const std::uintptr_t end = start + mapped, used_end = aligned + bytes;
  if (end > used_end) munmap(reinterpret_cast<void*>(used_end), end - used_end);
#if defined(MADV_HUGEPAGE)
  // Only a hint; if it is refused, the block still works with ordinary pages.
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void unmap_large_block(void* block, size_t bytes) {
  if (block != nullptr) munmap(block, bytes);
}

#else

void* map_large_block(size_t bytes) { return ::operator new(bytes, std::align_val_t(kLargeBlock)); }

void unmap_large_block(void* block, size_t) { ::operator delete(block, std::align_val_t(kLargeBlock)); }

#endif

}  // namespace dwgkit

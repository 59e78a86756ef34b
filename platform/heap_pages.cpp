#include "platform/heap_pages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
std::size_t reserved_bytes = 0;  // the reservation asked for; 0 before (or without) one
bool kept_until_exit = false;
}  // namespace

void reserve_heap_in_large_pages(std::size_t bytes) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && defined(MADV_HUGEPAGE)
  reserved_bytes = bytes;
  constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
  // Blocks up to 32 MB (the most malloc takes on its heap) come from the
  // heap, and the heap is never given back, so the marked stretch is kept.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 0x7fffffff);
  // One block larger than what is left on top makes malloc grow the heap by
  // the block and the pad: the pad is the reserve.
  mallopt(M_TOP_PAD, int(bytes));
  void* block = std::malloc(1 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  if (block == nullptr) return;
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
  const auto to = top & ~(kLargePage - 1);
  std::free(block);
  // Where the system refuses (huge pages switched off), the heap stays as
  // it is, in small pages.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)bytes;
#endif
}

void give_back_free_heap() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && defined(MADV_HUGEPAGE)
  if (reserved_bytes == 0 || kept_until_exit) return;
  // Trimming releases the free top of the heap (the reservation with it) and
  // the free pages between the blocks still in use.
  malloc_trim(0);
  reserve_heap_in_large_pages(reserved_bytes);
#endif
}

void keep_heap_until_exit(bool keep) { kept_until_exit = keep; }

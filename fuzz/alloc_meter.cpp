/*
 * Replaces global forms of operator new and delete so that a block adds to a running total when
 * handed out and takes the same amount off when released. Both sides count malloc_usable_size,
 * because some forms of delete get only the pointer.
 */
#include "fuzz/alloc_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace fuzz {
namespace {

std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};

void* take(size_t n) {
  // Zero bytes become one, since malloc(0) may return null, which would pass for a failure.
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  size_t now = g_held += malloc_usable_size(p);
  size_t peak = g_peak.load();
  // A failed exchange reloads peak, so the loop ends once the stored peak is at least now,
  // whichever thread stored it.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void give(void* p) {
  if (!p) return;
  g_held -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

size_t bytes_held() { return g_held.load(); }
size_t peak_bytes_held() { return g_peak.load(); }
// The peak restarts at what is held now, not at zero, so callers subtract a baseline.
void reset_peak() { g_peak = g_held.load(); }

}  // namespace fuzz

void* operator new(size_t n) { return fuzz::take(n); }
void* operator new[](size_t n) { return fuzz::take(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return fuzz::take(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  try {
    return fuzz::take(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { fuzz::give(p); }
void operator delete[](void* p) noexcept { fuzz::give(p); }
void operator delete(void* p, size_t) noexcept { fuzz::give(p); }
void operator delete[](void* p, size_t) noexcept { fuzz::give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { fuzz::give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { fuzz::give(p); }

#pragma once
// Test helper: while alive, every allocation of the runtime after the first
// `succeed` ones fails (raw_realloc returns null).
#include <cstdlib>

#include "runtime/checked_alloc.h"

class ScopedAllocFailure {
 public:
  explicit ScopedAllocFailure(int succeed = 0) : old_(set_raw_realloc(&fail_after)) { left() = succeed; }
  ~ScopedAllocFailure() { set_raw_realloc(old_); }
  ScopedAllocFailure(const ScopedAllocFailure&) = delete;
  ScopedAllocFailure& operator=(const ScopedAllocFailure&) = delete;

 private:
  static int& left() {
    static int n = 0;
    return n;
  }
  static void* fail_after(void* block, size_t size) {
    if (left() <= 0) return nullptr;
    --left();
    return std::realloc(block, size);
  }
  RawRealloc old_;
};

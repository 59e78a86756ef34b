#include "runtime/checked_alloc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/exit_hook.h"
#include "runtime/message_box.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

RawRealloc g_raw = nullptr;

// The allocator's fatal stop: ask the user (the answer changes nothing) and
// end the program. A failure must never look like success: the code is 1.
[[noreturn]] void stop(const char* text, const char* caption, bool flush) {
  if (flush) {
    std::fflush(stdout);
    std::fflush(stderr);
  }
  ask_ok_cancel(text, caption);
  program_exit(1);
}

// Block sizes below 1 byte still get a block, so that realloc never frees.
size_t block_bytes(int32_t size) { return size > 0 ? static_cast<size_t>(size) : 1; }

}  // namespace

RawRealloc set_raw_realloc(RawRealloc f) {
  RawRealloc old = g_raw;
  g_raw = f;
  return old;
}

void* raw_realloc(void* block, size_t size) { return g_raw ? g_raw(block, size) : std::realloc(block, size); }

void memory_exhausted_exit() { stop("Memory Allocation Failed", "Exiting Application", true); }

void* scAlloc(int32_t size) {
  void* p = size >= 0 ? raw_realloc(nullptr, block_bytes(size)) : nullptr;
  if (!p) memory_exhausted_exit();
  return p;
}

void* scRealloc(void* block, int32_t size) {
  void* p = size >= 0 ? raw_realloc(block, block_bytes(size)) : nullptr;
  if (!p) stop("scRealloc err", "Exit VT", true);
  return p;
}

void scFree(void* block, int32_t size) {
  if (size < 1) stop("Ending session from scFree", "size <= 0", false);
  std::free(block);
}

char* strAlloc(int32_t n) {
  if (n < 1) {
    ctrace_printf("s t r Alloc> wrong size value.");
    return nullptr;
  }
  return static_cast<char*>(scAlloc(n + 1));
}

char* strDup(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  if (n > INT32_MAX - 1) memory_exhausted_exit();
  // An empty text gets a one-byte block holding its NUL.
  char* copy = static_cast<char*>(scAlloc(static_cast<int32_t>(n) + 1));
  std::memcpy(copy, text, n + 1);
  return copy;
}

void fatal_error_exit() {
  msg_box(nullptr, "An error has occurred.\r\nAbout to exit.", "Exiting Vistrane", kMbOk | kMbIconExclamation);
  program_exit(1);
}

// The shared vertex buffer and its growth rule: a fresh buffer takes 32
// entries, and each growth adds a step that doubles until it reaches 1024,
// so appending one vertex at a time stays cheap; from 65,536 entries on a
// growth adds half of what the buffer holds, so that a polyline of a million
// vertices is not copied a thousand times over. A failed allocation leaves
// the buffer as it was. The entries are plain numbers kept in one block of
// the C heap, grown in place where the allocator can (a big block is moved
// by remapping its pages, not copied) and only its new part zero-filled.
#include "dwgread/vertex_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

constexpr int32_t kFirstStep = 32, kLargestStep = 1024, kGrowByHalfFrom = 65536;
// The most entries the buffer ever holds (well within 32-bit counts).
constexpr int32_t kMostEntries = 1 << 28;

static_assert(std::is_trivially_copyable_v<BufferVertex>, "the entries are moved as bytes");

struct VertexBuffer {
  BufferVertex* entries = nullptr;
  int32_t size = 0;  // entries allocated
  int32_t count = 0;
  int32_t capacity = 0;  // 0: not allocated through the growth rule
  int32_t step = kFirstStep;
  int32_t cursor = 0;
} buffer;

// Sets the array to n zero-filled entries keeping the first count ones;
// false when memory runs out (the array unchanged).
bool resize_entries(int32_t n) {
  if (n < 0 || n > kMostEntries) return false;
  if (n == 0) {
    std::free(buffer.entries);
    buffer.entries = nullptr;
    buffer.size = 0;
    return true;
  }
  void* grown = std::realloc(buffer.entries, size_t(n) * sizeof(BufferVertex));
  if (grown == nullptr) return false;
  buffer.entries = static_cast<BufferVertex*>(grown);
  // All bits zero is every field 0.0, as a fresh entry has it.
  const int32_t keep = std::min(std::min(buffer.size, std::max(buffer.count, 0)), n);
  std::memset(static_cast<void*>(buffer.entries + keep), 0, size_t(n - keep) * sizeof(BufferVertex));
  buffer.size = n;
  return true;
}

}  // namespace

void vertex_buffer_free() {
  std::free(buffer.entries);
  buffer.entries = nullptr;
  buffer.size = 0;
  buffer.count = 0;
  // The next polyline staged here is walked from its first vertex, not from
  // where the walk of the last one ended.
  buffer.cursor = 0;
  buffer.capacity = 0;
  buffer.step = kFirstStep;
}

int32_t vertex_buffer_reserve() {
  int32_t& count = buffer.count;
  if (count < 0) count = 0;
  if (buffer.capacity == 0) {
    // A fresh buffer, or a reader's direct array: room for the entry at
    // index count at least, the entries written so far kept.
    if (count < buffer.size) return 1;
    if (count >= kMostEntries) return 0;
    const int32_t n = std::max(buffer.step, count + 1);
    if (!resize_entries(n)) return 0;
    buffer.capacity = n;
    return 1;
  }
  if (count < buffer.capacity) return 1;
  if (count >= kMostEntries) return 0;
  const int32_t step = buffer.step < kLargestStep ? buffer.step * 2 : buffer.step;
  int32_t n = std::max(buffer.capacity, count) + step;
  if (buffer.capacity >= kGrowByHalfFrom) n = std::max(n, std::min(buffer.capacity + buffer.capacity / 2, kMostEntries));
  if (!resize_entries(n)) return 0;
  buffer.step = step;
  buffer.capacity = n;
  return 1;
}

int32_t alloc_vertex_buffer(int32_t n) {
  vertex_buffer_free();
  if (!resize_entries(n)) return 0;
  buffer.capacity = n;
  return 1;
}

int32_t alloc_vertex_buffer_direct(int32_t n) {
  vertex_buffer_free();
  return resize_entries(n) ? 1 : 0;
}

BufferVertex* vertex_buffer_data() { return buffer.entries; }
int32_t& vertex_buffer_count() { return buffer.count; }
int32_t vertex_buffer_capacity() { return buffer.capacity; }
int32_t vertex_buffer_growth_step() { return buffer.step; }
int32_t vertex_buffer_size() { return buffer.size; }
int32_t& vertex_buffer_cursor() { return buffer.cursor; }

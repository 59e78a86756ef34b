#include "runtime/int_stacks.h"

#include <cstring>

#include "runtime/checked_alloc.h"
#include "runtime/fatal_stops.h"
#include "runtime/trace.h"

IntStacks int_stacks;

namespace {

// Resizes a stack to capacity entries through the checked allocator (which
// ends the program when memory runs out).
void resize(int32_t*& stack, int32_t& capacity, int64_t entries) {
  if (entries * 4 > INT32_MAX) memory_exhausted_exit();
  stack = static_cast<int32_t*>(scRealloc(stack, static_cast<int32_t>(entries * 4)));
  capacity = static_cast<int32_t>(entries);
}

void grow_stack1() {
  resize(int_stacks.stack1, int_stacks.capacity1, int64_t{int_stacks.capacity1} + kStack1Step);
  int_stacks.threshold1 = int_stacks.capacity1 - kStack1Margin;
}

// Makes room on stack 1 for n more entries: ipush_n grows once when it would
// pass the threshold; any push grows further while the entries do not fit.
void room1(int32_t n, bool by_threshold) {
  int64_t end = int64_t{int_stacks.idx_ipush} + n;
  if (by_threshold && end > int_stacks.threshold1) grow_stack1();
  while (end > int_stacks.capacity1) grow_stack1();
}

bool count_refused(int32_t n, const char* who) {
  if (n >= 0) return false;
  ctrace_printf("%s: negative count %d refused\n", who, n);
  return true;
}

// Pops n entries of a stack into out[0..n-1] (the last pushed to the last
// place). Returns false on underflow: then the entries there are handed back
// in the last places, the first places get 0, the index underflow is traced
// and the stack is left empty.
bool pop_entries(const int32_t* stack, int32_t& idx, int32_t* out, int32_t n, const char* index_name,
                 bool trace) {
  int32_t after = idx - n;
  if (after >= 0) {
    std::memcpy(out, stack + after, static_cast<size_t>(n) * 4);
    idx = after;
    return true;
  }
  int32_t missing = -after;
  std::memset(out, 0, static_cast<size_t>(missing) * 4);
  if (idx > 0) std::memcpy(out + missing, stack, static_cast<size_t>(idx) * 4);
  idx = 0;
  if (trace) ctrace_printf("FATAL ERROR:%s==%d\n", index_name, after);
  return false;
}

}  // namespace

void istacks_init() {
  istacks_free();
  resize(int_stacks.stack1, int_stacks.capacity1, kStack1StartCapacity);
  int_stacks.threshold1 = kStack1StartCapacity - kStack1Margin;
  resize(int_stacks.stack2, int_stacks.capacity2, kStack2StartCapacity);
}

void istacks_free() {
  if (int_stacks.stack1) scFree(int_stacks.stack1, int_stacks.capacity1 * 4);
  if (int_stacks.stack2) scFree(int_stacks.stack2, int_stacks.capacity2 * 4);
  int_stacks = IntStacks{};
}

void ipush(int32_t& value) {
  if (int_stacks.idx_ipush >= int_stacks.capacity1) room1(1, false);
  int_stacks.stack1[int_stacks.idx_ipush++] = value;
}

void ipop(int32_t& value) { pop_entries(int_stacks.stack1, int_stacks.idx_ipush, &value, 1, "idx_ipush", true); }

void ipush_n(const int32_t* array, int32_t& n) {
  if (n == 0 || count_refused(n, "ipush_n")) return;
  room1(n, true);
  std::memcpy(int_stacks.stack1 + int_stacks.idx_ipush, array, static_cast<size_t>(n) * 4);
  int_stacks.idx_ipush += n;
}

void ipop_n(int32_t* array, int32_t& n) {
  if (n == 0 || count_refused(n, "ipop_n")) return;
  pop_entries(int_stacks.stack1, int_stacks.idx_ipush, array, n, "idx_ipush", true);
}

void ipush2(double& value) {
  if (int_stacks.idx_ipush + 2 > int_stacks.capacity1) room1(2, false);
  std::memcpy(int_stacks.stack1 + int_stacks.idx_ipush, &value, 8);
  int_stacks.idx_ipush += 2;
}

void ipop2(double& value) {
  int32_t words[2];
  pop_entries(int_stacks.stack1, int_stacks.idx_ipush, words, 2, "idx_ipush", true);
  std::memcpy(&value, words, 8);
}

void ipop_drop(int32_t& n) {
  if (count_refused(n, "ipop_drop")) return;
  int32_t after = int_stacks.idx_ipush - n;
  if (after < 0) {
    ctrace_printf("FATAL ERROR:idx_ipush==%d\n", after);
    after = 0;
  }
  int_stacks.idx_ipush = after;
}

void ipush1_n(const int32_t* array, int32_t& n) {
  if (n == 0 || count_refused(n, "ipush1_n")) return;
  int64_t end = int64_t{int_stacks.idx_ipush1} + n;
  if (end > int_stacks.capacity2)
    resize(int_stacks.stack2, int_stacks.capacity2, int64_t{int_stacks.capacity2} + (n > kStack2MinStep ? n : kStack2MinStep));
  std::memcpy(int_stacks.stack2 + int_stacks.idx_ipush1, array, static_cast<size_t>(n) * 4);
  int_stacks.idx_ipush1 += n;
}

void ipop1_n(int32_t* array, int32_t& n) {
  if (n == 0 || count_refused(n, "ipop1_n")) return;
  int32_t before = int_stacks.idx_ipush1;
  if (pop_entries(int_stacks.stack2, int_stacks.idx_ipush1, array, n, "idx_ipush1", false)) return;
  // Stack 2 underflowing means the engine's state is broken: record it, then
  // stop the engine.
  ctrace_printf("FATAL ERROR:idx_ipush1==%d\n", before - n);
  int32_t code = 1;
  XABORT(code);
}

int32_t bytes_to_int(const char* four) {
  uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(four[0])) |
               static_cast<uint32_t>(static_cast<unsigned char>(four[1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(four[2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(four[3])) << 24;
  return static_cast<int32_t>(v);
}

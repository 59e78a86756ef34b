#pragma once
// The engine's two integer stacks, on which engine routines save and restore
// state around nested drawing, block display and transforms. Stack 1 takes
// single values, arrays and doubles (two words, the lower-address word first);
// stack 2 takes arrays. Pushes grow a stack when it is full, so a stack is
// never written past its capacity; pops test for underflow before reading and
// never read outside the stack (missing entries come back as 0 and the stack
// is left empty).
#include <cstdint>

struct IntStacks {
  int32_t* stack1 = nullptr;
  int32_t idx_ipush = 0;    // next free entry of stack 1
  int32_t capacity1 = 0;    // entries
  int32_t threshold1 = 0;   // ipush_n grows stack 1 when it would pass this
  int32_t* stack2 = nullptr;
  int32_t idx_ipush1 = 0;   // next free entry of stack 2
  int32_t capacity2 = 0;
};
extern IntStacks int_stacks;

constexpr int32_t kStack1StartCapacity = 4096;
constexpr int32_t kStack1Margin = 1000;  // capacity - threshold
constexpr int32_t kStack1Step = 2048;
constexpr int32_t kStack2StartCapacity = 2048;
constexpr int32_t kStack2MinStep = 1024;

// Allocates both stacks with their start capacities (freeing old ones).
void istacks_init();
void istacks_free();

void ipush(int32_t& value);
void ipop(int32_t& value);
// Pushes array[0] .. array[n-1]; ipop_n pops them back into the same places.
void ipush_n(const int32_t* array, int32_t& n);
void ipop_n(int32_t* array, int32_t& n);
void ipush2(double& value);
void ipop2(double& value);
// Discards n entries of stack 1.
void ipop_drop(int32_t& n);
void ipush1_n(const int32_t* array, int32_t& n);
void ipop1_n(int32_t* array, int32_t& n);

// The 32-bit integer whose bytes, lowest first, are the four characters (a
// 4-character tag as a word).
int32_t bytes_to_int(const char* four);

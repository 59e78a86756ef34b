#pragma once
// The checked allocator of the Windows layer: it never hands back null. When
// memory runs out it tells the user (an OK/Cancel box of the frame, or a trace
// line when boxes are silenced by "/qe" or "/ne") and ends the program with
// exit code 1. Blocks are freed with scFree, passing the size allocated.
#include <cstddef>
#include <cstdint>

void* scAlloc(int32_t size);
// A null block is a fresh allocation of the size.
void* scRealloc(void* block, int32_t size);
// A size below 1 ends the program (and the block is not freed).
void scFree(void* block, int32_t size);
// A block of n + 1 bytes; a length below 1 is traced and gives null.
char* strAlloc(int32_t n);
// A copy of the NUL-terminated text; null gives null, "" an empty copy.
char* strDup(const char* text);
// "An error has occurred.\r\nAbout to exit.", then the program ends (code 1).
[[noreturn]] void fatal_error_exit();

// The allocator's stop when memory cannot be had ("Memory Allocation Failed");
// the paged stores and the integer stacks end through it too.
[[noreturn]] void memory_exhausted_exit();

// Every allocation of the runtime goes through raw_realloc (realloc
// semantics; null block allocates). Tests install a failing one with
// set_raw_realloc (see runtime/testing/alloc_failure.h); null restores the
// C library's.
using RawRealloc = void* (*)(void* block, size_t size);
RawRealloc set_raw_realloc(RawRealloc f);
void* raw_realloc(void* block, size_t size);

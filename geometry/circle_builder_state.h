#pragma once
// The circle builders' defaults (segment count and axis ratio of the next
// circle).
//
// PROVISIONAL: least form holding what the database clear resets, until the
// circle builders are built; their full block replaces this one.
#include <cstdint>

struct XjCirBlock {
  int32_t segments = 32;  // segments of a full circle
  int32_t ratio = 10000;  // axis ratio x 10000; 10000 = circular
};
extern XjCirBlock XJCIR;

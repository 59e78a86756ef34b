#pragma once
// The circle builders' defaults (segment count and axis ratio of the next
// circle).
//
// PROVISIONAL: least form holding what the database clear resets, until the
// circle builders are merged; their block of the same name replaces this one.
#include <cstdint>

struct XjCirComBlock {
  int32_t segments = 32;  // segments of a full circle
  int32_t ratio = 10000;  // axis ratio x 10000; 10000 = circular
};
extern XjCirComBlock XJCIR_COM;

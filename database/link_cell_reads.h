#pragma once
// The read of one link cell, inline for the walks that take a cell per
// vertex or per point of every entity drawn (a polyline's vertex list, a
// point's deleted test): LPTBRK reads through it, so both give the same pair.
#include <cstdint>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/record_stores.h"

// The pair (value, next) of cell; a cell number of 0 or less, above the
// overall counter, or beyond what its family has had written reads as (0, 0).
inline void read_link_cell(int32_t cell, int32_t& value, int32_t& next) {
  value = 0;
  next = 0;
  if (cell < 1 || cell > XJNEXT.next_cell) return;
  const int32_t family = cell / kKindSpan + 1, index = cell % kKindSpan;
  if (family > kCellFamilies || index > XJNEXT.family_highest[family - 1]) return;
  checked_ipair_get(store_word::kCells1 + family - 1, index, kKindSpan - 1, value, next);
}

// G_PTINAC's test: point p lies outside the points' limit or is deleted (its
// head cell holds a negative value).
inline bool point_inactive(int32_t p) {
  if (p < 1 || p > XJLIMT.limit[kPoint - 1]) return true;
  int32_t value = 0, next = 0;
  read_link_cell(p, value, next);
  return value < 0;
}

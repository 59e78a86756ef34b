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

// Where the pair that read_link_cell reads for cell is kept, so that a cell
// read and then written (a user entered at the end of a list) is found once;
// null wherever read_link_cell reads (0, 0) without a stored pair. The pair
// may be written through the pointer: it counts as a write of its store.
inline int32_t* stored_link_cell(int32_t cell) {
  if (cell < 1 || cell > XJNEXT.next_cell) return nullptr;
  const int32_t family = cell / kKindSpan + 1, index = cell % kKindSpan;
  if (family > kCellFamilies || index > XJNEXT.family_highest[family - 1]) return nullptr;
  parray_header* h = XJPTRS[store_word::kCells1 + family - 1];
  const uint32_t page = static_cast<uint32_t>(index) >> 9;
  if (h == nullptr || page >= h->page_count) return nullptr;
  h->writes += 1;
  return reinterpret_cast<int32_t*>(h->pages[page] + (static_cast<uint32_t>(index) & 511u) * 8);
}

// G_PTINAC's test: point p lies outside the points' limit or is deleted (its
// head cell holds a negative value).
inline bool point_inactive(int32_t p) {
  if (p < 1 || p > XJLIMT.limit[kPoint - 1]) return true;
  int32_t value = 0, next = 0;
  read_link_cell(p, value, next);
  return value < 0;
}

#pragma once
// Test helper: a list of link cells read cell by cell.
#include <cstdint>
#include <vector>

#include "database/link_cells.h"

// The values of the list of link cells from head up to its terminator; at
// most 1000 of them, so that a list that runs in a circle ends.
inline std::vector<int32_t> link_list_values(int32_t head) {
  std::vector<int32_t> values;
  int32_t cell = head;
  for (int i = 0; i < 1000; ++i) {
    int32_t value = 0, next = 0;
    LPTBRK(cell, value, next);
    if (value == 0) break;
    values.push_back(value);
    cell = next;
  }
  return values;
}

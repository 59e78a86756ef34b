/*
 * Serves the selection from a vector that tests fill.
 */
#include "database/fakes/inquiry_fakes_selection.h"

#include "database/upcalls.h"

std::vector<int32_t> inquiry_fake_selection;

int32_t selection_list_count() { return static_cast<int32_t>(inquiry_fake_selection.size()); }

// Entries count from 1: with two ids, 1 and 2 are valid, while 0 and 3 give 0.
int32_t selection_list_entry(int32_t i) {
  if (i < 1 || i > selection_list_count()) return 0;
  return inquiry_fake_selection[i - 1];
}

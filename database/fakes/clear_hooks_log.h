#pragma once
// What the fakes of the clear's hooks in the subsystems above the database saw
// (tests of the folders below them): the hooks in the order they were called,
// with their arguments, and the answers the tests script.
#include <string>
#include <utility>
#include <vector>

#include "runtime/paged_store.h"

struct ClearHooksFake {
  std::vector<std::string> calls;
  int draw_to_image = 0;
  int dxf_running = 0;
  parray_header* qa_selection = nullptr;
  parray_header* block_list = nullptr;
  std::vector<std::pair<int, int>> palette;  // set_palette_pen: pen, rgb
};
inline ClearHooksFake clear_hooks_fake;

// A fresh log for the next test. The stores that the first clear made stay:
// they belong to the database until free_drawing_database releases them, and
// a later clear does not make them again.
inline void reset_clear_hooks_fake() {
  ClearHooksFake fresh;
  fresh.qa_selection = clear_hooks_fake.qa_selection;
  fresh.block_list = clear_hooks_fake.block_list;
  clear_hooks_fake = std::move(fresh);
}

inline void clear_hook_call(std::string name) { clear_hooks_fake.calls.push_back(std::move(name)); }

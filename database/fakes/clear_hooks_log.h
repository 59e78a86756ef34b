#pragma once
// What the fakes of the clear's hooks in the subsystems above the database saw
// (tests of the folders below them): the hooks in the order they were called,
// with their arguments, and the answers the tests script.
#include <string>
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

inline void clear_hook_call(std::string name) { clear_hooks_fake.calls.push_back(std::move(name)); }

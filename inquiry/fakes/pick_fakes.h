#pragma once
// Test stand-ins of the services above the inquiry folder that the pickers
// call: settable answers.
#include <cstdint>
#include <set>

struct FakePickWorld {
  std::set<int32_t> qa_number_texts;  // INQ_IS_QA_NUM answers 1 for these (owner 1)
};

inline FakePickWorld& fake_pick_world() {
  static FakePickWorld world;
  return world;
}

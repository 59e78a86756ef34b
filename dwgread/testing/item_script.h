#pragma once
// Tests script the reader's item stream while the entity walk is a stand-in:
// each entry is one item code with the error flag its reader reports.
#include <cstdint>
#include <deque>

struct ScriptedItem {
  int32_t item = 0;
  int32_t error = 0;
};
extern std::deque<ScriptedItem> scripted_items;

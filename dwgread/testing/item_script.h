#pragma once
// Tests of the import script the reader's item stream: while entries are
// queued, dxfin_next_item hands them out (item code and the error flag its
// reader reports) instead of walking the drawing, so that items no test file
// gives (a 3-D solid's 210, a reader's failure) reach the import.
#include <cstdint>
#include <deque>

struct ScriptedItem {
  int32_t item = 0;
  int32_t error = 0;
};
extern std::deque<ScriptedItem> scripted_items;

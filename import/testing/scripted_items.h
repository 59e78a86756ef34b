#pragma once
// Test helper: the item loop reads a script of items (item code and the
// error flag the reader reports) in place of the reader's stream while the
// object lives; an empty script ends with the end-of-section item, and with
// no items scripted at all there are no block definitions to read.
#include <cstdint>
#include <deque>

#include "import/item_source.h"

struct ScriptedItem {
  int32_t item = 0;
  int32_t error = 0;
};

class ScriptedItems {
 public:
  ScriptedItems() { previous_ = set_item_source({first_block, next_item}); }
  ~ScriptedItems() { set_item_source(previous_); }
  ScriptedItems(const ScriptedItems&) = delete;
  ScriptedItems& operator=(const ScriptedItems&) = delete;

  static std::deque<ScriptedItem>& items() {
    static std::deque<ScriptedItem> script;
    return script;
  }

 private:
  static void first_block(int32_t& status) { status = items().empty() ? -1 : 0; }
  static void next_item(int32_t& item, int32_t&, int32_t& error) {
    item = 119;
    error = 0;
    if (items().empty()) return;
    item = items().front().item;
    error = items().front().error;
    items().pop_front();
  }
  ItemSource previous_{};
};

#pragma once
// Where the item loop takes its items from: the reader's stream (positioning
// on the first block definition, then the next item). Tests replace it with
// a script of items and get the previous source back.
#include <cstdint>

struct ItemSource {
  void (*first_block)(int32_t& status);
  void (*next_item)(int32_t& item, int32_t& block_slot, int32_t& error);
};
ItemSource set_item_source(ItemSource source);

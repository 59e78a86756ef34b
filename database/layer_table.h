#pragma once
// The layer table's parts that the entity state tests and the line accessors
// use: the state array read for every entity, the current layer and the key of
// the page-number attribute.
//
// PROVISIONAL: least form of the layer table, until the layer table itself
// (layer records, names, lookups) is built; its full XJLAY0 replaces this one.
#include <cstdint>

constexpr int32_t kMaxLayers = 4096;

struct XjLay0Block {
  int32_t layer_count = 1;
  int32_t page_number_key = 0;  // key of the "V_PAGE" attribute; 0 = not registered
  int32_t current_layer = 1;
  int32_t state[kMaxLayers] = {1};  // entry i - 1: state bits of layer i (1 = shown)
};
extern XjLay0Block XJLAY0;

// Bit value 1 of layer idx's state (idx below 1 is taken as 1; above the
// table as off).
int32_t INQ_LAYER_ON(int32_t& idx);
// The current layer index.
int32_t ITHLAYQ();
// The layer field of a packed attribute word becomes the current layer.
void SLAYER(int32_t& word);

// PROVISIONAL: least layer table (see layer_table.h).
#include "database/layer_table.h"

#include "database/upcalls.h"

XjLay0Block XJLAY0;

int32_t INQ_LAYER_ON(int32_t& idx) {
  int32_t i = idx < 1 ? 1 : idx;
  // An index below 1 reads layer 1's entry; one above kMaxLayers is answered as off without
  // reading the array.
  if (i > kMaxLayers) return 0;
  return XJLAY0.state[i - 1] & 1;
}

int32_t ITHLAYQ() { return XJLAY0.current_layer; }

void SLAYER(int32_t& word) { XJLAY0.current_layer = IGETLAY(word); }

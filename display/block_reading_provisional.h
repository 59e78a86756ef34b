// PROVISIONAL: display/ the block-reference display's state that the native
// file readers consult, until the block-reference display is built (it
// replaces this header and its source).
#pragma once
#include <cstdint>

#include "runtime/paged_store.h"

// XJBLCK: the record cache of the block-file reader (mode 1 stores every
// record loaded, mode < 0 replays them in order, 0 off), its store (512-byte
// elements, 8 to a page) and element counter, and the reference-extents area.
struct XjBlckBlock {
  int32_t cache_mode = 0;
  parray_header* cache = nullptr;
  int32_t cache_count = 0;
  double ref_extents[6] = {};
};
extern XjBlckBlock XJBLCK;

// Depth of block or external-reference reading that IN_REFSYM reports.
void set_refsym_depth(int32_t depth);
// 1 while a block reference is being drawn (DRAW_REFSYM running).
int32_t& drawing_refsym_flag();
// 1 while external-reference layer matching is on.
int32_t& xref_layer_matching();
// The host layer for the layer being read while xref layer matching is on
// (positive), else 0.
void MAP_XREF_LAY_IN(int32_t& index);
// Pen and thickness of the reference's layer, noted when a reference drawing
// starts.
struct RefLineStyle {
  int32_t pen = 0;
  int32_t thickness = 0;
  int32_t layer_pen = 0;
  int32_t layer_thickness = 0;
};
RefLineStyle& ref_line_style();

#pragma once
// The reader's stream of items for the import: the block definitions first,
// then the drawing's own entities, ended by item 119 (end of section) and -1
// (end of file); and the per-drawing entries the import calls around a read.
#include <cstdint>

// Positions the stream on the first block definition; -1 when there is
// nothing to read.
void next_block_definition(int32_t& status);
// The next item: its code, the import's block slot (in/out) and the error
// flag of the item's reader (reset to 0 first).
void dxfin_next_item(int32_t& item, int32_t& block_slot, int32_t& error);
// Resets the dimension table before the header is read.
void init_dim_table(int32_t& status);
// The layout records of a drawing slot: a second "Model" record dropped
// (quiet) and the tab orders renumbered 0, 1, 2, ...
void remove_duplicate_model_layout(int32_t& slot, int32_t& quiet);
void number_layouts(int32_t& slot);
// The number of layouts of the current drawing.
int32_t drawing_layout_count();
// The field-expression variables "dwgprefix" and "dwgname" from the path in
// string slot 1.
void set_diesel_vars_for_open();

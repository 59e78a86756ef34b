#pragma once
// The reader's stream of items for the import: the block definitions first,
// then the drawing's own entities, ended by item 119 (end of section) and -1
// (end of file); and the per-drawing entries the import calls around a read.
#include <cstdint>

// next_block_definition and dxfin_next_item: the entity walk.
#include "dwgread/entity_walk.h"

// Resets the dimension table before the header is read.
void init_dim_table(int32_t& status);
// The layout records of a drawing slot: a second "Model" record dropped
// (quiet) and the tab orders renumbered 0, 1, 2, ...
void remove_duplicate_model_layout(int32_t& slot, int32_t& quiet);
void number_layouts(int32_t& slot);
// The number of layouts of the drawing in that slot of the session history
// (1 when the table has none for it).
int32_t drawing_layout_count(int32_t slot);
// The field-expression variables "dwgprefix" and "dwgname" from the path in
// string slot 1.
void set_diesel_vars_for_open();

#pragma once
// The kind writers the export driver calls: each writes the entities of its
// kind in the walk range that pass the filters, to the driver's entity-list
// slot; and the table steps of the write (text styles, active viewport,
// header variables, the block definitions the written inserts name).
#include <cstdint>

void DXFOUT_POINTS();
void DXFOUT_LINES();
void DXFOUT_SYMBOLS();
void DXFOUT_CIRCLES();
void DXFOUT_PLANES();
void DXFOUT_CURVES();
// One text style per font in use.
void OUTPUT_FONTS();
// The active viewport of the view shown.
void DXFOUT_VPORT_TABLES();
// The drawing's header variables.
void DXFOUT_HEADER_VARS();
// The definitions of every block the written inserts refer to.
void DXFOUT_REF_DRAWINGS();

// 1 when the kind writers would write an entity of the record's layer and
// attribute words under the filters: the words are unpacked into the current
// line state first.
int32_t entity_passes_filters(int32_t pen_word, int32_t layer_word);

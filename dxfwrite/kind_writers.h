#pragma once
// The kind writers the export driver calls: each writes the entities of its
// kind in the walk range that pass the filters, to the driver's entity-list
// slot; and the table steps of the write (text styles, active viewport,
// header variables, the block definitions the written inserts name).
#include <cstdint>

#include "runtime/fixed_text.h"

void DXFOUT_POINTS();
void DXFOUT_LINES();
void DXFOUT_SYMBOLS();
void DXFOUT_CIRCLES();
void DXFOUT_PLANES();
void DXFOUT_CURVES();
// One text style per font a text uses: OUTPUT_FONT hands font n's name to
// the style writer.
void OUTPUT_FONTS();
void OUTPUT_FONT(int32_t& font);
// The text in the symbol buffer, line by line, from its insertion point
// (position: work); status 1 when the skip filter left it out.
void DXFOUT_SYMBOL_STRING(double* position, int32_t& status);
// An INSERT for the reference symbol s in the buffer, its block remembered
// for the block phase; status 0 written, 1 left out.
void DXFOUT_REFERENCE_SYMBOL(int32_t& s, int32_t& status);
// The active viewport of the view shown.
void DXFOUT_VPORT_TABLES();
// The drawing's header variables.
void DXFOUT_HEADER_VARS();
// The definitions of every block the written inserts refer to.
void DXFOUT_REF_DRAWINGS();
// Drops what a save learnt of the QA number texts' owners (a save's start
// and end; the references of the next save look again).
void forget_qa_number_owners();
// The block name of a reference's base name: after a leading "??" the rest
// as it is; else a first "|" is dropped when it ends the name and becomes
// "$" anywhere else. Length 0: the reference names no block.
void GET_ACADNAME(TextRef reference, TextRef name, int32_t& length);

// 1 when the kind writers would write an entity of the record's layer and
// attribute words under the filters: the words are unpacked into the current
// line state first.
int32_t entity_passes_filters(int32_t pen_word, int32_t layer_word);

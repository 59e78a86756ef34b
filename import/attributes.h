#pragma once
// The attributes (ATTRIBs) of an imported block reference: each becomes an
// attribute of the reference symbol and, when the drawing shows attributes,
// a text entity.
#include <cstdint>

// READ_NGAS, which reads them, is declared with the extra data
// (import/extra_data.h).
// After its attributes were read: removes the reference of an empty block
// (empty 1) unless the empty-block mode keeps references with attributes.
void DELETE_EMPTY_BLOCK(int32_t& symbol, int32_t& empty);
// result 1 when entity n of the kind has at least one attribute, else 0.
void ELEM_HAS_NGAS(int32_t& kind, int32_t& n, int32_t& result);

#pragma once
// The builders of the import's item codes: each takes the item the reader
// staged and adds its entities to the database. Status 0 success, nonzero
// when the database refused an entity; a builder that drops an item by its
// rules returns 0.
#include <cstdint>

void DXFIN_POINT(int32_t& point, int32_t& status, int32_t& lookback);
void DXFIN_LINE(int32_t& status);
void DXFIN_SYMBOL(int32_t& symbol, int32_t& status);
void DXFIN_CIRCLE(int32_t& item, int32_t& status);
void DXFIN_PLANES(int32_t& item, int32_t& status);
void DXFIN_CURVE(int32_t& kind, int32_t& status);
void DXFIN_INSERT(int32_t& block, int32_t& status);
void DXFIN_BLOCK_START(int32_t& block, int32_t& status);
void DXFIN_BLOCK_END(int32_t& status);
void PROCESS_BSPLINE(int32_t& kind, int32_t& status);
void PROCESS_LWPOLYLINE(int32_t& kind, int32_t& spline, int32_t& status);
void DXFIN_HATCH(int32_t& mode, int32_t& flag, int32_t& status);
// The properties of the hatch or wipe-out plane in the buffer from the staged
// hatch: extents reset, frame angles, layer, pen and thickness, and its fill
// (solid 1: a solid fill whatever the hatch's pattern); flags: the staged
// extended-data flags, option: the fill option.
void GSET_HAT_PROPS(int32_t& solid, int32_t& flags, int32_t& option);
void DXFIN_LEADER(int32_t& status);
void DXFIN_VIEWPORT(int32_t& status);
void DXFIN_MTEXT(int32_t& status);
void PROCESS_THICK_BSPLINE(int32_t& status);
void DXFIN_DIMENSION_BLOCK(int32_t& block, int32_t& status);
void DXFIN_INSERT_XREF(int32_t& item, int32_t& status);

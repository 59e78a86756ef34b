#pragma once
// Paper-space viewports of a read: each goes into the import's viewport table
// (DXF.viewports_read), from which the layouts are made after the read, and
// only its frame is drawn: a rectangular curve, or the entity that clips it.
#include <cstdint>

// The staged viewport into the next table entry and its frame built; a
// viewport beyond the table's 256 entries is ignored. Status as the builders'.
// (Declared with the builders in import/builders.h.)

// One curve of type 6 through the first count vertices (x, y, z each) with
// that layer, pen, line type and thickness index; curve: its number, 0 when
// it could not be made (no curve number or point left).
void DXF_ADD_POLY(const double* vertices, int32_t count, int32_t layer, int32_t pen, int32_t ltype, int32_t thick,
                  int32_t& curve);

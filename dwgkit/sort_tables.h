#pragma once
// The draw order a drawing keeps apart from its entity lists: a block's
// SORTENTSTABLE object (DXF groups 331 entity, 5 sort handle; the block
// record is its group 330) gives entities a sort handle, and the block is
// drawn in the order of the sort handles, an entity the table does not name
// taking its own handle. order_by_sort_tables() puts each such block's entity
// list in that order, so that a reader walking the list makes the entities
// in the order they are drawn. BLOCK stays first and ENDBLK last, and a
// POLYLINE or INSERT keeps its VERTEX, ATTRIB and SEQEND records right after
// it. A table naming a block that does not exist, or entities of another
// block, changes nothing; a sort handle that is no hex number is passed over.
#include "dwgkit/drawing.h"

namespace dwgkit {

void order_by_sort_tables(Drawing& d);

}  // namespace dwgkit

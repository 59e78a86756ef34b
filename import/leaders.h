#pragma once
// Leaders: the path becomes a line (two vertices) or a curve, the arrow head
// a reference to an arrow block: the program's own "DIMARR7" (in the program
// folder) or the block the leader names (in the drawing's block-file folder).
// DXFIN_LEADER itself is declared with the builders.
#include <cstdint>

// The path of the staged leader; status 1 when the database refused it or
// the reader failed.
void DXFIN_LEADER_PATH(int32_t& status);
// The arrow head the reader chose for the staged leader, if any.
void DXFIN_LEADER_ARROW_HEAD(int32_t& status);
// The program's own arrow: "DIMARR7" scaled (size, size, 1), its third angle 0.
void DXFIN_LEADER_DEFAULT_ARROW(int32_t& status);
// The arrow block of the reader's block list (index arrow), scaled by the
// arrow size on all three axes and turned by all three angles.
void DXFIN_LEADER_ARROW_BLOCK(int32_t& arrow, int32_t& status);

#pragma once
// Bringing the links between QA symbols, their number texts and leaders up
// to date after a drawing was read (entity numbers change with a read) and
// before one is written, converting the links of older drawings. The whole
// update, UPDATE_QA_SYMS, is declared with the import's calls.
#include <cstdint>

// Generation 2 and above: each number text's and leader's owner, the number
// its symbol had when written ("ID_ENT"), becomes the symbol's number now.
void UPDATE_QA_SYMS1();
// Generations 0 and 1: number texts linked by equal "QA_NUM" values (1) or
// by sharing the symbol's insertion point (0).
void UPDATE_QA_SYMS0();
// Generation 0: old leaders ("QA_LEADER") linked to the symbol they start
// close to.
void UPDATE_QA_PLAS0();
// The distance from (x, y) to the nearest vertex of a plane of at most four
// vertices; 1e20 for a longer one.
void GET_CLOSEST_LEADER_VERT(int32_t& plane, double& x, double& y, double& distance);
// 1 when the plane carries an attribute named "QA_LEADER".
int32_t INQ_IS_OLD_QA_LEADER(int32_t& plane);

#pragma once
// Placing QA symbols: the two locates of a symbol and what follows from
// them (its turn towards the point it refers to, its extents, its leader,
// the captured dimension value), and the links a placed symbol keeps as
// attributes. ADD_QA_SYM, which runs a whole placement, is declared with the
// QA command.
#include <cstdint>

// 1 while ADD_QA_SYM runs.
int32_t qa_placing();

// Locates the symbol's position, then the point it refers to; key is the
// code of the last locate (above 2: the user ended, the symbol is deleted).
// leader: the leader plane made (0 none); found: the dimension capture's
// result when it ran at the second point. Mode 1 re-places a moved symbol.
void PLACE_QASYM(int32_t& symbol, int32_t& key, int32_t& leader, int32_t& found, int32_t& mode);
// The extents of a placed QA symbol: its block's round part, grown towards
// the point it refers to.
void CALC_QA_EXTENTS(int32_t& symbol);
// The view rectangle about the symbol and the point it refers to that the
// attribute dialog should leave free, with the corner farthest from the
// point (1 lower left, 2 upper left, 3 upper right, 4 lower right).
void CALC_DLG_EXCLUDE_RECT(double& x1, double& y1, double& x2, double& y2, double& size);
// The leader from (x2, y2) to the symbol's rim when leaders are on and the
// point lies at least 1.5 sizes away; leader 0 when none was made.
void ADD_QA_SYM_LEADER(int32_t& symbol, double& x1, double& y1, double& x2, double& y2, double& size,
                       int32_t& leader);
// Copies a dimension value (and tolerances) from the text at (x, y) to the
// symbol, or asks the user to pick the text (capture method 1; x, y become
// the picked point). found: 0 nothing, 2 the value, + 4 plus and + 8 minus
// tolerance.
void CAPTURE_DIM_VAL(int32_t& symbol, double& x, double& y, int32_t& found);
// Entity n of the kind belongs to QA symbol owner ("ID_OWNER").
void STO_NGA_OWNER(int32_t& n, int32_t& kind, int32_t& owner);
// The point (x, y) the symbol refers to, formatted, becomes its "QA_PT1"
// and goes to the clipboard.
void STO_NGA_MURDAX_INSERT(int32_t& symbol, double& x, double& y);
// The three scales of a symbol record.
void INQ_REFSYM_SIZE(int32_t& symbol, double& sx, double& sy, double& sz);

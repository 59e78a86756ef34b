#pragma once
// Moving single QA symbols: hiding the old symbol, number and leader while
// the new one is placed, and bringing them back or deleting them after.
// MOVE_QA_SYM itself is declared with the QA command.
#include <cstdint>

// Erases a symbol, or a plane (plane > 0), on screen.
void DRAW_SYM_INVIS(int32_t& symbol);
void DRAW_PLA_INVIS(int32_t& plane);
// Keeps the record of a symbol in save slot 1 or 2 and inactivates it;
// reactivates it.
void STORE_SYM0(int32_t& symbol, int32_t& slot);
void RESTORE_SYM(int32_t& symbol, int32_t& slot);
// Inactivates / reactivates a plane (plane > 0); the two go in pairs.
void STORE_PLA(int32_t& plane);
void RESTORE_PLA(int32_t& plane);
// The shown leader plane of QA symbol `symbol`; 0 when it has none.
int32_t ID_QASYM_LEADER(int32_t& symbol);
// The same among the planes active now, the layer modes left as they are.
int32_t shown_qa_leader(int32_t symbol);

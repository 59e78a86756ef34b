#pragma once
// The QA command behind the QA menu, the start of a run of numbered QA
// symbols and the renumbering of a drawing's QA numbers, and the QA
// operations it runs.
#include <cstdint>

// Result flag of the QA operations: 1 = nothing changed (cancelled or
// nothing to do), any other value = the drawing may have changed.
constexpr int32_t kQaNothingChanged = 1;

// Asks the start number and increment when needed (force 1: always), then
// places QA symbols until the user ends.
void ADD_NUMBERED_QA_SYM(int32_t& force, int32_t& result);
// Lists the drawing's QA numbers, asks the new numbering and rewrites them.
void QA_RENUMBER(int32_t& result);
// Fills the QA number list: one entry per active QA symbol reference (flag
// word 1) that has a number text, with the symbol's size.
void GET_QA_NUMS_LIST();

// The QA operations the command runs. Mode 0 places new symbols, mode 1
// re-places one symbol at the given size; cancelled = 1 when nothing was
// placed.
void ADD_QA_SYM(int32_t& mode, double& size, int32_t& cancelled);
void EDIT_QA_SYM_ATTRIBS(int32_t& result);
void MOVE_QA_SYM(int32_t& result);
void BLOCK_MOVE(int32_t& result);
void export_qa_attribs();

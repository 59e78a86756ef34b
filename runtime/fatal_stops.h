#pragma once
// Fatal stops of the engine.
#include <cstdint>

// Fatal stop after a failed internal consistency test (the only caller passes
// code 1: the underflow of integer stack 2). Ends the run.
void XABORT(int32_t& code);

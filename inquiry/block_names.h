#pragma once
// Block names of block-reference symbols (GET_BLOCK_NAME, of the symbol in
// the buffer, is declared with its database callers).
#include <cstdint>

#include "runtime/fixed_text.h"

// Loads the symbol; for a block reference its upper-case block name and
// length, otherwise a blank name and length 0.
void GET_BLOCK_NAME0(int32_t& symbol, TextRef name, int32_t& len);

#pragma once
#include <cstdint>

extern int32_t markup_fake_block_move;  // what markup_block_move_switch gives

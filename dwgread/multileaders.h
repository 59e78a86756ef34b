#pragma once
// MULTILEADER entities delivered as kinds the import already builds: each
// leader line with its arrow head as a LEADER (item 32), the text content as
// multi-line text (item 48) with its frame, when it has one, as a closed
// LEADER path without an arrow, and the block content as an INSERT of its
// block (item 15). The walk hands the parts over one per item.
#include <cstdint>

// The MULTILEADER in the walk's buffer taken apart: the item code of its
// first part (staged), or 0 when it gives nothing.
int32_t start_multileader();
// 1 while parts of the last MULTILEADER wait.
int32_t multileader_parts_pending();
// Stages the next waiting part: its item code, 0 when none is left.
int32_t next_multileader_part();
// 1 when the item just fetched is a multileader part, already staged (no
// reader runs for it); an INSERT part gives its block's index.
int32_t take_multileader_part(int32_t& block_slot);
// The waiting parts dropped (a new read).
void clear_multileader_parts();

#pragma once
// XJFILE: the record state of the engine's drawing file (the file on channel
// 13): where the record writer stands and the table of sub-drawings the file
// holds.
#include <cstdint>

struct XjFileBlock {
  int32_t current_record = 0;   // record last read or written
  int32_t highest_record = 9;   // highest record in use (the first ten hold the header)
  int32_t subdrawing_count = 0;  // sub-drawings stored in the file
  int32_t writer_active = 0;     // 1 while the record writer has the file
  int32_t subdrawing_table[4][240] = {};  // four words per sub-drawing
};
extern XjFileBlock XJFILE;

// Resets the record state for a new drawing file: current record 0, highest
// record 9, no sub-drawings, writer inactive, the sub-drawing table zeroed.
void UFINIT();

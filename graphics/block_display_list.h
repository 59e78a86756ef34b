#pragma once
// The block display list being recorded: while the block drawer draws a block
// definition for the first time, every drawing operation is appended to the
// block's list as a record of four doubles (opcode, x, y, z), so that later
// references replay the list instead of reading the definition again.
#include <cstdint>

#include "runtime/paged_store.h"

struct BlockListRecorder {
  parray_header* store = nullptr;  // the list being recorded (null: none)
  int32_t count = 0;               // records in it
  int32_t recording = 0;           // the flag the recorders test before PXFIL2
  // Set when something reached the device while the list recorded, outside a
  // recorded call (whose replay draws it again): the list misses that output.
  int32_t uncaptured = 0;
};
extern BlockListRecorder block_list_recorder;

// Called by the device's drawing entries.
inline void note_device_output() {
  if (block_list_recorder.recording != 0) block_list_recorder.uncaptured = 1;
}

// Record i (1..count) of a list: opcode, x, y, z.
void block_list_record(parray_header*& store, int32_t i, double* record);

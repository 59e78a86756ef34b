#pragma once
// Block display lists: the drawing operations of a block definition, recorded
// while its first reference is drawn (the recorders append them through
// PXFIL2) and replayed for later references of the same block instead of
// reading and walking the definition again.
//
// A list holds only what the recorders capture, with the values the drawing
// routines were called with; the replay calls the same routines with them,
// under the transform of the reference being drawn. What the routines decide
// from the reference's own state (its layer, pens, scales and angles) or from
// the view's scale is fixed in the list, so a list is kept per block and per
// such state and per view (the key): going back to an earlier scale replays
// the lists made there. A definition whose drawing the recorders cannot capture
// whole (texts, nested references, planes, points, output that reaches the
// device outside a recorded call) is never replayed: it keeps being drawn
// from its definition.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/paged_store.h"

// One recorded block: its records (opcode, x, y, z) and the extents of the
// definition that the reference's extents are computed from.
struct BlockDisplayList {
  std::vector<double> records;  // four values per record
  double read_extents[6] = {};
  bool replayable = false;  // false: drawn from its definition every time
};

// The key of a list: the values of the view, the block entry and the state
// the list depends on, compared bit for bit.
struct BlockListKey {
  static constexpr int32_t kMaxValues = 64;
  double values[kMaxValues];
  int32_t count = 0;
  // Appends n values (those beyond kMaxValues are not kept).
  void append(const double* v, int32_t n) {
    if (n > kMaxValues - count) n = kMaxValues - count;
    if (n <= 0) return;
    std::memcpy(values + count, v, sizeof(double) * static_cast<size_t>(n));
    count += n;
  }
  template <size_t N>
  void append(const double (&v)[N]) {
    append(v, static_cast<int32_t>(N));
  }
  bool operator==(const BlockListKey& other) const;
};
struct BlockListKeyHash {
  size_t operator()(const BlockListKey& key) const;
};

// The lists kept since the block list was last emptied, by key.
BlockDisplayList* find_block_display_list(const BlockListKey& key);
// Makes the (empty, not yet replayable) list of a key, dropping every list
// when too many are kept.
BlockDisplayList* new_block_display_list(const BlockListKey& key);
// Drops every list (the block list is emptied).
void free_block_display_lists();

// The walk of the next definition records into list, or replays it.
void request_block_list_recording(BlockDisplayList* list);
void request_block_list_replay(const BlockDisplayList* list);
// Called by the walk in place of its entity passes: true when a requested
// replay ran (the walk then draws nothing more).
bool run_requested_block_list_replay();
// Whether a replay is requested (the next walk draws a list, no entities).
bool block_list_replay_requested();
// Called by the walk around its entity passes: starts a requested recording
// (when the definition holds only kinds the lists can carry) and ends it.
bool begin_requested_block_list_recording();
void end_block_list_recording();
// After the definition's read: a list that recorded a whole definition becomes
// replayable with the read's extents; one that did not is kept unreplayable.
void finish_block_list_recording(BlockDisplayList* list, const double* read_extents);

// References drawn from a display list since the program started.
int64_t block_list_replay_count();

// Replays the records of a list (the transform of the reference in force).
void replay_block_display_list(const BlockDisplayList& list);
// 1 when every record of the recorded list can be replayed.
bool block_list_records_replayable(const std::vector<double>& records);

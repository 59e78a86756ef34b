/*
 * Creating the object opens a store in the global block_list_recorder and starts recording;
 * destroying it ends both. The readers are static and use that same global, so call them while an
 * object lives, and keep only one alive at a time.
 */
#pragma once
// Test helper: records a block display list while it lives, as the block
// drawer does for a block's first reference.
#include <array>
#include <vector>

#include "graphics/block_display_list.h"

class ScopedBlockListRecording {
 public:
  ScopedBlockListRecording() {
    int32_t size = 32, per_page = 128, status = 0;
    parray_create(block_list_recorder.store, size, per_page, status);
    block_list_recorder.count = 0;
    block_list_recorder.recording = 1;
  }
  ~ScopedBlockListRecording() {
    // Must precede the reset, which overwrites the store handle.
    parray_free(block_list_recorder.store);
    block_list_recorder = BlockListRecorder{};
  }
  ScopedBlockListRecording(const ScopedBlockListRecording&) = delete;
  ScopedBlockListRecording& operator=(const ScopedBlockListRecording&) = delete;

  static std::vector<std::array<double, 4>> records() {
    std::vector<std::array<double, 4>> out;
    // Records are numbered from 1.
    for (int32_t i = 1; i <= block_list_recorder.count; ++i) {
      std::array<double, 4> r{};
      block_list_record(block_list_recorder.store, i, r.data());
      out.push_back(r);
    }
    return out;
  }
  static std::vector<int32_t> opcodes() {
    std::vector<int32_t> out;
    // The opcode is the first of a record's four doubles.
    for (const auto& r : records()) out.push_back(static_cast<int32_t>(r[0]));
    return out;
  }
};
